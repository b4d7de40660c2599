/*
 * Turns drag and hover state into a loop span, a cursor, and positions for the boxes that float
 * over the map; each function works from its arguments alone and keeps nothing between calls. Both
 * pill placers try a short list of preferred spots first, then fall back on the grid search in
 * nearestFreePlace, and if that finds nothing they still return a rectangle, which may then cover
 * something. The card and hint centres subtract the scroll and so are view coordinates, while the
 * pill rectangles stay in map coordinates.
 */
#include "songmap/model/MapGestureRules.h"

#include "songmap/model/MapGeometry.h"

#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace songmap {

// Rounds outwards to whole bars, then cuts to 16 from the end away from the anchor. Dragging from
// 30.5 back to 2.2 gives lo 2 and hi 31; 29 bars become 16, and the start is 31 - 16 = 15, so the
// anchor's bar stays in the loop.
MapLoopRequest mapLoopSpan(double a, double b, qint64 songBars) {
    if (!std::isfinite(a)) {
        a = 0;
    }
    // Needs a to be finite already: a lost end collapses onto the anchor and asks for the anchor's
    // bar alone.
    if (!std::isfinite(b)) {
        b = a;
    }
    qint64 hi = static_cast<qint64>(std::ceil(std::max(a, b)));
    const qint64 lo = static_cast<qint64>(std::floor(std::min(a, b)));
    // Two equal whole positions, such as 5.0 and 5.0, round to the same bar; the loop must still
    // hold one.
    if (hi <= lo) {
        hi = lo + 1;
    }
    const qint64 bars = std::min<qint64>(hi - lo, 16);
    qint64 start = b < a ? hi - bars : lo;
    // The inner max keeps the upper limit from dropping below 0, which std::clamp does not allow.
    start = std::clamp<qint64>(start, 0, std::max<qint64>(songBars - bars, 0));
    return {start, bars};
}

MapCursor mapCursorFor(const std::optional<MapHover>& hover, bool canSeek, bool canReview,
                       qsizetype stepCount) {
    if (!hover) {
        return MapCursor::arrow;
    }
    switch (hover->kind) {
    case MapHover::Kind::bar:
        return MapCursor::crosshair;
    case MapHover::Kind::playhead:
        return MapCursor::resizeLeftRight;
    case MapHover::Kind::ghost:
    case MapHover::Kind::header:
        return MapCursor::pointingHand;
    case MapHover::Kind::node:
        return canSeek && (canReview || hover->index < stepCount - 1) ? MapCursor::pointingHand
                                                                      : MapCursor::arrow;
    }
    return MapCursor::arrow;
}

double mapCardCentreX(qint64 bar, double fullWidth, qint64 songBars, double scroll,
                      double viewWidth) {
    const double x = mapContentX(static_cast<double>(bar), fullWidth, songBars) - scroll;
    // The right limit is applied last, so it wins in a view under 440 wide: at 400 the centre is
    // 180. The limits cross there, which rules out std::clamp.
    return std::min(std::max(x, 220.0), viewWidth - 220.0);
}

double mapHintCentreX(double bar, double textWidth, double fullWidth, qint64 songBars,
                      double scroll, double viewWidth) {
    // Half the pill's width, with 20 of padding at each end: a text 100 wide gives 102 / 2 + 20 =
    // 71, so the centre stays at least 79 from either side of the view.
    const double half = (std::ceil(textWidth) + 2) / 2 + 20;
    const double x = mapContentX(bar, fullWidth, songBars) - scroll;
    return std::min(std::max(x, half + 8), viewWidth - half - 8);
}

namespace {

// The place of a box `size` big within `area`, on a grid of 8 pt across and
// 4 pt down from its top left, nearest `target` (by the box's centre) where
// `free` holds; rows are tried nearest first and stop once no nearer place
// can come.
std::optional<QRectF> nearestFreePlace(const QRectF& area, const QSizeF& size,
                                       const QPointF& target,
                                       const std::function<bool(const QRectF&)>& free) {
    std::vector<double> rows;
    for (double y = area.top(); y + size.height() <= area.bottom(); y += 4) {
        rows.push_back(y);
    }
    // The top edge at which a box would have its centre level with the target; rows are ranked by
    // their distance from it.
    const double middle = target.y() - size.height() / 2;
    std::stable_sort(rows.begin(), rows.end(), [&](double a, double b) {
        return std::abs(a - middle) < std::abs(b - middle);
    });
    std::optional<QRectF> nearest;
    double best = 0;
    for (const double y : rows) {
        // A row's vertical distance is the least any box in it can have. As rows come in growing
        // distance, none after this one can beat the best.
        if (nearest && std::abs(y - middle) >= best) {
            break;
        }
        for (double x = area.left(); x + size.width() <= area.right(); x += 8) {
            const QRectF rect(QPointF(x, y), size);
            const double d = QLineF(rect.center(), target).length();
            // The distance is compared first because free may walk every label; the strict
            // comparison lets the first of two equally near places stand.
            if ((!nearest || d < best) && free(rect)) {
                nearest = rect;
                best = d;
            }
        }
    }
    return nearest;
}

} // namespace

bool mapPillIsFree(const MapLayout& layout, const QRectF& rect, const QList<QRectF>& shown) {
    const QRectF grown = rect.adjusted(-3, -2, 3, 2);
    return std::none_of(layout.labels.cbegin(), layout.labels.cend(),
                        [&](const MapLabel& label) {
                            return label.visible && grown.intersects(label.rect);
                        }) &&
           std::none_of(shown.cbegin(), shown.cend(),
                        [&](const QRectF& pill) { return grown.intersects(pill); });
}

QRectF placeMapInfoPill(const MapLayout& layout, const QPointF& anchor, double preferredCentre,
                        double width, double scroll, double viewWidth, const QList<QRectF>& shown) {
    constexpr double height = 20;
    const double left = scroll + 4;
    // The largest left edge a pill may have. The max keeps the clamp's limits in order when the
    // pill is wider than the view, which then pins it to the left.
    const double right = std::max(left, scroll + viewWidth - 4 - width);
    const auto within = [&](double x) { return std::clamp(x, left, right); };
    const double bottom = layout.size.height() - 18;
    const QRectF top(within(preferredCentre - width / 2), 34, width, height);
    if (mapPillIsFree(layout, top, shown)) {
        return top;
    }
    // Centred on the anchor where the view lets it start there; near the
    // left edge, on the leftmost place, so a sideways try really moves it.
    const double c = std::max(anchor.x(), left + width / 2);
    const std::array<double, 5> offsets{0, width / 3, -width / 3, 2 * width / 3, -2 * width / 3};
    // Nearest row first, and in each row the centre before the sides: a pill 90 wide tries shifts
    // of 0, 30, -30, 60 and -60. The clamp can make several of these the same place.
    for (const double y : {anchor.y() + 20, anchor.y() + 36}) {
        for (const double offset : offsets) {
            const QRectF rect(within(c + offset - width / 2), y, width, height);
            if (y + height <= bottom && mapPillIsFree(layout, rect, shown)) {
                return rect;
            }
        }
    }
    const QRectF above(within(c - width / 2), anchor.y() - 40, width, height);
    if (above.y() >= 28 && mapPillIsFree(layout, above, shown)) {
        return above;
    }
    // A crowded map: the free place in view nearest the anchor, off its node.
    const QRectF node(anchor - QPointF(10, 10), QSizeF(20, 20));
    const std::optional<QRectF> nearest =
        nearestFreePlace(QRectF(left, 28, right + width - left, bottom - 28), QSizeF(width, height),
                         anchor, [&](const QRectF& rect) {
                             return !rect.intersects(node) && mapPillIsFree(layout, rect, shown);
                         });
    if (nearest) {
        return *nearest;
    }
    if (anchor.y() + 40 <= bottom) {
        return {within(c - width / 2), anchor.y() + 20, width, height};
    }
    return top;
}

QList<QRectF> placeRevealedPills(const MapLayout& layout, const QList<QRectF>& pills,
                                 const QList<qsizetype>& own, const QRectF& view) {
    constexpr double nodeReach = 12; // a node answers the pointer this near
    QList<QRectF> placed;
    const double top = 28;
    const double bottom = layout.size.height() - 18;
    for (qsizetype k = 0; k < pills.size(); ++k) {
        // A list shorter than the pills reads as -1, which matches no label, so every visible
        // label then counts as an obstacle.
        const qsizetype self = own.value(k, -1);
        const auto free = [&](const QRectF& rect) {
            const QRectF grown = rect.adjusted(-2, -1, 2, 1);
            for (qsizetype i = 0; i < layout.labels.size(); ++i) {
                const MapLabel& label = layout.labels.at(i);
                // The pill starts out on its own label's box, so that label must not block it.
                if (i != self && label.visible && grown.intersects(label.rect)) {
                    return false;
                }
            }
            // A pill answers the pointer where it lies: over a node it would
            // take the node's hover.
            for (const QPointF& node : layout.nodes) {
                if (grown.intersects(QRectF(node - QPointF(nodeReach, nodeReach),
                                            QSizeF(2 * nodeReach, 2 * nodeReach)))) {
                    return false;
                }
            }
            return std::none_of(placed.cbegin(), placed.cend(),
                                [&](const QRectF& other) { return grown.intersects(other); });
        };
        const QRectF at = pills.at(k);
        std::optional<QRectF> chosen;
        if (free(at)) {
            chosen = at;
        }
        const double row = at.height() + 2;
        // Down is tried before up at each distance: a pill 12 high moves by 14, -14, 28, -28, 42
        // and -42. Once a place is chosen the remaining turns change nothing.
        for (const double rows : {1.0, -1.0, 2.0, -2.0, 3.0, -3.0}) {
            const QRectF moved = at.translated(0, rows * row);
            if (!chosen && moved.top() >= top && moved.bottom() <= bottom && free(moved)) {
                chosen = moved;
            }
        }
        if (!chosen) {
            // No row free above or below: the nearest free place in view
            // within three widths aside.
            const double from = std::max(view.left() + 4, at.left() - 3 * at.width());
            const double to = std::min(view.right() - 4, at.right() + 3 * at.width());
            chosen = nearestFreePlace(QRectF(from, top, to - from, bottom - top), at.size(),
                                      at.center(), free);
        }
        // One result per pill, in the same order, even when no free place was found. Each joins
        // the obstacles of the pills after it, so earlier pills have first choice.
        placed.append(chosen.value_or(at));
    }
    return placed;
}

double mapInfoPillWidth(double textWidth) {
    return std::ceil(textWidth) + 2 + 15;
}

} // namespace songmap
