#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

namespace ui {

// The picture of a painted control drawn with room around it, so that the
// glows and shadows it casts past its own rectangle are not cut off: a child
// of the control that covers the control grown by `room` points on every
// side and paints the control (its coordinates moved by the room). The
// control keeps its size for layout and the pointer, and draws nothing
// itself; each repaint it asks for is passed on to the picture.
class Overhang : public QQuickPaintedItem {
    Q_OBJECT

public:
    Overhang(QQuickPaintedItem* control, double room);

    double room() const { return room_; }
    void paint(QPainter* painter) override;

    // For the control's updatePaintNode: the control shows no node of its
    // own, and its picture is repainted instead.
    QSGNode* passOn(QSGNode* old);

private:
    void follow();

    QPointer<QQuickPaintedItem> control_;
    double room_ = 0;
};

} // namespace ui
