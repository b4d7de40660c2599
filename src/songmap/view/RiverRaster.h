#pragma once

// The river's soft bands, its glow and its core laid straight into the pixels
// of a slice: each is a function of a pixel's distance to the river (a wide
// stroke with round caps and joins covers what lies within half its width; a
// blurred stroke fades with the distance), so one sweep of the distances
// replaces four wide strokes, a blurred layer and two more strokes.

#include "songmap/view/CoarseDistance.h"
#include "songmap/view/PolylineDistance.h"

#include <QList>
#include <QPointF>
#include <QTransform>
#include <memory>

class QImage;
class QPainter;

namespace songmap {

class RiverRaster {
public:
    // The raster for the river through `nodes` (a part of the layout's
    // nodes, in map coordinates) whose true ends are `first` and `last`;
    // null when the painter's target cannot be written directly (not a
    // premultiplied image, or turned or sheared).
    static std::unique_ptr<RiverRaster> open(QPainter& painter, const QList<QPointF>& nodes,
                                             const QPointF& first, const QPointF& last);

    // 1. The four bands, then the glow over them.
    void drawBandsAndGlow();
    // 4. The core: cyan 2 pt wide, a white line 0.7 pt wide on it.
    void drawCore();

private:
    RiverRaster(QImage& image, const QTransform& toDevice, const QList<QPointF>& nodes,
                const QRect& clip, const QPointF& first, const QPointF& last);

    QImage& m_image;
    double m_scale;            // device pixels a point
    QPointF m_origin;          // the device position of map point (0, 0)
    CoarseDistance m_distance; // within reach of the bands and the glow
    PolylineDistance m_core;   // within reach of the core
    QPointF m_first;
    QPointF m_last;
};

// The smooth step path through `nodes` (each next node reached by a cubic
// leaving and entering horizontally) as a polyline under `toDevice`, within
// `tolerance` device pixels of the curve.
QPolygonF flattenStepPath(const QList<QPointF>& nodes, const QTransform& toDevice,
                          double tolerance);

} // namespace songmap
