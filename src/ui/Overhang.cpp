/*
 * Paints a control into a larger child item by calling the control's own paint with a shifted
 * origin, and follows the control's size.
 */
#include "ui/Overhang.h"

#include <QPainter>
#include <QSGNode>

namespace ui {

Overhang::Overhang(QQuickPaintedItem* control, double room)
    : QQuickPaintedItem(control)
    , control_(control)
    , room_(room) {
    setAntialiasing(true);
    connect(control, &QQuickItem::widthChanged, this, &Overhang::follow);
    connect(control, &QQuickItem::heightChanged, this, &Overhang::follow);
    follow();
}

void Overhang::follow() {
    if (!control_) {
        return;
    }
    setPosition(QPointF(-room_, -room_));
    // Room is added on both sides: a 100 by 40 control with room 8 gives 116 by 56, placed at (-8,
    // -8).
    setSize(QSizeF(control_->width() + 2 * room_, control_->height() + 2 * room_));
    update();
}

void Overhang::paint(QPainter* painter) {
    if (!control_ || control_->width() <= 0 || control_->height() <= 0) {
        return;
    }
    painter->save();
    painter->translate(room_, room_);
    control_->paint(painter);
    painter->restore();
}

QSGNode* Overhang::passOn(QSGNode* old) {
    // The old node is freed here because returning null leaves the control without one.
    delete old;
    // Called while the scene is synchronised: the repaint is asked for on
    // the control's own thread.
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
    return nullptr;
}

} // namespace ui
