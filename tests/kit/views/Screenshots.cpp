#include "Screenshots.h"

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
    // wait for, and the checks never depend on this pause.
    QTest::qWait(settleMs);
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
