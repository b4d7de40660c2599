/*
 * Strokes a rounded outline whose white fades from one opacity at the top to another at the
 * bottom; changing either opacity notifies and repaints.
 */
#include "summon/view/CapsuleOutline.h"

#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace summon {

CapsuleOutline::CapsuleOutline(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CapsuleOutline::setTopOpacity(double opacity) {
    if (topOpacity_ != opacity) {
        topOpacity_ = opacity;
        emit lookChanged();
        update();
    }
}

void CapsuleOutline::setBottomOpacity(double opacity) {
    if (bottomOpacity_ != opacity) {
        bottomOpacity_ = opacity;
        emit lookChanged();
        update();
    }
}

void CapsuleOutline::paint(QPainter* painter) {
    // A stroke one point wide lies half on each side of its path, so the path moves in by 0.5 to
    // stay inside the item.
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    QLinearGradient rim(0, 0, 0, height());
    rim.setColorAt(0, ui::whiteOpacity(topOpacity_));
    rim.setColorAt(1, ui::whiteOpacity(bottomOpacity_));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(rim), 1));
    // Half the shorter side makes the ends full half circles: an 80 by 24 item gives a 79 by 23
    // path and a radius of 11.5.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    painter->drawRoundedRect(rect, radius, radius);
}

} // namespace summon
