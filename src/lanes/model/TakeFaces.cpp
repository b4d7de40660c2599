/*
 * Works out, from the clock and the press times it is handed, the values one frame draws; nothing
 * is kept between calls.
 */
#include "lanes/model/TakeFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanes {

ToggleFace toggleFace(bool pending, bool running, double beats) {
    ToggleFace face;
    double beat = 0;
    if (running && std::isfinite(beats)) {
        beat = std::fmod(beats, 4.0);
        // std::fmod keeps the sign, so a count before zero is moved into the bar: -1 becomes 3.
        if (beat < 0) {
            beat += 4;
        }
    }
    face.beat = beat;
    // The 1e-6 absorbs rounding: beat 0.9999999 shows 3, not 4. Just below 4 the ceiling gives 0,
    // hence the clamp.
    face.left = std::clamp(static_cast<int>(std::ceil(4 - beat - 1e-6)), 1, 4);
    face.pulse = pending ? std::abs(std::cos(std::numbers::pi * beat)) * 0.35 + 0.65 : 1.0;
    face.arc = running ? beat / 4 : 1.0;
    return face;
}

double removeProgress(bool pending, std::optional<double> debugHold,
                      std::optional<double> pressStart, double now) {
    if (pending) {
        return 1;
    }
    if (debugHold) {
        return std::clamp(*debugHold, 0.0, 1.0);
    }
    if (pressStart) {
        return std::clamp((now - *pressStart) / removeHoldSeconds, 0.0, 1.0);
    }
    return 0;
}

} // namespace lanes
