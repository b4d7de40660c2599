/*
 * Turns a song model and a size into a finished map layout in one pass, where the order of the
 * steps decides which labels get space. Node squares are claimed first; then the labels of
 * options, loop, path and ghosts go through one shared MapLabelPlacer, so later labels have to
 * find room around earlier ones. The path is sorted by bar before anything else, because the head,
 * the ghost anchors and the node order rely on it. Fan slots and forks refer to labels by index,
 * which stays valid because the placer's list is handed over whole at the end.
 */
#include "songmap/model/MapLayout.h"

#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapLabels.h"
#include "songmap/model/MapTextMetrics.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace songmap {

namespace {

// Rows are reordered by height, so each one carries the index that leads back to its option and
// that option's measured width.
struct FanRow {
    qsizetype option = 0; // index into the model's options
    double y = 0;
};

// Spreads the fan rows at least `gap` apart, then keeps them between 36 and
// the bottom limit.
void spreadFanRows(std::vector<FanRow>& rows, double height) {
    if (rows.empty()) {
        return;
    }
    // Rows must arrive sorted by y, top first: the passes below compare neighbours and treat the
    // first and last rows as the extremes.
    const double bottom = height - 24;
    const auto n = static_cast<double>(rows.size());
    if (rows.size() >= 2) {
        // The gap shrinks as rows are added, within 12 to 15. At height 200 the bottom is 176, so
        // 11 rows get 140 / 10 = 14. The size check above keeps n - 1 from being zero.
        const double gap = std::clamp((bottom - 36) / (n - 1), 12.0, 15.0);
        for (std::size_t j = 1; j < rows.size(); ++j) {
            if (rows[j].y - rows[j - 1].y < gap) {
                rows[j].y = rows[j - 1].y + gap;
            }
        }
    }
    // Pushing rows apart only moves them down, so an overrun is taken back by lifting the whole
    // fan, which keeps its gaps.
    const double excess = rows.back().y - bottom;
    if (excess > 0) {
        for (FanRow& row : rows) {
            row.y -= excess;
        }
    }
    // The lift can carry the top row above 36. Moving back down is capped at the bottom, so an
    // overfull fan bunches up there: at height 100, five rows starting at 50 become 28 to 76 after
    // the lift, then 36, 48, 60, 72 and 76.
    if (rows.front().y < 36) {
        const double d = 36 - rows.front().y;
        for (FanRow& row : rows) {
            row.y = std::min(row.y + d, bottom);
        }
    }
}

// The anchor step of a ghost: the first step on its bar, else the last step
// before it; none when the ghost lies before the first step.
std::optional<qsizetype> ghostAnchor(const QList<engine::PathStep>& steps, qint64 bar) {
    // The binary search needs steps sorted by bar. With steps on bars 0, 4, 4, 8, a ghost on bar 4
    // gets index 1, one on bar 6 gets index 2, and one before bar 0 gets none. An empty path also
    // gives none.
    const auto first = std::lower_bound(
        steps.cbegin(), steps.cend(), bar,
        [](const engine::PathStep& step, qint64 value) { return step.bar < value; });
    if (first != steps.cend() && first->bar == bar) {
        return first - steps.cbegin();
    }
    if (first == steps.cbegin()) {
        return std::nullopt;
    }
    return (first - steps.cbegin()) - 1;
}

} // namespace

// QPointF's own == is fuzzy, so structs holding points spell out their comparison through this
// helper instead of defaulting it.
bool samePoint(const QPointF& a, const QPointF& b) {
    return a.x() == b.x() && a.y() == b.y();
}

bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool MapLabel::operator==(const MapLabel& o) const {
    return kind == o.kind && text == o.text && full == o.full && raw == o.raw &&
           sameRect(rect, o.rect) && samePoint(at, o.at) && fontSize == o.fontSize &&
           bold == o.bold && tracking == o.tracking && visible == o.visible && owner == o.owner;
}

bool GhostFork::operator==(const GhostFork& o) const {
    return samePoint(from, o.from) && samePoint(to, o.to) && label == o.label && owner == o.owner;
}

// The four-iterator std::equal also compares lengths, so node lists of different sizes are unequal
// rather than read past the end.
bool MapLayout::operator==(const MapLayout& o) const {
    return size.width() == o.size.width() && size.height() == o.size.height() && steps == o.steps &&
           std::equal(nodes.cbegin(), nodes.cend(), o.nodes.cbegin(), o.nodes.cend(), samePoint) &&
           forks == o.forks && fan == o.fan && samePoint(head, o.head) && fanX == o.fanX &&
           labels == o.labels && hidden == o.hidden && overlaps == o.overlaps;
}

MapLayout buildMapLayout(const engine::SongMapModel& model, double width, double height) {
    return buildMapLayout(model, width, height, MapTextMetrics::bundled());
}

MapLayout buildMapLayout(const engine::SongMapModel& model, double width, double height,
                         const MapTextMetrics& metrics) {
    const double W = mapLength(width);
    const double H = mapLength(height);
    const qint64 bars = model.songBars;
    MapLayout layout;
    layout.size = QSizeF(W, H);

    // 1-2. The path, sorted by bar (equal bars keep their order), and its nodes.
    layout.steps = model.path;
    std::stable_sort(
        layout.steps.begin(), layout.steps.end(),
        [](const engine::PathStep& a, const engine::PathStep& b) { return a.bar < b.bar; });
    layout.nodes.reserve(layout.steps.size());
    for (const engine::PathStep& step : layout.steps) {
        layout.nodes.append(
            QPointF(mapXOf(static_cast<double>(step.bar), W, bars), mapYOf(step.energy, H)));
    }
    const qsizetype count = layout.nodes.size();

    // 3. The node squares are occupied before any label is placed.
    MapLabelPlacer placer(W, H, metrics);
    for (qsizetype i = 0; i < count; ++i) {
        // The newest node gets a larger square, 16 instead of 13, and so keeps labels farther
        // away.
        const double side = i == count - 1 ? 16.0 : 13.0;
        const QPointF c = layout.nodes[i];
        placer.occupy(QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
    }

    // 4. The head: the newest node, or the song's start at a low energy.
    const double headBar = count > 0 ? static_cast<double>(layout.steps.last().bar) + 2 : 2.0;
    // On an empty path the head sits at bar 0 while headBar is 2, so the fan still has a direction
    // to run in.
    layout.head = count > 0 ? layout.nodes.last() : QPointF(mapXOf(0, W, bars), mapYOf(0.12, H));

    // 5. Option label widths; the widest counts, at least 60.
    const auto isArmed = [&model](const engine::KeyOption& option) {
        return model.armed.has_value() && *model.armed == option.id;
    };
    // Widths are stored in the order of the model's options, not of the sorted rows; placement
    // looks them up through row.option.
    std::vector<double> widths;
    widths.reserve(static_cast<std::size_t>(model.options.size()));
    double widest = 60;
    for (const engine::KeyOption& option : model.options) {
        widths.push_back(
            mapLabelWidth(metrics, optionLabelText(option), optionLabelStyle(isArmed(option))));
        widest = std::max(widest, widths.back());
    }

    // 6. Where the fan ends.
    layout.fanX =
        std::min(std::max(mapXOf(headBar, W, bars), layout.head.x() + 110), W - 12 - 7 - widest);

    // 7. Fan rows, by energy, spread and kept inside; their labels claim space first.
    std::vector<FanRow> rows;
    rows.reserve(widths.size());
    for (qsizetype i = 0; i < model.options.size(); ++i) {
        rows.push_back({i, mapYOf(model.options[i].energy, H)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FanRow& a, const FanRow& b) { return a.y < b.y; });
    // Spreading has to finish before any option label is placed, since the label and its slot both
    // take the final row.y.
    spreadFanRows(rows, H);
    for (const FanRow& row : rows) {
        const engine::KeyOption& option = model.options[row.option];
        const bool armed = isArmed(option);
        const qsizetype label = placer.placeOption(
            option, armed, widths[static_cast<std::size_t>(row.option)], layout.fanX, row.y);
        layout.fan.append(FanSlot{option.id, row.y, option.hue, armed, label});
    }

    // 8. The loop's title and bar numbers.
    if (model.loop) {
        placer.placeLoop(*model.loop, bars);
    }

    // 9. Path labels, newest first.
    for (qsizetype i = count - 1; i >= 0; --i) {
        placer.placePath(layout.steps[i], i, count, layout.nodes[i]);
    }

    // 10. Ghost forks, latest ghost first, each hanging from its anchor step.
    if (count > 0) {
        std::vector<qsizetype> order(static_cast<std::size_t>(model.ghosts.size()));
        // Indices are sorted instead of the ghosts, as the model is const. Ghosts on equal bars
        // keep the model's order.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&model](qsizetype a, qsizetype b) {
            return model.ghosts[a].bar > model.ghosts[b].bar;
        });
        for (const qsizetype g : order) {
            const engine::Ghost& ghost = model.ghosts[g];
            const std::optional<qsizetype> anchor = ghostAnchor(layout.steps, ghost.bar);
            if (!anchor) {
                continue;
            }
            const qsizetype k = *anchor;
            const QPointF node = layout.nodes[k];
            // The first step has no predecessor, so its fork starts at a made-up point 46 to the
            // left, level with the node.
            const QPointF from = k >= 1 ? layout.nodes[k - 1] : QPointF(node.x() - 46, node.y());
            // A fork runs at least 30 to the right even when two steps are close: from 100 to a
            // node at 110, it ends at 130.
            const double forkX = std::max(node.x(), from.x() + 30);
            for (qsizetype m = 0; m < ghost.labels.size(); ++m) {
                const MapLabelPlacer::Placed placed =
                    placer.placeGhost(ghost.labels[m], m, k, node, forkX);
                layout.forks.append(GhostFork{from, QPointF(forkX, placed.y), placed.index, k});
            }
        }
    }

    // 11-12.
    layout.hidden = placer.hidden();
    layout.labels = placer.takeLabels();
    // Overlaps are counted on the layout's own list, because takeLabels() has already moved the
    // labels out of the placer.
    layout.overlaps = countLabelOverlaps(layout.labels);
    return layout;
}

} // namespace songmap
