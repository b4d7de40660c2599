/*
 * Turns the drifting backdrop into a single scene-graph texture. The timer, a resize, a new clock
 * or a change of window asks for a polish; updatePolish composes a picture into one of three
 * canvases and leaves it in pending_, and updatePaintNode uploads it and clears pending_. Qt Quick
 * may run updatePaintNode on the render thread, but it holds the GUI thread still meanwhile, so
 * pending_ needs no lock.
 */
#include "app/shell/BackdropLayers.h"

#include "ui/Theme.h"

#include <QDateTime>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <cmath>

namespace app {

namespace {

QImage artImage(const char* name, const char* extension) {
    const QString path = ui::artPath(QString::fromLatin1(name), QString::fromLatin1(extension));
    return path.isEmpty() ? QImage() : QImage(path);
}

double wallClockSeconds() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

BackdropLayers::BackdropLayers(QQuickItem* parent)
    : QQuickItem(parent)
    , picture_(ui::artPath(QStringLiteral("nebula-2k"), QStringLiteral("jpg")),
               artImage("grain-512", "png"))
    , clock_(wallClockSeconds) {
    // Without this flag Qt Quick would not call updatePaintNode.
    setFlag(ItemHasContents, true);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &BackdropLayers::tick);
    // The item has no size yet, so this gives (0, 0); geometryChange reads the drift again.
    drift_ = currentDrift();
}

void BackdropLayers::setMotion(bool motion) {
    if (motion == motion_) {
        return;
    }
    motion_ = motion;
    emit motionChanged();
    updateTimer();
}

void BackdropLayers::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    drift_ = currentDrift();
    polish();
}

// The drift is in device pixels, as the picture is. A 1440 × 900 item at ratio 2, 15 s into the
// minute, gives (-86.4, 21.6), rounded to (-86, 22).
QPoint BackdropLayers::currentDrift() const {
    const qreal dpr = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPointF offset = BackdropPicture::driftOffset(size() * dpr, clock_());
    return {static_cast<int>(std::lround(offset.x())), static_cast<int>(std::lround(offset.y()))};
}

bool BackdropLayers::tick() {
    drift_ = currentDrift();
    // shownDrift_ is empty until the first composition, so until then a picture is due whatever
    // the drift.
    const bool due = !shownDrift_ || *shownDrift_ != drift_;
    if (due) {
        polish();
    }
    return due;
}

void BackdropLayers::updateTimer() {
    // The nebula is the only layer that moves, so without it the timer would have nothing to do.
    const bool run = motion_ && isVisible() && window() != nullptr && picture_.hasNebula();
    if (run == timer_.isActive()) {
        return;
    }
    if (run) {
        timer_.start();
        // Catches up at once with the drift missed while stopped, instead of after the first
        // interval.
        tick();
    } else {
        timer_.stop();
    }
    emit driftingChanged();
}

void BackdropLayers::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        drift_ = currentDrift();
        polish();
    }
}

void BackdropLayers::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        updateTimer();
        if (change == ItemSceneChange) {
            // Another window can have another pixel ratio, and so need a picture of another size.
            polish();
        }
    }
}

void BackdropLayers::updatePolish() {
    const qreal dpr = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a fractional size is still covered: 100.5 at ratio 1.5 is 150.75, hence
    // 151 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * dpr)),
                       static_cast<int>(std::ceil(height() * dpr)));
    if (pixels.isEmpty()) {
        return;
    }
    if (pixels == picture_.size() && shownDrift_ && *shownDrift_ == drift_) {
        return;
    }
    picture_.setSize(pixels);
    // The shown texture (and the scene graph's node) keep the pixels of the
    // picture they were made from, so pictures are drawn into a few canvases
    // in turn: one that nothing else holds any more, else the next.
    pending_ = {};
    QImage* free = nullptr;
    for (QImage& each : canvases_) {
        // An empty QImage does not count as detached, so the very first composition falls through
        // to nextCanvas_, which has then moved on to 1. Falling back to a canvas still in use is
        // allowed: composeInto gives it new pixels rather than drawing over shared ones.
        if (each.isDetached()) {
            free = &each;
            break;
        }
    }
    nextCanvas_ = (nextCanvas_ + 1) % canvases_.size();
    QImage& canvas = free != nullptr ? *free : canvases_[nextCanvas_];
    picture_.composeInto(canvas, drift_);
    canvas.setDevicePixelRatio(dpr);
    pending_ = canvas;
    shownDrift_ = drift_;
    ++composeCount_;
    emit composed();
    // A polish alone does not lead to updatePaintNode; without this call the picture would stay in
    // pending_.
    update();
}

QSGNode* BackdropLayers::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    if (node == nullptr && pending_.isNull()) {
        return nullptr;
    }
    if (node == nullptr) {
        node = new QSGSimpleTextureNode();
        node->setOwnsTexture(true);
        // The picture is made at the item's size in pixels: no filtering
        // needed, and nearest sampling is the cheaper for a software GL.
        node->setFiltering(QSGTexture::Nearest);
    }
    if (!pending_.isNull()) {
        // An opaque picture: drawn without blending.
        // The node owns its texture and deletes the one it replaces.
        node->setTexture(window()->createTextureFromImage(pending_));
        // Prevents a second upload of the same picture and drops this hold on the canvas's pixels.
        pending_ = {};
    }
    node->setRect(boundingRect());
    return node;
}

} // namespace app
