#include "play/view/KeyFaceItem.h"

#include "play/view/KeyPainters.h"

#include <QPainter>

namespace play {

KeyFaceItem::KeyFaceItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

template <typename T> void KeyFaceItem::assign(T& field, const T& value) {
    if (field != value) {
        field = value;
        emit lookChanged();
        update();
    }
}

void KeyFaceItem::setColor(const QColor& color) {
    assign(color_, color);
}
void KeyFaceItem::setHasOption(bool value) {
    assign(hasOption_, value);
}
void KeyFaceItem::setArmed(bool value) {
    assign(armed_, value);
}

void KeyFaceItem::paint(QPainter* painter) {
    paintKeyFace(*painter, size(), color_, hasOption_, armed_);
}

KeyGlowItem::KeyGlowItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

template <typename T> void KeyGlowItem::assign(T& field, const T& value) {
    if (field != value) {
        field = value;
        emit lookChanged();
        update();
    }
}

void KeyGlowItem::setColor(const QColor& color) {
    assign(color_, color);
}
void KeyGlowItem::setArmed(bool value) {
    assign(armed_, value);
}
void KeyGlowItem::setOn(bool value) {
    assign(on_, value);
}

void KeyGlowItem::paint(QPainter* painter) {
    paintKeyGlow(*painter, size(), color_, armed_, on_);
}

} // namespace play
