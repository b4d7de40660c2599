#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// What a key's painted layers are drawn from: its colour, whether it has an
// option (a key without one is dim and has no glow) and whether it is armed.
// Each is repainted only when one of them changes.
class KeyLookItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(bool hasOption READ hasOption WRITE setHasOption NOTIFY lookChanged)
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY lookChanged)

public:
    explicit KeyLookItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    bool hasOption() const { return hasOption_; }
    bool armed() const { return armed_; }
    void setColor(const QColor& color);
    void setHasOption(bool value);
    void setArmed(bool value);

signals:
    void lookChanged();

private:
    QColor color_ = Qt::white;
    bool hasOption_ = false;
    bool armed_ = false;
};

// A key's glass face, tints, rim and inner highlight.
class KeyFaceItem : public play::KeyLookItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using KeyLookItem::KeyLookItem;
    void paint(QPainter* painter) override;
};

// A key's glow, drawn once at full strength on a canvas 14 pt larger than the
// key on every side; the view sets the item's opacity to the glow level.
class KeyGlowItem : public play::KeyLookItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using KeyLookItem::KeyLookItem;
    void paint(QPainter* painter) override;
};

} // namespace play
