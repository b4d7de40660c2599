/*
 * Computes beats, bar countdown and lane phase from stored anchors plus a capped run-on. The
 * beats-to-next-bar anchor, when set, takes precedence over the position derived from beats, and
 * it runs from its own time.
 */
#include "engine/model/LiveClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Position within the bar, 0 <= p < 4 for a finite b.
double withinBar(double b) {
    return b - 4.0 * std::floor(b / 4.0);
}

} // namespace

double LiveClock::extrapolated(double t, double s) const {
    const double d = t - s;
    // A negative or undefined difference counts as 0.
    const double c = d >= 0 ? std::min(d, 1.0) : 0.0;
    // At 90 bpm, half a second gives 0.75 beats, and any gap of a second or more gives 1.5.
    return bpm * c / 60.0;
}

double LiveClock::beats(double t) const {
    return running ? anchorBeats + extrapolated(t, anchorTime) : anchorBeats;
}

double LiveClock::beatsToNextBar(double t) const {
    if (!btnbAnchor) {
        return 4.0 - withinBar(beats(t));
    }
    if (!running) {
        return *btnbAnchor;
    }
    double v = *btnbAnchor - extrapolated(t, btnbTime);
    if (!std::isfinite(v)) {
        return v;
    }
    // A value of -1.5 becomes 2.5. Exact multiples such as 0 or -4 land on 0, and the second step
    // makes them a full bar of 4.
    if (v <= 0) {
        // Wrap into the next bar; one step instead of a loop.
        v += 4.0 * std::ceil(-v / 4.0);
        if (v <= 0) {
            v += 4.0;
        }
    }
    return v;
}

LiveClock::Countdown LiveClock::barCountdown(double t) const {
    if (!btnbAnchor) {
        const double p = withinBar(beats(t));
        return {p / 4.0, 4.0 - p};
    }
    if (!running) {
        return {1.0 - *btnbAnchor / 4.0, *btnbAnchor};
    }
    double left = *btnbAnchor - extrapolated(t, btnbTime);
    // The negated comparison also catches NaN. Unlike beatsToNextBar, the countdown stays at 0
    // instead of wrapping.
    if (!(left >= 0)) {
        left = 0;
    }
    double progress = 1.0 - left / 4.0;
    if (!(progress >= 0)) {
        progress = 0;
    }
    return {std::min(progress, 1.0), left};
}

double LiveClock::phase(const QString& lane, double t) const {
    const auto it = lanePhase.constFind(lane);
    if (it == lanePhase.cend()) {
        return 0;
    }
    // The floor of 1 beat avoids dividing by zero for a lane of 0 bars. With 2 bars, phase 0.75
    // and 4 beats gone, q is 1.25 and the result 0.25.
    const double q = it->phase + (beats(t) - it->beats) / std::max(it->bars * 4.0, 1.0);
    return q - std::floor(q);
}

} // namespace engine
