#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The glass of a SUMMON card (radius 14): the card gradient, a faint cyan
// edge and a highlight along the top inside it. Painted once per size.
class CardBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CardBackground(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

} // namespace summon
