/*
 * Keeps a scene graph node that shows a blurred rounded rectangle. The setters tidy their value
 * and announce lookChanged, which asks for an update; updatePaintNode then works out the layout in
 * pixels and compares a key with the one the present picture was made from. Only a differing key
 * costs a new blur, while position and opacity are set again at each update. The key and the node
 * must be forgotten together, or a new node would be left without a picture.
 */
#include "ui/SoftGlowItem.h"

#include "engine/model/ChangeOnly.h"
#include "ui/GlowNode.h"

#include <QQuickWindow>
#include <cmath>

namespace ui {

SoftGlowItem::SoftGlowItem(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
    connect(this, &SoftGlowItem::lookChanged, this, [this] { update(); });
}

void SoftGlowItem::setColor(const QColor& value) {
    engine::publishIfChanged(this, color_, value, &SoftGlowItem::lookChanged);
}
void SoftGlowItem::setDeviation(double value) {
    // Infinite or NaN input turns the blur off, while a finite value too large stops at 200.
    engine::publishIfChanged(this, deviation_,
                             std::isfinite(value) ? std::clamp(value, 0.0, 200.0) : 0.0,
                             &SoftGlowItem::lookChanged);
}
void SoftGlowItem::setCornerRadius(double value) {
    engine::publishIfChanged(this, cornerRadius_, std::isfinite(value) ? std::max(value, 0.0) : 0.0,
                             &SoftGlowItem::lookChanged);
}
void SoftGlowItem::setSpread(double value) {
    engine::publishIfChanged(this, spread_,
                             std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0,
                             &SoftGlowItem::lookChanged);
}
void SoftGlowItem::setOffsetX(double value) {
    engine::publishIfChanged(this, offsetX_, std::isfinite(value) ? value : 0.0,
                             &SoftGlowItem::lookChanged);
}
void SoftGlowItem::setOffsetY(double value) {
    engine::publishIfChanged(this, offsetY_, std::isfinite(value) ? value : 0.0,
                             &SoftGlowItem::lookChanged);
}

void SoftGlowItem::setHollow(bool value) {
    engine::publishIfChanged(this, hollow_, value, &SoftGlowItem::lookChanged);
}

void SoftGlowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no new node content, as the item's transform carries it.
    if (newGeometry.size() != oldGeometry.size()) {
        update();
    }
}

QSGNode* SoftGlowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<GlowNode*>(old);
    const double scale = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    // Whole pixels from here on: a width of 100.3 at scale 2 gives 201, and the target below is
    // 100.5 points wide plus its margins.
    const QSize shape(static_cast<int>(std::lround(width() * scale)),
                      static_cast<int>(std::lround(height() * scale)));
    if (shape.isEmpty() || color_.alpha() == 0) {
        delete node;
        madeFrom_ = {};
        return nullptr;
    }
    const double sigma = deviation_ * scale;
    const double corner = cornerRadius_ * scale;
    // The margin is counted in pixels and the target in the item's points, hence the division.
    const double margin = glowMargin(sigma) / scale;
    const QRectF target(offsetX_ - margin, offsetY_ - margin, shape.width() / scale + 2 * margin,
                        shape.height() / scale + 2 * margin);
    const GlowLayout layout = glowLayout(shape, corner, sigma, target);
    // A hollow glow's picture leaves the shape itself clear, where it lies
    // when the glow is moved by its offset.
    const QPointF hollowAt = hollow_ ? QPointF(-offsetX_, -offsetY_) * scale : QPointF();
    // The colour goes in without its alpha, so a fade leaves the key as it is.
    const PictureKey key{.shape = layout.canonicalShape,
                         .corner = corner,
                         .sigma = sigma,
                         .spread = spread_,
                         .rgb = color_.rgb(),
                         .hollow = hollow_,
                         .offset = hollowAt};
    if (node == nullptr) {
        node = new GlowNode;
        madeFrom_ = {};
    }
    if (!(key == madeFrom_)) {
        QImage coverage = roundedRectGlow(layout.canonicalShape, corner, sigma, spread_);
        if (hollow_) {
            const int edge = glowMargin(sigma);
            // The shape starts one margin inside the picture: with an edge of 24 and the offset
            // above, the clearing is placed at (24, 16).
            clearShape(coverage, layout.canonicalShape, corner, QPointF(edge, edge) + hollowAt);
        }
        node->setPicture(window(), tintCoverage(coverage, color_));
        madeFrom_ = key;
        ++pictures_;
        // This may run on the render thread, so the signal is queued to the item's own thread.
        QMetaObject::invokeMethod(this, &SoftGlowItem::picturesChanged, Qt::QueuedConnection);
    }
    node->setParts(window(), layout.parts);
    node->setOpacity(color_.alphaF());
    return node;
}

} // namespace ui
