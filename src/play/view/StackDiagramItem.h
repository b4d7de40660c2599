#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace play {

// The lane-stack diagram at the bottom of a key: repainted when the option's
// lanes, the colour or the size change.
class StackDiagramItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QStringList stackAfter READ stackAfter WRITE setStackAfter NOTIFY lookChanged)
    Q_PROPERTY(QStringList newLanes READ newLanes WRITE setNewLanes NOTIFY lookChanged)
    Q_PROPERTY(QStringList goneLanes READ goneLanes WRITE setGoneLanes NOTIFY lookChanged)

public:
    explicit StackDiagramItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    const QStringList& stackAfter() const { return stackAfter_; }
    const QStringList& newLanes() const { return newLanes_; }
    const QStringList& goneLanes() const { return goneLanes_; }
    void setColor(const QColor& color);
    void setStackAfter(const QStringList& roles);
    void setNewLanes(const QStringList& roles);
    void setGoneLanes(const QStringList& roles);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QColor color_ = Qt::white;
    QStringList stackAfter_;
    QStringList newLanes_;
    QStringList goneLanes_;
    QFont deltaFont_;
};

} // namespace play
