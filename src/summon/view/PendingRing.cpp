/*
 * Draws a progress ring in layers: a faint full track, then two soft strokes of light and the
 * sharp arc over the same span. The setter keeps the fraction within 0 to 1 and asks for a repaint
 * only when the kept value changes; paint works from that value and the item's size alone.
 */
#include "summon/view/PendingRing.h"

#include "ui/Colors.h"

#include <QPainter>
#include <algorithm>

namespace summon {

namespace {

constexpr double lineWidth = 2.6;
constexpr double glowRoom = 4; // room for the arc's light inside the item

} // namespace

PendingRing::PendingRing(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PendingRing::setFraction(double fraction) {
    const double kept = std::clamp(fraction, 0.0, 1.0);
    if (kept != fraction_) {
        fraction_ = kept;
        emit fractionChanged();
        update();
    }
}

void PendingRing::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the pen plus the glow room is 5.3. The widest stroke below is 8.6, so it reaches 4.3 to
    // each side of the circle and stays inside the item.
    const double inset = lineWidth / 2 + glowRoom;
    const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    painter->setBrush(Qt::NoBrush);
    QPen track(ui::whiteOpacity(0.15), lineWidth);
    track.setCapStyle(Qt::FlatCap);
    painter->setPen(track);
    painter->drawEllipse(circle);
    // Without this return the round caps could leave a dot at the top for an empty arc.
    if (fraction_ <= 0) {
        return;
    }
    const int start = 90 * 16;
    // Qt counts arc angles in sixteenths of a degree and a negative span runs clockwise: a
    // fraction of 0.25 gives -1440.
    const int span = -static_cast<int>(fraction_ * 360 * 16);
    // The arc's light: two wider, fainter strokes under it.
    for (const auto& [extra, alpha] : {std::pair{6.0, 0.18}, std::pair{3.0, 0.3}}) {
        QPen light(ui::color24(ui::rgb::cyan, alpha), lineWidth + extra);
        light.setCapStyle(Qt::RoundCap);
        painter->setPen(light);
        painter->drawArc(circle, start, span);
    }
    QPen arc(ui::color24(ui::rgb::cyan, 1), lineWidth);
    arc.setCapStyle(Qt::RoundCap);
    painter->setPen(arc);
    painter->drawArc(circle, start, span);
}

} // namespace summon
