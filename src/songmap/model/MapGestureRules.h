#pragma once

// The rules of the song map's one drag gesture and of what floats over the
// map: the loop span a ⇧-drag asks for, the cursor of a hover, where the
// branch card and the hint pill sit, and where a hovered step's or ghost
// take's info pill goes so that it covers no visible label.

#include "songmap/model/MapHitTest.h"
#include "songmap/model/MapLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace songmap {

// The whole-bar loop a drag from anchor bar `a` to bar `b` asks for: 1 to 16
// bars, dragging left keeps the anchor's end, never past the song's end.
struct MapLoopRequest {
    qint64 start = 0;
    qint64 bars = 1;
    bool operator==(const MapLoopRequest&) const = default;
};
MapLoopRequest mapLoopSpan(double a, double b, qint64 songBars);

// The cursors the map shows.
enum class MapCursor { arrow, pointingHand, crosshair, resizeLeftRight, resizeUpDown, closedHand };

// The cursor over a hover. A node points only where a click does something:
// with map jumps and (listening back, or a step before the last).
MapCursor mapCursorFor(const std::optional<MapHover>& hover, bool canSeek, bool canReview,
                       qsizetype stepCount);

// Centre x (view coordinates) of the branch card for a confirm at `bar`.
double mapCardCentreX(qint64 bar, double fullWidth, qint64 songBars, double scroll,
                      double viewWidth);
// Centre x of the hint pill at `bar`, its text `textWidth` wide.
double mapHintCentreX(double bar, double textWidth, double fullWidth, qint64 songBars,
                      double scroll, double viewWidth);

// Whether a pill at `rect` (grown 3 pt left and right, 2 up and down) meets
// no visible label of the layout, and none of the caption pills the hover
// shows besides (`shown`, the hidden options of a step it reveals).
bool mapPillIsFree(const MapLayout& layout, const QRectF& rect, const QList<QRectF>& shown = {});

// The info pill's rectangle (map coordinates, 20 high, `width` wide) for an
// anchor and a preferred centre x: the top row, then under the anchor (two
// rows, five offsets each), then above it, then the free place in the view
// (`scroll` to `scroll + viewWidth`) nearest the anchor and off its node, then
// under it anyway or the top row. What else the overlay shows (`shown`: the
// caption pills of the hover, the frontier flag) counts as labels.
QRectF placeMapInfoPill(const MapLayout& layout, const QPointF& anchor, double preferredCentre,
                        double width, double scroll, double viewWidth,
                        const QList<QRectF>& shown = {});

// Where the caption pills a hover reveals (`pills`, at their labels' places;
// `own[k]` the index of pill k's own label in the layout, -1 for none) are
// drawn: at their places where they meet no visible label of the layout, no
// node (within the 12 pt a node answers the pointer) and no pill placed
// before them, else the nearest free row, a pill's height and
// 2 pt up or down at a time (within y 28 and the layout's height − 18), else
// the free place nearest theirs within three widths aside and in `view` (the
// map's visible part, map coordinates), else where they were.
QList<QRectF> placeRevealedPills(const MapLayout& layout, const QList<QRectF>& pills,
                                 const QList<qsizetype>& own, const QRectF& view);

// The width an info pill's text `textWidth` wide needs: ceil(tw) + 2 + 15.
double mapInfoPillWidth(double textWidth);

} // namespace songmap
