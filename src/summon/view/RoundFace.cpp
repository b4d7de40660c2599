/*
 * Paints a button's disc in two passes, a gradient fill and then a one-pixel rim; it holds no
 * state of its own.
 */
#include "summon/view/RoundFace.h"

#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace summon {

RoundFace::RoundFace(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundFace::paint(QPainter* painter) {
    const QRectF rect(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(rect.width() * 0.4, rect.height() * 0.3);
    // The radius is fixed at 34 while the centre follows the item's size, so a larger item shows
    // more of the dark end colour.
    QRadialGradient disc(centre, 34);
    disc.setColorAt(0, ui::color24(0x212661));
    disc.setColorAt(2.0 / 34.0, ui::color24(0x212661));
    disc.setColorAt(1, ui::color24(0x0C0F2F));
    painter->setPen(Qt::NoPen);
    painter->setBrush(disc);
    painter->drawEllipse(rect);
    QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
    rim.setColorAt(0, ui::whiteOpacity(0.28));
    rim.setColorAt(1, ui::whiteOpacity(0.05));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(rim), 1));
    // Half the pen's width is taken off so the rim is not cut at the item's edge.
    painter->drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace summon
