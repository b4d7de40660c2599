/*
 * Takes a picture of another item, keeps its alpha as coverage and shows that blurred and tinted
 * in a scene graph node. Changes to the source, its window or the revision go through scheduleGrab
 * to grab, which either paints the source directly or starts an asynchronous grab that ends in
 * takePicture. Both ways meet in takeCoverage, which marks the picture stale and asks for an
 * update. updatePaintNode blurs again only when that mark is set, so whatever alters the blurred
 * pixels has to set it.
 */
#include "ui/SourceGlowItem.h"

#include "engine/model/ChangeOnly.h"
#include "ui/GlowMask.h"
#include "ui/GlowNode.h"

#include <QCoreApplication>
#include <QPainter>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// Lets go of a finished grab on the next turn of the event loop, not inside
// its own ready signal.
void releaseLater(QSharedPointer<QQuickItemGrabResult> result) {
    // The lambda does nothing when called; it only owns the pointer, and its reference goes when
    // the queued call is destroyed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(result)] {}, Qt::QueuedConnection);
}

} // namespace

SourceGlowItem::SourceGlowItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &SourceGlowItem::lookChanged, this, [this] { update(); });
}

SourceGlowItem::~SourceGlowItem() {
    if (!grabbing_) {
        return;
    }
    // The render thread may still draw into the grab in flight: it lives on
    // until it is ready.
    QQuickItemGrabResult* result = grabbing_.data();
    connect(result, &QQuickItemGrabResult::ready, result,
            [held = std::move(grabbing_)]() mutable { releaseLater(std::move(held)); });
}

void SourceGlowItem::setColor(const QColor& value) {
    // Only the alpha changing keeps the picture.
    const bool sameRgb = color_.rgb() == value.rgb();
    if (engine::publishIfChanged(this, color_, value, &SourceGlowItem::lookChanged) && !sameRgb) {
        pictureStale_ = true;
    }
}
void SourceGlowItem::setDeviation(double value) {
    if (engine::publishIfChanged(this, deviation_,
                                 std::isfinite(value) ? std::clamp(value, 0.0, 200.0) : 0.0,
                                 &SourceGlowItem::lookChanged)) {
        // Set after lookChanged has gone out, yet in time: update() only schedules the repaint.
        // The coverage stays valid, so the source is not grabbed again.
        pictureStale_ = true;
    }
}
void SourceGlowItem::setSpread(double value) {
    if (engine::publishIfChanged(this, spread_,
                                 std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0,
                                 &SourceGlowItem::lookChanged)) {
        pictureStale_ = true;
    }
}
void SourceGlowItem::setOffsetX(double value) {
    // A value that is not finite is ignored and the last offset stays, unlike the blur, which
    // falls to 0. An offset only moves the node, so the picture is not marked stale.
    if (std::isfinite(value)) {
        engine::publishIfChanged(this, offsetX_, value, &SourceGlowItem::lookChanged);
    }
}
void SourceGlowItem::setOffsetY(double value) {
    if (std::isfinite(value)) {
        engine::publishIfChanged(this, offsetY_, value, &SourceGlowItem::lookChanged);
    }
}

void SourceGlowItem::setSource(QQuickItem* value) {
    if (source_ == value) {
        return;
    }
    // Otherwise size changes of the former source would go on asking for grabs.
    for (const QMetaObject::Connection& connection : std::as_const(sourceConnections_)) {
        disconnect(connection);
    }
    sourceConnections_.clear();
    source_ = value;
    if (value != nullptr) {
        sourceConnections_ = {
            connect(value, &QQuickItem::widthChanged, this, &SourceGlowItem::scheduleGrab),
            connect(value, &QQuickItem::heightChanged, this, &SourceGlowItem::scheduleGrab),
            connect(value, &QQuickItem::windowChanged, this, &SourceGlowItem::followWindow),
        };
        followWindow();
    }
    emit sourceChanged();
    // followWindow may have asked already; grabPending_ folds both requests into one grab.
    scheduleGrab();
}

void SourceGlowItem::followWindow() {
    // Only one window is followed at a time, so the last one is dropped before the new one is
    // looked up.
    disconnect(windowShown_);
    QQuickWindow* shownIn = source_ ? source_->window() : nullptr;
    if (shownIn != nullptr) {
        windowShown_ = connect(shownIn, &QWindow::visibleChanged, this, [this](bool shown) {
            // Hiding and showing the window again costs no grab unless one was put off.
            if (shown && waitingToShow_) {
                scheduleGrab();
            }
        });
    }
    // An earlier grab may have given up because the source had no window yet.
    scheduleGrab();
}

void SourceGlowItem::setRevision(const QVariant& value) {
    if (revision_ == value) {
        return;
    }
    revision_ = value;
    emit sourceChanged();
    scheduleGrab();
}

void SourceGlowItem::componentComplete() {
    QQuickItem::componentComplete();
    // Requests made while the initial properties were being set were turned away, so this one
    // stands in for them all.
    scheduleGrab();
}

void SourceGlowItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // grab gives up while this item has no window, and the picture's size depends on the pixel
    // ratio; both call for another try.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        scheduleGrab();
    }
}

void SourceGlowItem::scheduleGrab() {
    if (grabPending_ || !isComponentComplete()) {
        return;
    }
    grabPending_ = true;
    QMetaObject::invokeMethod(this, &SourceGlowItem::grab, Qt::QueuedConnection);
}

void SourceGlowItem::grab() {
    // Cleared first, so that a change from here on can queue a new grab.
    grabPending_ = false;
    if (grabbing_) {
        // However many changes come in during the flight, takePicture asks for just one more grab.
        grabAgain_ = true;
        return;
    }
    QQuickItem* source = source_;
    if (source == nullptr || source->window() == nullptr || window() == nullptr) {
        return;
    }
    if (source->width() <= 0 || source->height() <= 0) {
        // An empty source has no shape to glow: with the coverage gone, updatePaintNode removes
        // the node instead of showing the last picture.
        coverage_ = {};
        pictureStale_ = true;
        update();
        return;
    }
    const double scale = window()->effectiveDevicePixelRatio();
    // Rounded up so that a partly covered edge pixel is not cut off: 33.3 points at scale 1.5 are
    // 49.95 pixels and become 50.
    const QSize size(static_cast<int>(std::ceil(source->width() * scale)),
                     static_cast<int>(std::ceil(source->height() * scale)));
    // A painted source (a glyph, a canvas) draws its picture here and now,
    // shown or not; any other is grabbed from the scene once it is on screen.
    if (auto* painted = qobject_cast<QQuickPaintedItem*>(source)) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is read. The scale lets the
            // source paint in its own points.
            QPainter painter(&picture);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.scale(scale, scale);
            painted->paint(&painter);
        }
        waitingToShow_ = false;
        takeCoverage(picture, scale);
        return;
    }
    if (!source->window()->isVisible()) {
        waitingToShow_ = true; // asked again when the window shows
        return;
    }
    waitingToShow_ = false;
    grabbing_ = source->grabToImage(size);
    // No grab could be started, so there is no ready signal to wait for.
    if (grabbing_.isNull()) {
        return;
    }
    // Kept with the grab, as the window's pixel ratio may differ by the time the image is ready.
    grabbingScale_ = scale;
    connect(grabbing_.data(), &QQuickItemGrabResult::ready, this, &SourceGlowItem::takePicture);
}

void SourceGlowItem::takePicture() {
    // Emptying grabbing_ marks the flight as over; otherwise the next grab would only set
    // grabAgain_.
    QSharedPointer<QQuickItemGrabResult> result = std::exchange(grabbing_, {});
    if (result.isNull()) {
        return;
    }
    // The image is read before the result is given away.
    const QImage image = result->image();
    releaseLater(std::move(result));
    takeCoverage(image, grabbingScale_);
    if (std::exchange(grabAgain_, false)) {
        scheduleGrab();
    }
}

void SourceGlowItem::takeCoverage(const QImage& picture, double scale) {
    // Only the alpha is kept, so the source's own colours have no effect. A null image gives null
    // coverage, and then no glow is drawn.
    coverage_ = picture.convertToFormat(QImage::Format_Alpha8);
    coverageScale_ = scale;
    pictureStale_ = true;
    ++grabs_;
    emit grabsChanged();
    update();
}

QSGNode* SourceGlowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<GlowNode*>(old);
    if (coverage_.isNull() || color_.alpha() == 0) {
        delete node;
        // The picture went with the node, so the next node has to be given a new one.
        pictureStale_ = true;
        return nullptr;
    }
    const double sigma = deviation_ * coverageScale_;
    // In pixels of the coverage. It depends on deviation and scale, and a change of either marks
    // the picture stale, so this margin fits the picture already in the node.
    const int margin = glowMargin(sigma);
    if (node == nullptr) {
        node = new GlowNode;
        pictureStale_ = true;
    }
    if (pictureStale_) {
        // Clear room on all four sides for the blur to run out into; without it the glow would end
        // at the source's edge.
        QImage padded(coverage_.width() + 2 * margin, coverage_.height() + 2 * margin,
                      QImage::Format_Alpha8);
        padded.fill(0);
        {
            QPainter painter(&padded);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(margin, margin, coverage_);
        }
        // Spread works on the blurred coverage, so it has to come second.
        blurCoverage(padded, sigma);
        spreadCoverage(padded, spread_);
        node->setPicture(window(), tintCoverage(padded, color_));
        pictureStale_ = false;
    }
    // The same rectangle in points: coverage of 100 × 40 with a margin of 12 is 124 × 64 pixels,
    // at scale 2 thus 62 × 32 points, starting 6 points up and left of the offset.
    const QSizeF picture((coverage_.width() + 2.0 * margin) / coverageScale_,
                         (coverage_.height() + 2.0 * margin) / coverageScale_);
    const double m = margin / coverageScale_;
    // One part shows the whole picture: the first rectangle is in picture pixels, the second in
    // the item's points.
    node->setParts(window(), {{QRectF(QPointF(), QSizeF(coverage_.width() + 2.0 * margin,
                                                        coverage_.height() + 2.0 * margin)),
                               QRectF(QPointF(offsetX_ - m, offsetY_ - m), picture)}});
    // Set outside the stale branch, so a fade needs no new blur.
    node->setOpacity(color_.alphaF());
    return node;
}

} // namespace ui
