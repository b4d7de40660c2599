#pragma once

// Where a popover sits against the control it belongs to: the control's
// rectangle followed as the window's layout moves it, and the popover's frame
// against it, kept inside the window.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace lanes {

// The frame of a popover `panel` wide and (at most) tall that opens upward
// from `anchor`: its leading edge on the anchor's, its bottom `gap` above the
// anchor's top. Inside `bounds` (less `margin` on every side) it is moved
// sideways to stay in, and, when it is taller than the room above the
// anchor, kept under the top edge and made shorter (its content scrolls).
QRectF popoverAbove(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel, double gap,
                    double margin);

// The frame of a popover that opens downward, centred under `anchor`, its top
// `gap` below the anchor's bottom, moved sideways and shortened to stay
// inside `bounds` less `margin`.
QRectF popoverBelow(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel, double gap,
                    double margin);

// The rectangle of `item` in the coordinates of `space`, kept current while
// the item or any item that holds it (or holds `space`) moves, changes size
// or is given another parent.
class PopoverAnchor : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem* space READ space WRITE setSpace NOTIFY itemChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)

public:
    explicit PopoverAnchor(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    QQuickItem* space() const { return space_; }
    QRectF rect() const { return rect_; }
    void setItem(QQuickItem* item);
    void setSpace(QQuickItem* space);

signals:
    void itemChanged();
    void rectChanged();

private:
    void watch();
    void watchChain(QQuickItem* from);
    void measure();

    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> space_;
    QList<QMetaObject::Connection> links_;
    QRectF rect_;
};

// The placements for QML.
class PopoverPlace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QRectF above(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel,
                                    double gap, double margin);
    Q_INVOKABLE static QRectF below(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel,
                                    double gap, double margin);
};

} // namespace lanes
