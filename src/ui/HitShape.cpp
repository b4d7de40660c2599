/*
 * Decides whether a point hits a rectangle, circle, capsule or rounded rectangle. The object takes
 * its parent item's size, applies the inset to size and point alike, and passes both to the free
 * function, which does the geometry from a top left of (0, 0). Edges count as inside.
 */
#include "ui/HitShape.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Inside a rectangle of `size` whose corners are rounded by `r`.
bool roundedContains(const QSizeF& size, double r, const QPointF& p) {
    const double w = size.width();
    const double h = size.height();
    if (p.x() < 0 || p.y() < 0 || p.x() > w || p.y() > h) {
        return false;
    }
    // Keeps r no larger than w - r and h - r, as std::clamp below needs its lower bound not above
    // its upper.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    // The nearest point of the inner rectangle the corners are drawn around.
    const double cx = std::clamp(p.x(), r, w - r);
    // With r = 10, the point (3, 4) is measured from (10, 10): 49 + 36 = 85 is within 100, while
    // (2, 2) gives 128 and is outside.
    const double cy = std::clamp(p.y(), r, h - r);
    const double dx = p.x() - cx;
    const double dy = p.y() - cy;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

bool hitShapeContains(HitForm form, const QSizeF& size, double radius, const QPointF& point) {
    const double w = size.width();
    const double h = size.height();
    // Written as a negation so that a NaN size is refused too.
    if (!(w > 0) || !(h > 0)) {
        return false;
    }
    switch (form) {
    case HitForm::Rectangle:
        return point.x() >= 0 && point.y() >= 0 && point.x() <= w && point.y() <= h;
    case HitForm::Circle: {
        const double r = std::min(w, h) / 2;
        const double dx = point.x() - w / 2;
        const double dy = point.y() - h / 2;
        return dx * dx + dy * dy <= r * r;
    }
    case HitForm::Capsule:
        return roundedContains(size, std::min(w, h) / 2, point);
    case HitForm::Rounded:
        return roundedContains(size, radius, point);
    }
    return false;
}

HitShape::HitShape(QObject* parent)
    : QObject(parent) {}

void HitShape::setShape(Shape shape) {
    if (shape_ != shape) {
        shape_ = shape;
        emit shapeChanged();
    }
}

void HitShape::setRadius(double radius) {
    if (radius_ != radius) {
        radius_ = radius;
        emit radiusChanged();
    }
}

void HitShape::setInset(double inset) {
    if (inset_ != inset) {
        inset_ = inset;
        emit insetChanged();
    }
}

bool HitShape::contains(const QPointF& point) const {
    const auto* target = qobject_cast<const QQuickItem*>(parent());
    if (target == nullptr) {
        return false;
    }
    // A negative inset widens the target: -5 on a 20 by 20 item tests 30 by 30, and (-3, 10)
    // becomes (2, 15). An inset of 10 leaves nothing to hit.
    const QSizeF drawn = target->size() - QSizeF(2 * inset_, 2 * inset_);
    // The cast goes by number, so both enums must keep their values in step.
    return hitShapeContains(static_cast<HitForm>(shape_), drawn, radius_,
                            point - QPointF(inset_, inset_));
}

} // namespace ui
