/*
 * Supplies the wording of the map's hint pills and works out which song length a clicked bar
 * stands for, snapping to section boundaries where it can.
 */
#include "songmap/model/MapHints.h"

#include "engine/model/KeyNames.h"

#include <algorithm>
#include <set>

namespace songmap {

namespace {
constexpr qint64 shortestSong = 16;
constexpr qint64 longestSong = 256;
} // namespace

QString notThereYetText() {
    return engine::platformKeys(
        QStringLiteral("the song hasn’t got there yet · ⌥-click to set the length"));
}

QString lengthSetText(qint64 bars) {
    return QStringLiteral("length set to %1 bars · rounded to the section boundary at bar %1")
        .arg(bars);
}

QString dragHintText() {
    return engine::platformKeys(
        QStringLiteral("⌘-drag to shape the energy · ⇧-drag to set a loop"));
}

// With boundaries at 16, 24 and 32, a limit of 20 and bar 29, the target is 30: 16 fails keeps, 24
// is 6 away and 32 is 2 away, so the answer is 32.
std::optional<qint64> lengthFromMap(const QList<engine::PlanSection>& plan, qint64 songBars,
                                    qint64 limit, qint64 bar) {
    // Ascending, each once: of two equally near candidates the shorter wins.
    std::set<qint64> candidates{songBars};
    for (const engine::PlanSection& section : plan) {
        candidates.insert(section.start);
        candidates.insert(section.start + section.bars);
    }
    const auto keeps = [limit](qint64 length) { return length > limit + 1; };
    const qint64 target = bar + 1;
    std::optional<qint64> best;
    for (const qint64 c : candidates) {
        if (c < shortestSong || c > longestSong || !keeps(c)) {
            continue;
        }
        if (!best || std::abs(c - target) < std::abs(*best - target)) {
            best = c;
        }
    }
    // Reached without a candidate, the clamped target has not been through keeps yet. With a limit
    // of 255 even 256 is too short, hence the second check.
    const qint64 length = best.value_or(std::clamp(target, shortestSong, longestSong));
    if (!keeps(length)) {
        return std::nullopt;
    }
    return length;
}

} // namespace songmap
