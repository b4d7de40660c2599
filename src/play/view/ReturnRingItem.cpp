/*
 * Passes the item's shorter side and the stored fraction to paintReturnRing; a changed fraction
 * signals and schedules a repaint, an equal one does nothing.
 */
#include "play/view/ReturnRingItem.h"

#include <QPainter>

namespace play {

ReturnRingItem::ReturnRingItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ReturnRingItem::setFraction(double fraction) {
    if (fraction_ != fraction) {
        fraction_ = fraction;
        emit fractionChanged();
        update();
    }
}

void ReturnRingItem::paint(QPainter* painter) {
    paintReturnRing(*painter, std::min(width(), height()), fraction_, &symbols_);
}

} // namespace play
