#include "Screenshots.h"

#include "ViewHarness.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace kit {

QString screenshotFolder() {
    return qEnvironmentVariable("VELMORIN_TEST_SCREENSHOTS");
}

bool screenshotsWanted() {
    return !screenshotFolder().isEmpty();
}

bool screenshot(QQuickWindow* window, const QString& name, int settleMs) {
    const QString folder = screenshotFolder();
    if (folder.isEmpty() || window == nullptr) {
        return folder.isEmpty();
    }
    QDir().mkpath(folder);
    // Only for the picture: fades and first video frames have no signal to
    // wait for; the window draws the frames of that stretch of animation
    // first (a frame asked for each time, as a still window draws none).
    if (!drawFrames(window, settleMs / 16 + 1, settleMs * 20 + 5000)) {
        return false;
    }
    return window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

bool screenshot(const QImage& image, const QString& name) {
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) {
        return true;
    }
    QDir().mkpath(folder);
    return image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace kit
