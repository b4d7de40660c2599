#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// A rounded rectangle of light added onto whatever lies beneath it (the
// plus-lighter blend): every channel of the picture beneath grows by the
// colour times the item's opacity and none ever falls, so white stays white.
// It draws nothing at all while its opacity is 0 or it is hidden. On the GPU
// it is a mesh whose colours carry no coverage (premultiplied light over the
// usual blend adds); on Qt Quick's software renderer it paints its shape in
// the painter's additive mode.
class PlusLighterItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlusLighter)

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)

public:
    explicit PlusLighterItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    double radius() const { return radius_; }
    void setColor(const QColor& value);
    void setRadius(double value);

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor color_ = Qt::white;
    double radius_ = 0;
};

} // namespace play
