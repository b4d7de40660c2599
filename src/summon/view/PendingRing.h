#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The ring of a summon waiting for its bar: a faint full circle, and over it
// a cyan arc from twelve o'clock clockwise over `fraction` of the circle.
class PendingRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)

public:
    explicit PendingRing(QQuickItem* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);

    void paint(QPainter* painter) override;

signals:
    void fractionChanged();

private:
    double fraction_ = 0;
};

} // namespace summon
