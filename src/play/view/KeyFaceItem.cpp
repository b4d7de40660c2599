/*
 * Both layers share one set of look properties, whose change signal schedules the repaint, and
 * differ only in the painter function they hand the current values to.
 */
#include "play/view/KeyFaceItem.h"

#include "engine/model/ChangeOnly.h"
#include "play/view/KeyPainters.h"

#include <QPainter>

namespace play {

KeyLookItem::KeyLookItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &KeyLookItem::lookChanged, this, [this] { update(); });
}

void KeyLookItem::setColor(const QColor& color) {
    engine::publishIfChanged(this, color_, color, &KeyLookItem::lookChanged);
}
void KeyLookItem::setHasOption(bool value) {
    engine::publishIfChanged(this, hasOption_, value, &KeyLookItem::lookChanged);
}
void KeyLookItem::setArmed(bool value) {
    engine::publishIfChanged(this, armed_, value, &KeyLookItem::lookChanged);
}

void KeyFaceItem::paint(QPainter* painter) {
    paintKeyFace(*painter, size(), color(), hasOption(), armed());
}

void KeyGlowItem::paint(QPainter* painter) {
    // This painter takes armed before hasOption, the reverse of paintKeyFace(); both are bools, so
    // a swap would still compile.
    paintKeyGlow(*painter, size(), color(), armed(), hasOption());
}

} // namespace play
