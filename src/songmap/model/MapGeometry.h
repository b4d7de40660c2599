#pragma once

// The small pure rules every picture of the song map shares: bar to x, energy
// to y, the zoom and follow-the-playhead scroll, the energy polyline, the two
// smooth path builders and the smooth energy sampler. The map, its overlay,
// the overview strip and the energy editor all draw from these so they stay
// aligned to the pixel.

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>

namespace engine {
struct SongMapModel;
}

namespace songmap {

// Margin left and right of the song's bars, in points.
inline constexpr double kMapMargin = 44.0;

// A length that is not a finite, non-negative number counts as 0.
double mapLength(double value);

// The width the bars share: max(W - 88, 1).
double mapUsableWidth(double width);

// The bars the width is divided by: the song's bars, at least 1.
double mapBarSpan(qint64 songBars);

// x of a bar (possibly fractional) on a map `width` wide.
double mapXOf(double bar, double width, qint64 songBars);

// y of an energy on a map `height` high: energy 0 (also negative or not a
// number) at 0.6 H, energy 1 and above at y = 50. A map shorter than 84 pt
// puts every energy at 0.6 H.
double mapYOf(double energy, double height);

// The zoom and scroll rule of a view `viewWidth` wide: at most 24 bars fill
// the view, and the playhead is held at 38 % of it while the song allows.
struct MapScroll {
    double offset = 0;    // content x at the view's left edge
    double maxOffset = 0; // the largest offset
    double pixelsPerBar = 0;
    double fullWidth = 0; // the content width the layout is built for
    bool operator==(const MapScroll&) const = default;
};
MapScroll mapScrollOffset(double position, double viewWidth, qint64 songBars);

// Content x of a bar on a map `fullWidth` wide (the same rule as mapXOf).
double mapContentX(double bar, double fullWidth, qint64 songBars);

// The bar under a view x, clamped to 0...songBars.
double mapViewXToBar(double viewX, double offset, double fullWidth, qint64 songBars);

// The frame the energy polyline is fitted into.
struct MapCurveFrame {
    double width = 0;
    double height = 0;
    double span = 1; // bars the inner width covers
    double left = kMapMargin;
    double right = kMapMargin;
};

// The curve frame of the static map: the full map, the song's bars, the margins.
MapCurveFrame mapCurveFrame(double fullWidth, double height, qint64 songBars);

struct MapEnergyPoints {
    QList<QPointF> points;   // one per energy value, plus the last repeated at the song's end
    double barsPerValue = 1; // songBars / number of values; 1 with no values
};
MapEnergyPoints mapEnergyPoints(const engine::SongMapModel& model, const MapCurveFrame& frame);

// y of an energy in the curve frame, and its inverse (not clamped).
double mapEnergyCurveY(double energy, double height);
double mapEnergyFromY(double y, double height);

// A Catmull-Rom spline through every point, as cubic Béziers; empty for
// fewer than two points.
QPainterPath smoothCurvePath(const QList<QPointF>& points);

// Flat tangents at every point with an S-shaped join between; empty for no points.
QPainterPath smoothStepPath(const QList<QPointF>& points);

// Catmull-Rom sample of the values at a fractional index (clamped into the
// list). May overshoot the values slightly; 0 for no values.
double smoothEnergyAt(const QList<double>& values, double index);

} // namespace songmap
