/*
 * Estimates the level, the beats covered by the peaks and the start of a take between snapshots,
 * from the times stored with them.
 */
#include "lanes/model/LiveRec.h"

#include <algorithm>
#include <cmath>

namespace lanes {

namespace {
constexpr double levelDecay = 4;      // per second, exponential
constexpr double holdFall = 0.6;      // per second
constexpr double driftAllowed = 0.05; // beats
} // namespace

// Computed from the stored values without changing them, so drawing more often does not speed up
// the fall.
LiveRec::Level LiveRec::levelAt(double t) const {
    const double dt = std::max(t - levelT, 0.0);
    return {level * std::exp(-levelDecay * dt), std::max(hold - holdFall * dt, 0.0)};
}

void LiveRec::updatePeaks(const QList<double>& next, std::optional<double> peaksPerBar,
                          double now) {
    const bool sameCount = next.size() == peaks.size();
    if (sameCount && (next.isEmpty() || next.last() == peaks.last())) {
        return;
    }
    peaks = next;
    if (peaksPerBar && *peaksPerBar > 0) {
        // 32 peaks at 16 per bar cover 8 beats. Without a rate, the time recorded so far at the
        // current tempo stands in.
        peaksSpanBeats = static_cast<double>(peaks.size()) / *peaksPerBar * 4;
    } else if (startedAt) {
        const double end = std::min(stoppedAt.value_or(now), now);
        const double span = bpm * (end - *startedAt) / 60;
        peaksSpanBeats = span >= 0 ? span : 0; // also 0 for a span that is no number
    } else {
        peaksSpanBeats = 0;
    }
}

// At 120 bpm, an engine one beat ahead moves the start back 0.25 s, which leaves half a beat for
// later calls.
void LiveRec::alignStart(double elapsedBeats, double now) {
    if (!startedAt || stoppedAt) {
        return;
    }
    const double local = std::max((now - *startedAt) * bpm / 60, 0.0);
    const double drift = elapsedBeats - local;
    if (std::fabs(drift) > driftAllowed) {
        *startedAt -= 0.5 * drift * 60 / std::max(bpm, 1.0);
    }
}

} // namespace lanes
