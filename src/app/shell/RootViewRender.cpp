#include "app/shell/RootViewRender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>
#include <memory>

namespace app {
namespace {

// How long the render waits at most for what the views paint in the
// background.
constexpr int backgroundPaintMs = 3000;

// Runs the polish that a window on screen runs before each frame: layouts
// place their items and drawn views prepare their pictures. A window that is
// grabbed without being shown skips it. Polishing one item may ask it of
// another, so the tree is walked a few times over.
void polishAll(QQuickItem* root) {
    for (int pass = 0; pass < 4; ++pass) {
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            item->ensurePolished();
            pending << item->childItems();
        }
    }
}

// Lays the views out and lets what they paint in the background (the song
// map's slices) come in: a picture that arrives may ask for another, so
// this goes on until the background has nothing left to do, or for
// backgroundPaintMs at most.
void settle(QQuickItem* root) {
    QThreadPool& background = *QThreadPool::globalInstance();
    QElapsedTimer waited;
    waited.start();
    int idleRounds = 0;
    while (idleRounds < 2 && waited.elapsed() < backgroundPaintMs) {
        polishAll(root);
        background.waitForDone(static_cast<int>(backgroundPaintMs - waited.elapsed()));
        // The pictures that came in are handed over and the views' own
        // timers run; no input is taken meanwhile (a click, another hook).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
        idleRounds = background.activeThreadCount() == 0 ? idleRounds + 1 : 0;
    }
    polishAll(root);
}

} // namespace

QImage renderRootView(QQmlEngine& engine, QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/shell/OffscreenRootView.qml")));
    // Framed before its views are complete, so that they are laid out at
    // this size from the start rather than moving there (a window that never
    // shows gets no size from the platform).
    const std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (window == nullptr) {
        qWarning("Velmorin: the window render could not build the root view: %s",
                 qPrintable(component.errorString()));
        return {};
    }
    window->resize(size);
    window->contentItem()->setSize(size);
    component.completeCreate();
    settle(window->contentItem());
    // One picture, drawn off screen by the renderer the application uses.
    QImage image = window->grabWindow();
    if (!image.isNull() && image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

QImage renderPreferencesPane(QQmlEngine& engine, QObject* preferences, QObject* scorerRows) {
    constexpr double pixelsPerPoint = 2;
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/shell/OffscreenPreferences.qml")));
    const std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (window == nullptr) {
        qWarning("Velmorin: the preferences render could not build the pane: %s",
                 qPrintable(component.errorString()));
        return {};
    }
    window->setProperty("preferences", QVariant::fromValue(preferences));
    window->setProperty("scorerRows", QVariant::fromValue(scorerRows));
    component.completeCreate();
    settle(window->contentItem());
    // The pane at its ideal height; the window, whose own pixel ratio is the
    // screen's, holds it scaled so that the picture has two pixels per point.
    const QSizeF pane = window->property("paneSize").toSizeF();
    const QSize size = (pane * pixelsPerPoint).toSize();
    if (size.isEmpty()) {
        return {};
    }
    const double ratio = window->effectiveDevicePixelRatio();
    window->setProperty("pixelScale", pixelsPerPoint / ratio);
    const QSize points = (QSizeF(size) / ratio).toSize();
    window->resize(points);
    window->contentItem()->setSize(points);
    settle(window->contentItem());
    QImage image = window->grabWindow();
    if (!image.isNull() && image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!image.isNull()) {
        image.setDevicePixelRatio(1);
    }
    return image;
}

} // namespace app
