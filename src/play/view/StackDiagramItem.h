#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace play {

// The lane-stack diagram at the bottom of a key: repainted when the option's
// lanes, the colour or the size change. Where the key draws its column
// smaller, the item is given its size on screen and `drawScale`, and draws
// at that scale: its texts are set at the size they show, not shrunk from a
// larger picture (which blurs the change texts of neighbouring tiers into
// one another).
class StackDiagramItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QStringList stackAfter READ stackAfter WRITE setStackAfter NOTIFY lookChanged)
    Q_PROPERTY(QStringList newLanes READ newLanes WRITE setNewLanes NOTIFY lookChanged)
    Q_PROPERTY(QStringList goneLanes READ goneLanes WRITE setGoneLanes NOTIFY lookChanged)
    Q_PROPERTY(double drawScale READ drawScale WRITE setDrawScale NOTIFY lookChanged)

public:
    explicit StackDiagramItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    const QStringList& stackAfter() const { return stackAfter_; }
    const QStringList& newLanes() const { return newLanes_; }
    const QStringList& goneLanes() const { return goneLanes_; }
    double drawScale() const { return drawScale_; }
    void setColor(const QColor& color);
    void setStackAfter(const QStringList& roles);
    void setNewLanes(const QStringList& roles);
    void setGoneLanes(const QStringList& roles);
    void setDrawScale(double scale);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QColor color_ = Qt::white;
    QStringList stackAfter_;
    QStringList newLanes_;
    QStringList goneLanes_;
    double drawScale_ = 1;
    QFont deltaFont_;
    double figureHeight_ = 0; // of the change texts' figures at full size
};

} // namespace play
