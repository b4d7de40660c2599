#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The shape a control answers the pointer in, within its rectangle: the
// rectangle itself, the circle inscribed in it, the capsule that fills it, or
// a rectangle with rounded corners.
enum class HitForm { Rectangle, Circle, Capsule, Rounded };

// Whether `point` (item coordinates) lies on the shape `form` drawn in a
// `size` rectangle; `radius` is the corner radius of a rounded rectangle.
bool hitShapeContains(HitForm form, const QSizeF& size, double radius, const QPointF& point);

// A control's hit area as a shape, set as its `containmentMask`, so presses,
// hover, tooltips and the cursor all follow the shape and not the rectangle:
//
//     MouseArea {
//         anchors.fill: parent
//         containmentMask: HitShape { shape: HitShape.Capsule }
//     }
//
// The shape fills the item it is declared in (its parent object), in that
// item's coordinates, less `inset` on every side: an item made larger than
// what it draws, to give a glow room, keeps the pointer to what is drawn.
class HitShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY insetChanged)

public:
    enum Shape {
        Rectangle = static_cast<int>(HitForm::Rectangle),
        Circle = static_cast<int>(HitForm::Circle),
        Capsule = static_cast<int>(HitForm::Capsule),
        Rounded = static_cast<int>(HitForm::Rounded),
    };
    Q_ENUM(Shape)

    explicit HitShape(QObject* parent = nullptr);

    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    double radius() const { return radius_; }
    void setRadius(double radius);
    double inset() const { return inset_; }
    void setInset(double inset);

    Q_INVOKABLE bool contains(const QPointF& point) const;

signals:
    void shapeChanged();
    void radiusChanged();
    void insetChanged();

private:
    Shape shape_ = Capsule;
    double radius_ = 0;
    double inset_ = 0;
};

} // namespace ui
