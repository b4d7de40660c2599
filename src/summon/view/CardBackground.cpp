/*
 * Paints a card's rounded background in three layers, each over the last: a vertical gradient
 * fill, a thin cyan edge and a white highlight just inside it.
 */
#include "summon/view/CardBackground.h"

#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace summon {

namespace {

constexpr double cornerRadius = 14;

} // namespace

CardBackground::CardBackground(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CardBackground::paint(QPainter* painter) {
    const QRectF rect(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, ui::color24(ui::rgb::cardTop, 0.92));
    fill.setColorAt(1, ui::color24(ui::rgb::cardBottom, 0.94));
    painter->fillPath(shape, fill);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ui::color24(ui::rgb::cyan, 0.1), 1));
    // Moving the path in by 0.5 keeps the stroke inside the card. The radius shrinks by the same
    // amount, to 13.5, so the corners stay concentric with the fill.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5,
                             cornerRadius - 0.5);

    // The highlight: the shape inset by 1, stroked by a gradient that fades
    // out a quarter of the way down.
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    // Past its last stop a gradient keeps that stop's colour, here fully transparent. The outline
    // is stroked all the way round, yet on a card 102 high it is gone 25 points below its top.
    QLinearGradient highlight(QPointF(inner.center().x(), inner.top()),
                              QPointF(inner.center().x(), inner.top() + inner.height() * 0.25));
    highlight.setColorAt(0, ui::whiteOpacity(0.12));
    highlight.setColorAt(1, ui::whiteOpacity(0));
    painter->setPen(QPen(QBrush(highlight), 1));
    painter->drawRoundedRect(inner, cornerRadius - 1, cornerRadius - 1);
}

} // namespace summon
