#pragma once

// The geometry of the static map layer: which 1024-pt slices are alive, what
// each slice draws (ruler, loop region, energy area, forks, nodes, fan,
// label plates) and in which of the theme's colours. The drawing itself
// lives with the view; everything it positions comes from here.

#include "songmap/model/MapLayout.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace songmap {

// ---- Slices -------------------------------------------------------------

inline constexpr double kSliceWidth = 1024;
// Slices within this distance of the visible window are alive.
inline constexpr double kSliceReach = 512;
// A slice draws what lies within this margin of its own span.
inline constexpr double kSliceMargin = 40;

struct MapSlice {
    int index = 0;
    double x0 = 0;    // where the slice starts in map coordinates
    double width = 0; // min(1024, fullWidth - x0)
    bool operator==(const MapSlice&) const = default;
};

// The slices alive for a view `viewWidth` wide scrolled to `scroll` over a
// map `fullWidth` wide: at least one, the first and last clamped into the map.
QList<MapSlice> mapSlices(double scroll, double viewWidth, double fullWidth);

// Whether a horizontal extent reaches into a slice's window (40 pt margin).
bool inSliceWindow(double minX, double maxX, double x0, double sliceW);

// ---- Model readings -----------------------------------------------------

// The bar the map treats as current: the frontier while listening back, the
// last bar once the song is complete, else the engine's bar.
qint64 mapCurrentBar(const engine::SongMapModel& model);

// The last plan section starting at or before the current bar; 0 when none.
qsizetype mapCurrentSection(const engine::SongMapModel& model);

// ---- Colours ------------------------------------------------------------

// The theme colours the map layer uses; `move` means the map's colour of a
// move family (the label's or slot's hue).
enum class MapColor { white, cyan, violet, aqua, amber, lavender, mapInk, move };

struct MapInk {
    MapColor color = MapColor::white;
    double opacity = 1;
    QString hue; // the move family when color is `move`
    bool operator==(const MapInk&) const = default;
};

// ---- Section bands and ruler -------------------------------------------

struct MapSectionBand {
    QRectF rect;           // (xa, 0, xb - xa, H)
    QLineF divider;        // (xa, 30) to (xa, H - 4); lavender
    double dividerOpacity; // 0 for the first section, 0.1 after
    QString name;          // upper-cased
    QPointF nameAt;        // leading edge, vertically centred
    bool current = false;  // gets the cyan wash, semibold cyan name
    bool earlier = false;  // before the current section: white 0.7; later: white 0.52
};
QList<MapSectionBand> mapSectionBands(const engine::SongMapModel& model, double width,
                                      double height);

struct MapRulerNumber {
    QString text; // the bar's number from 1
    QPointF at;   // leading edge, vertically centred
};

struct MapRuler {
    QRectF band;                   // (44, H - 16, U, 16)
    QLineF baseline;               // cyan 0.12
    QPainterPath minor;            // lavender 0.16
    QPainterPath major;            // every 4th bar, lavender 0.22
    QList<MapRulerNumber> numbers; // bars 1, 5, 9, … within the slice's window
};
MapRuler mapRuler(qint64 songBars, double width, double height, double x0, double sliceW);

// ---- Loop ---------------------------------------------------------------

struct MapLoopRegion {
    QRectF rect;          // the rounded region, radius 10
    QList<QLineF> bars;   // dashed lines between the loop's bars
    QPainterPath bracket; // the two square brackets
};
std::optional<MapLoopRegion> mapLoopRegion(const engine::SongMapModel& model, double width,
                                           double height);

// Two square brackets with 12-pt arms at the left and right of `r`.
QPainterPath loopBracketPath(const QRectF& r);

// ---- Energy -------------------------------------------------------------

struct MapEnergyArea {
    QPainterPath curve;  // the smooth energy curve
    QPainterPath area;   // the curve closed down to the ruler
    double currentX = 0; // the end of the current bar: past left of it, future right
};
// None when the model's energy gives fewer than two points.
std::optional<MapEnergyArea> mapEnergyArea(const engine::SongMapModel& model, double width,
                                           double height);

// ---- Curves -------------------------------------------------------------

// A ghost fork's curve from `from` to `to`.
QPainterPath forkCurve(const QPointF& from, const QPointF& to);
// The first 40 % (by length) of a fork's curve: the stub of a hidden label.
QPainterPath forkStub(const QPointF& from, const QPointF& to);
// A fan curve from the head to (fanX, y).
QPainterPath fanCurve(const QPointF& head, double fanX, double y);

// The part of a cubic from its start to parameter t.
struct Cubic {
    QPointF p0, c1, c2, p1;
};
Cubic forkCubic(const QPointF& from, const QPointF& to);
Cubic cubicHead(const Cubic& cubic, double t);
// The parameter at which `fraction` of the cubic's length lies behind.
double cubicParameterAtLength(const Cubic& cubic, double fraction);

bool forkInSlice(const GhostFork& fork, double x0, double sliceW);

// ---- Nodes and labels ---------------------------------------------------

struct MapNodeStyle {
    double halo = 9; // radius of the halo
    double disc = 2.8;
};
// The newest node is larger (12 and 3.6).
MapNodeStyle mapNodeStyle(bool newest);
bool nodeInSlice(const QPointF& node, double x0, double sliceW);

// The dark plate under a visible label (not loop labels): starts 2 pt before
// the text, radius 4.
QRectF labelPlateRect(const MapLabel& label);
bool labelInSlice(const MapLabel& label, double x0, double sliceW);

// The colour of a label: option labels in their slot's move colour (full when
// armed, else 0.72), the newest path label white 0.95, other path labels
// white 0.7, ghosts lavender 0.68, the loop title aqua and its numbers aqua 0.6.
MapInk labelInk(const MapLayout& layout, const MapLabel& label);

// The note of a map projected from the plan, and where it ends (bottom right).
QString syntheticNote();
QPointF syntheticNoteCorner(double width, double height);

} // namespace songmap
