/*
 * Decides, for each new lane list, whether the user's value or the engine's is shown. Fader, mute
 * and solo overrides are written into the lanes until they settle or expire. Take toggles are only
 * filtered, and the lanes keep the engine's state.
 */
#include "lanes/model/MixReconcile.h"

#include <algorithm>
#include <cmath>

namespace lanes {

using engine::LaneModel;

// 120 bpm gives 7 s, and 30 bpm or less gives 25 s. A tempo that is not finite counts as 30.
double pendingToggleHold(double bpm) {
    const double tempo = std::isfinite(bpm) ? std::max(bpm, 30.0) : 30.0;
    return 3 * 240 / tempo + 1;
}

namespace {

// One toggle field: settled when there is none, when the lane shows it, or
// when its window passed; otherwise the lane shows the user's value.
void reconcileToggle(std::optional<bool>& wanted, bool& shown, double age) {
    if (!wanted) {
        return;
    }
    if (shown == *wanted || age > toggleHoldAtMost) {
        wanted.reset();
    } else {
        shown = *wanted;
    }
}

} // namespace

void reconcileOverrides(QList<LaneModel>& lanes, MixOverrides& overrides,
                        const QHash<QString, double>& gainPending, double now) {
    for (LaneModel& lane : lanes) {
        const auto it = overrides.find(lane.role);
        if (it == overrides.end()) {
            continue;
        }
        MixOverride& o = *it;
        if (o.gain) {
            const double age = now - o.gainAt;
            // A young or unsent value is kept even when the engine already matches it, so older
            // snapshots cannot pull the fader back mid-drag. After that, dropping the override
            // leaves the engine's value in the lane.
            if (age < gainHoldAlways || gainPending.contains(lane.role)) {
                lane.gainDb = *o.gain;
            } else if (std::fabs(lane.gainDb - *o.gain) < gainSettledDb || age > gainHoldAtMost) {
                o.gain.reset();
            } else {
                lane.gainDb = *o.gain;
            }
        }
        const double toggleAge = now - o.toggledAt;
        reconcileToggle(o.mute, lane.mute, toggleAge);
        reconcileToggle(o.solo, lane.solo, toggleAge);
        if (!o.holdsAnything()) {
            // Safe inside the loop, which walks the lanes and not the overrides. The iterator is
            // not used again.
            overrides.erase(it);
        }
    }
}

PendingToggles stillPending(const QList<LaneModel>& lanes, const PendingToggles& pending,
                            double bpm, double now) {
    const double hold = pendingToggleHold(bpm);
    PendingToggles out;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const auto lane = std::find_if(lanes.cbegin(), lanes.cend(),
                                       [&](const LaneModel& l) { return l.role == it.key(); });
        if (lane == lanes.cend() || lane->active == it->want || now - it->at > hold) {
            continue;
        }
        out.insert(it.key(), *it);
    }
    return out;
}

} // namespace lanes
