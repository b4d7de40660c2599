/*
 * Decides what a point on the map is over by running tests in a fixed order and returning at the
 * first that answers. Small targets drawn over others are asked before the wide bands, so moving a
 * test changes which one wins where they overlap. All positions are in the layout's full
 * coordinates, so a caller with a scrolled view must add its offset first.
 */
#include "songmap/model/MapHitTest.h"

#include "songmap/model/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace songmap {

std::optional<MapHover> mapHitTest(const engine::SongMapModel& model, const MapLayout& layout,
                                   const QPointF& point, std::optional<double> playheadX,
                                   std::optional<qsizetype> revealedStep,
                                   const QList<ShownPill>& pills) {
    const double x = point.x();
    const double y = point.y();

    // 0. The pills over the map, the topmost first: each answers where it is drawn.
    for (auto it = pills.crbegin(); it != pills.crend(); ++it) {
        // The index is checked before it is used, so a pill left at the default -1 or pointing
        // past the labels is passed over.
        if (it->label >= 0 && it->label < layout.labels.size() &&
            layout.labels.at(it->label).kind == MapLabel::Kind::ghost && it->rect.contains(point)) {
            return MapHover::ghost(it->label);
        }
    }
    const auto shownByPill = [&](qsizetype j) {
        return std::any_of(pills.cbegin(), pills.cend(),
                           [j](const ShownPill& pill) { return pill.label == j; });
    };

    // 1. The playhead's grip band above the map.
    if (playheadX && std::abs(x - *playheadX) <= 7 && y >= 20 && y <= 36) {
        return MapHover::playhead();
    }

    // 2. The nearest node within 12 pt; the lower index on equal distances.
    std::optional<qsizetype> nearest;
    double best = 12;
    for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
        const double d = std::hypot(x - layout.nodes[i].x(), y - layout.nodes[i].y());
        // The first half lets in a node exactly 12 away; the second demands a strictly smaller
        // distance from later ones.
        if (d <= best && (!nearest || d < best)) {
            nearest = i;
            best = d;
        }
    }
    if (nearest) {
        return MapHover::node(*nearest);
    }

    // 3. Ghost labels: visible ones, and the hidden ones of the revealed step.
    std::optional<qsizetype> ghost;
    double ghostDistance = 0;
    for (qsizetype j = 0; j < layout.labels.size(); ++j) {
        const MapLabel& label = layout.labels[j];
        if (label.kind != MapLabel::Kind::ghost) {
            continue;
        }
        // A hidden label answers on its own box only for the revealed step, and only if no pill
        // already shows it elsewhere.
        if (!label.visible && (!(revealedStep && label.owner == *revealedStep) || shownByPill(j))) {
            continue;
        }
        const QRectF area = label.rect.adjusted(-2, -4, 2, 4);
        if (x < area.left() || x >= area.right() || y < area.top() || y >= area.bottom()) {
            continue;
        }
        // The grown boxes of stacked labels can overlap, so the one whose centre is nearest in
        // height wins.
        const double d = std::abs(label.rect.center().y() - y);
        if (!ghost || d < ghostDistance) {
            ghost = j;
            ghostDistance = d;
        }
    }
    if (ghost) {
        return MapHover::ghost(*ghost);
    }

    // 4. The playhead line.
    if (playheadX && std::abs(x - *playheadX) <= 5 && y >= 20) {
        return MapHover::playhead();
    }

    // 5. The header band and the bars.
    const auto bars = static_cast<double>(model.songBars);
    // Turns x back into a fractional bar: on a map 1088 wide with 100 bars, x 544 gives (544 - 44)
    // / 1000 * 100 = 50.
    const double b = (x - kMapMargin) / mapUsableWidth(layout.size.width()) * bars;
    // Written as a negation so that a NaN is refused too. A song of 0 bars also ends here, which
    // keeps the limits of the last clamp in order.
    if (!(b >= 0 && b < bars)) {
        return std::nullopt;
    }
    if (y < 28) {
        std::optional<qsizetype> section;
        // The last section starting at or before the bar wins, which relies on the plan being in
        // ascending order.
        for (qsizetype i = 0; i < model.plan.size(); ++i) {
            if (static_cast<double>(model.plan[i].start) <= b) {
                section = i;
            }
        }
        if (!section) {
            return std::nullopt;
        }
        return MapHover::header(*section);
    }
    const auto whole = static_cast<qint64>(std::floor(b));
    return MapHover::bar(std::clamp<qint64>(whole, 0, model.songBars - 1));
}

} // namespace songmap
