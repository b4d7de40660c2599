/*
 * Paints the fill and the dashed border along one path, and repaints whenever a property reports a
 * changed look.
 */
#include "lanes/view/DashedOutline.h"

#include <QPainter>
#include <QPainterPath>

namespace lanes {

DashedOutline::DashedOutline(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &DashedOutline::lookChanged, this, [this] { update(); });
}

void DashedOutline::paint(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half its width is kept free: a line of 1 runs at 0.5 and is
    // not clipped.
    const double inset = lineWidth_ / 2;
    const QRectF box(inset, inset, width() - lineWidth_, height() - lineWidth_);
    const double r = std::min(radius_, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p->fillPath(path, fill_);
    QPen pen(color_, lineWidth_);
    // Qt measures dashes in line widths.
    pen.setDashPattern({dashOn_ / lineWidth_, dashOff_ / lineWidth_});
    p->setPen(pen);
    p->drawPath(path);
}

} // namespace lanes
