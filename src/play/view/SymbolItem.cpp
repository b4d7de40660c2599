/*
 * Draws one symbol in a colour and weight. Each setter ignores an equal value and otherwise stores
 * it, signals and schedules a repaint.
 */
#include "play/view/SymbolItem.h"

#include "play/view/ControlPaint.h"

namespace play {

SymbolItem::SymbolItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SymbolItem::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    // The symbol gets the largest centred square, so it is never stretched: an item of 30 by 20
    // gives a side of 20, starting at x 5, y 0.
    paint::symbol(painter, symbol_, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                  color_, weight_);
}

void SymbolItem::setSymbol(const QString& symbol) {
    if (symbol_ != symbol) {
        symbol_ = symbol;
        emit lookChanged();
        update();
    }
}

void SymbolItem::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit lookChanged();
        update();
    }
}

void SymbolItem::setWeight(double weight) {
    if (weight_ != weight) {
        weight_ = weight;
        emit lookChanged();
        update();
    }
}

} // namespace play
