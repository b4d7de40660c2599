/*
 * Draws a ring and an optional icon from back to front: the track, the glow strokes, the arc
 * itself, then the icon. Property changes lead to a new paint through update(), called by
 * setFraction or in answer to lookChanged. The SVG renderer is kept between paints and built anew
 * only when the symbol differs from the one last loaded.
 */
#include "ui/RingItem.h"

#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace ui {

RingItem::RingItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &RingItem::lookChanged, this, [this] { update(); });
}

RingItem::~RingItem() = default;

void RingItem::setFraction(double fraction) {
    // Infinity counts as 0 too, not as a full ring; 1.7 becomes 1.
    const double kept = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    if (kept != fraction_) {
        fraction_ = kept;
        emit fractionChanged();
        update();
    }
}

void RingItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2, height() / 2);
    // The line straddles the radius, so half its width comes off: 40 × 40 with a line of 2 and no
    // margin gives 19.
    const double r = std::min(width(), height()) / 2 - lineWidth_ / 2 - margin_;
    QPen track(whiteOpacity(trackOpacity_), lineWidth_);
    track.setCapStyle(Qt::FlatCap);
    painter->setPen(track);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(c, r, r);
    if (fraction_ > 0) {
        QPainterPath arc;
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        arc.arcMoveTo(box, 90);
        // Angles grow anticlockwise, hence the minus: a fraction of 0.25 sweeps -90 degrees, from
        // twelve to three o'clock.
        arc.arcTo(box, 90, -fraction_ * 360);
        const auto stroke = [&](double width, double opacity) {
            QColor shade = color_;
            shade.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
            QPen pen(shade, width);
            pen.setCapStyle(Qt::RoundCap);
            painter->strokePath(arc, pen);
        };
        // With lists of unequal length the surplus entries are ignored.
        const qsizetype layers = std::min(glowWidths_.size(), glowOpacities_.size());
        for (qsizetype i = 0; i < layers; ++i) {
            stroke(lineWidth_ + glowWidths_.at(i), color_.alphaF() * glowOpacities_.at(i));
        }
        stroke(lineWidth_, color_.alphaF());
    }
    if (!symbol_.isEmpty()) {
        if (shownSymbol_ != symbol_) {
            QString file = symbol_;
            file.replace(u'.', u'-');
            renderer_ = std::make_unique<QSvgRenderer>(
                QStringLiteral(":/qt/qml/Velmorin/UI/icons/") + file + QStringLiteral(".svg"));
            // Noted even when the file does not load, so a bad name is not tried again at the next
            // paint.
            shownSymbol_ = symbol_;
        }
        if (renderer_->isValid()) {
            painter->setOpacity(symbolOpacity_);
            renderer_->render(painter, QRectF(c.x() - symbolSize_ / 2, c.y() - symbolSize_ / 2,
                                              symbolSize_, symbolSize_));
        }
    }
}

} // namespace ui
