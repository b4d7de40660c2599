/*
 * Works out popover frames by arithmetic alone and follows the rectangle of a control. In
 * PopoverAnchor a new item or space runs watch(), which links to both parent chains, and a move or
 * resize along them runs measure(). PopoverPlace hands its calls to the two free functions.
 */
#include "lanes/view/PopoverPlace.h"

#include <algorithm>

namespace lanes {

namespace {

// The leading edge `x` moved so that `width` stays inside `bounds` less
// `margin`; a popover wider than that keeps its leading edge at the margin.
double keptInside(double x, double width, double bounds, double margin) {
    // The margin is applied last, so it wins when both limits can't be met. With bounds 300, width
    // 100 and margin 8, an x of 250 becomes 192; with width 400 it becomes 8.
    return std::max(std::min(x, bounds - margin - width), margin);
}

} // namespace

QRectF popoverAbove(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel, double gap,
                    double margin) {
    const double x = keptInside(anchor.left(), panel.width(), bounds.width(), margin);
    // The bottom stays above the anchor, and inside the window when the
    // anchor itself lies below it.
    const double bottom = std::min(anchor.top() - gap, bounds.height() - margin);
    // With bottom at 194 and margin 8, a panel 300 tall gets 186 and its top lands on 8. Without
    // room above, the height stops at 0 instead of going negative.
    const double height = std::max(std::min(panel.height(), bottom - margin), 0.0);
    return {x, bottom - height, panel.width(), height};
}

QRectF popoverBelow(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel, double gap,
                    double margin) {
    const double x =
        keptInside(anchor.center().x() - panel.width() / 2, panel.width(), bounds.width(), margin);
    const double top = std::max(anchor.bottom() + gap, margin);
    const double height = std::max(std::min(panel.height(), bounds.height() - margin - top), 0.0);
    return {x, top, panel.width(), height};
}

PopoverAnchor::PopoverAnchor(QObject* parent)
    : QObject(parent) {}

void PopoverAnchor::setItem(QQuickItem* item) {
    if (item_ == item) {
        return;
    }
    item_ = item;
    // Handlers of this signal still read the old rect; rectChanged follows from watch() if it
    // differs.
    emit itemChanged();
    watch();
}

void PopoverAnchor::setSpace(QQuickItem* space) {
    if (space_ == space) {
        return;
    }
    space_ = space;
    emit itemChanged();
    watch();
}

void PopoverAnchor::watch() {
    // Without this, items that left the chain would still call measure().
    for (const QMetaObject::Connection& link : std::as_const(links_)) {
        disconnect(link);
    }
    links_.clear();
    watchChain(item_);
    watchChain(space_);
    measure();
}

void PopoverAnchor::watchChain(QQuickItem* from) {
    for (QQuickItem* at = from; at != nullptr; at = at->parentItem()) {
        // The parent and destroyed links are queued so that the chain is walked after the change
        // is over, not in the middle of it.
        links_ << connect(at, &QQuickItem::xChanged, this, &PopoverAnchor::measure)
               << connect(at, &QQuickItem::yChanged, this, &PopoverAnchor::measure)
               << connect(at, &QQuickItem::widthChanged, this, &PopoverAnchor::measure)
               << connect(at, &QQuickItem::heightChanged, this, &PopoverAnchor::measure)
               << connect(at, &QQuickItem::parentChanged, this, &PopoverAnchor::watch,
                          Qt::QueuedConnection)
               << connect(at, &QObject::destroyed, this, &PopoverAnchor::watch,
                          Qt::QueuedConnection);
    }
}

void PopoverAnchor::measure() {
    QRectF next;
    if (item_ != nullptr && space_ != nullptr) {
        next = item_->mapRectToItem(space_, QRectF(0, 0, item_->width(), item_->height()));
    }
    // Ancestors shared by item and space are linked twice, so one move can bring two calls; a
    // second, equal result is not announced.
    if (next != rect_) {
        rect_ = next;
        emit rectChanged();
    }
}

QRectF PopoverPlace::above(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel,
                           double gap, double margin) {
    return popoverAbove(anchor, bounds, panel, gap, margin);
}

QRectF PopoverPlace::below(const QRectF& anchor, const QSizeF& bounds, const QSizeF& panel,
                           double gap, double margin) {
    return popoverBelow(anchor, bounds, panel, gap, margin);
}

} // namespace lanes
