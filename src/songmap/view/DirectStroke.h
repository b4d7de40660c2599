#pragma once

// Solid strokes laid straight into the pixels of a premultiplied image from
// each pixel's distance to their polylines: far cheaper than the raster
// engine's stroker for curves, whose outlines it builds and fills piece by
// piece. Used where the map strokes many curves or long ones.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QTransform>
#include <optional>

class QImage;
class QPainter;

namespace songmap {

// A painter's target that strokes can be written into directly.
struct DirectTarget {
    QImage* image = nullptr;
    QTransform toDevice; // a scale (the same both ways) and a translation
    QRect clip;          // device pixels
    double opacity = 1;  // the painter's
};

// The painter's target, when it is a premultiplied image under a scale and
// translation; none otherwise. Its clip counts as the rectangle bounding it
// (the map clips to rectangles only).
std::optional<DirectTarget> directTarget(QPainter& painter);

// `path` (its lines and cubics) as polylines under `toDevice`, each within
// `tolerance` device pixels of the curve; one polyline per subpath.
QList<QPolygonF> flattenPath(const QPainterPath& path, const QTransform& toDevice,
                             double tolerance = 0.15);

// Appends the cubic from `p0` (already in `out`) to `p1`, flattened.
void flattenCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1,
                  double tolerance, QPolygonF& out);

// One stroke of a pile laid over the same lines, `width` points wide.
struct StrokeLayer {
    double width = 1;
    QColor color;
};

// Strokes `lines` (device pixels) with every layer in order, each as one
// shape (where lines cross, a layer is laid once), with round joins, and
// round caps or, without `roundCaps`, square ends at the lines' ends.
void strokeDirect(const DirectTarget& target, const QList<QPolygonF>& lines,
                  const QList<StrokeLayer>& layers, bool roundCaps = true);

} // namespace songmap
