#pragma once

// The seed zone's dashed frame: a rounded rectangle (radius 11) filled with
// black, its edge dashed 4 on, 4 off; aqua while a file is dragged over it.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

class SeedZoneFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY lookChanged)

public:
    explicit SeedZoneFrame(QQuickItem* parent = nullptr);

    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    bool targeted_ = false;
};

} // namespace summon
