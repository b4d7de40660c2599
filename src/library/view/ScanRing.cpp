/*
 * Draws a full track circle and then the progress arc on top of it. The setters store a value,
 * signal and ask for a repaint only on a real change, so repeated values cost nothing.
 */
#include "ScanRing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace library {

namespace {

constexpr double lineWidth = 2;

} // namespace

ScanRing::ScanRing(QQuickItem* parent)
    : ui::ShownPaintedItem(parent) {
    setAntialiasing(true);
}

void ScanRing::setFraction(double fraction) {
    // NaN would pass through the clamp and differ from itself at every later comparison; infinity
    // also becomes 0, not 1.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (fraction_ != clamped) {
        fraction_ = clamped;
        emit fractionChanged();
        update();
    }
}

void ScanRing::setIndeterminate(bool indeterminate) {
    if (indeterminate_ != indeterminate) {
        indeterminate_ = indeterminate;
        emit indeterminateChanged();
        update();
    }
}

void ScanRing::setTrackColor(const QColor& color) {
    if (trackColor_ != color) {
        trackColor_ = color;
        emit lookChanged();
        update();
    }
}

void ScanRing::setArcColor(const QColor& color) {
    if (arcColor_ != color) {
        arcColor_ = color;
        emit lookChanged();
        update();
    }
}

void ScanRing::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    if (side <= lineWidth) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline, so half its width is inset on each side. A 20 by 16 item gets
    // a circle 14 wide at (3, 1).
    const QRectF circle((width() - side) / 2 + lineWidth / 2, (height() - side) / 2 + lineWidth / 2,
                        side - lineWidth, side - lineWidth);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(trackColor_, lineWidth));
    painter->drawEllipse(circle);
    // Round caps would leave a dot at the top even for an empty arc.
    if (indeterminate_ || fraction_ <= 0) {
        return;
    }
    // Angles count sixteenths of a degree: 1440 is the top, and a fraction of 0.25 spans -1440.
    painter->setPen(QPen(arcColor_, lineWidth, Qt::SolidLine, Qt::RoundCap));
    // From the top, clockwise (Qt's angles turn counter-clockwise).
    painter->drawArc(circle, 90 * 16, -static_cast<int>(std::lround(fraction_ * 360 * 16)));
}

} // namespace library
