#pragma once

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The glass body of cards, pills, pads and buttons, drawn in one pass: a
// vertical fill from glassTop to glassBottom, an optional tint fading out by
// the middle, a 1 pt rim inside the outline and an inner highlight. The shape
// is a rounded rectangle; a radius of half the height or more makes a capsule.
// The drop shadow is added by the GlassShape view around it.
// The base is named in full: QML's type registrar reads it as written.
class GlassShapeItem : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged)
    Q_PROPERTY(double tintAmount READ tintAmount WRITE setTintAmount NOTIFY lookChanged)
    Q_PROPERTY(QColor edge READ edge WRITE setEdge NOTIFY lookChanged)
    Q_PROPERTY(double edgeAmount READ edgeAmount WRITE setEdgeAmount NOTIFY lookChanged)
    Q_PROPERTY(double bodyOpacity READ bodyOpacity WRITE setBodyOpacity NOTIFY lookChanged)
    Q_PROPERTY(int layerCount READ layerCount NOTIFY lookChanged)

public:
    explicit GlassShapeItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    // The same glass drawn by other items into their own pictures: `bounds`
    // with corners of `radius` (half the shorter side or more for a capsule
    // or circle).
    static void paintGlass(QPainter* painter, const QRectF& bounds, double radius,
                           const QColor& tint, double tintAmount, const QColor& edge,
                           double edgeAmount, double bodyOpacity);

    // The glass's inner highlight alone, for glass whose body is drawn
    // another way: the shape inset by 1 pt, stroked 1 pt wide, bright at its
    // top and gone a little above its middle.
    static void paintHighlight(QPainter* painter, const QRectF& bounds, double radius);

    double radius() const { return radius_; }
    QColor tint() const { return tint_; }
    double tintAmount() const { return tintAmount_; }
    QColor edge() const { return edge_; }
    double edgeAmount() const { return edgeAmount_; }
    double bodyOpacity() const { return bodyOpacity_; }
    // Body, rim and highlight, and the tint when its amount is above 0.
    int layerCount() const { return tintAmount_ > 0 ? 4 : 3; }

    void setRadius(double value);
    void setTint(const QColor& value);
    void setTintAmount(double value);
    void setEdge(const QColor& value);
    void setEdgeAmount(double value);
    void setBodyOpacity(double value);

signals:
    void lookChanged();

private:
    double radius_ = 12;
    QColor tint_ = Qt::white;
    double tintAmount_ = 0;
    QColor edge_ = Qt::white;
    double edgeAmount_ = 0;
    double bodyOpacity_ = 0.62;
};

} // namespace ui
