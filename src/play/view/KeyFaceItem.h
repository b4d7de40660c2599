#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// A key's glass face, tints, rim and inner highlight, repainted only when
// its colour, option or armed state changes.
class KeyFaceItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(bool hasOption READ hasOption WRITE setHasOption NOTIFY lookChanged)
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY lookChanged)

public:
    explicit KeyFaceItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    bool hasOption() const { return hasOption_; }
    bool armed() const { return armed_; }
    void setColor(const QColor& color);
    void setHasOption(bool value);
    void setArmed(bool value);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    template <typename T> void assign(T& field, const T& value);

    QColor color_ = Qt::white;
    bool hasOption_ = false;
    bool armed_ = false;
};

// A key's glow, drawn once at full strength on a canvas 14 pt larger than the
// key on every side; the view sets the item's opacity to the glow level.
// `lit`: the key has an option (a key without one has no glow).
class KeyGlowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY lookChanged)
    Q_PROPERTY(bool lit READ isOn WRITE setOn NOTIFY lookChanged)

public:
    explicit KeyGlowItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    bool armed() const { return armed_; }
    bool isOn() const { return on_; }
    void setColor(const QColor& color);
    void setArmed(bool value);
    void setOn(bool value);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    template <typename T> void assign(T& field, const T& value);

    QColor color_ = Qt::white;
    bool armed_ = false;
    bool on_ = false;
};

} // namespace play
