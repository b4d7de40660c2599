#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The disc of a round summon-bar button: a dark blue radial gradient lit
// from the upper left, with a thin rim brighter at the top.
class RoundFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RoundFace(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

} // namespace summon
