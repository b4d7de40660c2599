/*
 * Paints rounded glass shapes as stacked layers: body gradient, optional tint, rim and highlight.
 * The setters pass their field and lookChanged to engine::publishIfChanged, and the constructor
 * ties that signal to a repaint. paint hands the item's size and fields to the static paintGlass,
 * which ends with paintHighlight; both statics work from their arguments alone, so other items can
 * call them with their own painter.
 */
#include "ui/GlassShapeItem.h"

#include "engine/model/ChangeOnly.h"
#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

// Replaces the colour's own alpha rather than multiplying it; amounts outside 0 to 1 are clamped.
QColor withOpacity(QColor c, double opacity) {
    c.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return c;
}

QPainterPath roundedPath(const QRectF& r, double radius) {
    QPainterPath path;
    // The radius stops at half the shorter side: an 80 by 40 shape asked for 100 gets 20, a
    // capsule. A negative radius gives square corners.
    const double rr = qBound(0.0, radius, qMin(r.width(), r.height()) / 2.0);
    path.addRoundedRect(r, rr, rr);
    return path;
}

} // namespace

GlassShapeItem::GlassShapeItem(QQuickItem* parent)
    : ShownPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GlassShapeItem::lookChanged, this, [this] { update(); });
}

void GlassShapeItem::setRadius(double value) {
    engine::publishIfChanged(this, radius_, value, &GlassShapeItem::lookChanged);
}
void GlassShapeItem::setTint(const QColor& value) {
    engine::publishIfChanged(this, tint_, value, &GlassShapeItem::lookChanged);
}
void GlassShapeItem::setTintAmount(double value) {
    engine::publishIfChanged(this, tintAmount_, value, &GlassShapeItem::lookChanged);
}
void GlassShapeItem::setEdge(const QColor& value) {
    engine::publishIfChanged(this, edge_, value, &GlassShapeItem::lookChanged);
}
void GlassShapeItem::setEdgeAmount(double value) {
    engine::publishIfChanged(this, edgeAmount_, value, &GlassShapeItem::lookChanged);
}
void GlassShapeItem::setBodyOpacity(double value) {
    engine::publishIfChanged(this, bodyOpacity_, value, &GlassShapeItem::lookChanged);
}

void GlassShapeItem::paint(QPainter* painter) {
    paintGlass(painter, QRectF(0, 0, width(), height()), radius_, tint_, tintAmount_, edge_,
               edgeAmount_, bodyOpacity_);
}

void GlassShapeItem::paintGlass(QPainter* painter, const QRectF& bounds, double radius,
                                const QColor& tintColor, double tintAmount, const QColor& edge,
                                double edgeAmount, double bodyOpacity) {
    // Leaves before save, so the painter's state stack stays balanced.
    if (bounds.isEmpty()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath outline = roundedPath(bounds, radius);

    // Body.
    QLinearGradient body(bounds.topLeft(), bounds.bottomLeft());
    body.setColorAt(0, color24(rgb::glassTop, bodyOpacity));
    // The bottom is denser than the top: the default opacity of 0.62 asks for 0.74 here.
    body.setColorAt(1, color24(rgb::glassBottom, bodyOpacity + 0.12));
    painter->fillPath(outline, body);

    // Tint, clear from the middle down.
    if (tintAmount > 0) {
        // The gradient ends at the centre, and Qt carries its last stop on beyond the end, so the
        // lower half gets the clear colour although the whole outline is filled.
        QLinearGradient tint(bounds.topLeft(), QPointF(bounds.left(), bounds.center().y()));
        tint.setColorAt(0, withOpacity(tintColor, tintAmount));
        tint.setColorAt(1, withOpacity(tintColor, 0));
        painter->fillPath(outline, tint);
    }

    // Rim: a 1 pt line just inside the outline.
    painter->setBrush(Qt::NoBrush);
    // The added 0.04 leaves a faint rim even at an edge amount of 0.
    painter->setPen(QPen(withOpacity(edge, edgeAmount + 0.04), 1.0));
    // A stroke is centred on its path, so the half point inset keeps the whole line inside the
    // bounds. The radius shrinks by the same half, 12 to 11.5, to stay concentric with the
    // outline.
    painter->drawPath(roundedPath(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));

    paintHighlight(painter, bounds, radius);
    painter->restore();
}

void GlassShapeItem::paintHighlight(QPainter* painter, const QRectF& bounds, double radius) {
    if (bounds.isEmpty()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF inner = bounds.adjusted(1, 1, -1, -1);
    // For a height of 40 the fade ends 18 below the top, with the 0.02 stop at 9. The path goes
    // all the way round, but its stroke is clear below that point.
    QLinearGradient highlight(QPointF(bounds.center().x(), bounds.top()),
                              QPointF(bounds.center().x(), bounds.top() + 0.45 * bounds.height()));
    highlight.setColorAt(0, whiteOpacity(whites::glassHighlight));
    highlight.setColorAt(0.5, whiteOpacity(0.02));
    highlight.setColorAt(1, whiteOpacity(0));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(highlight), 1.0));
    painter->drawPath(roundedPath(inner, radius - 1));
    painter->restore();
}

} // namespace ui
