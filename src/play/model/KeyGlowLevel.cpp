/*
 * Computes a key's glow from its state, the pointer and the clock, replacing non-finite inputs
 * with 0.
 */
#include "play/model/KeyGlowLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

double keyGlowLevel(bool armed, bool enabled, double hover, bool clockRunning, double beats,
                    double t) {
    if (!enabled) {
        return 0;
    }
    hover = std::clamp(std::isfinite(hover) ? hover : 0.0, 0.0, 1.0);
    if (!armed) {
        return 0.35 + 0.15 * hover;
    }
    double p = 0;
    if (clockRunning) {
        // Position in a four-beat bar; floor keeps negative beats in range too, so 9 gives 1 and
        // -1 gives 3.
        const double b = std::isfinite(beats) ? beats - 4 * std::floor(beats / 4) : 0;
        p = std::exp(-0.9 * b);
    } else {
        p = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (std::isfinite(t) ? t : 0) / 3.2);
    }
    return std::min(0.62 + 0.38 * p + 0.08 * hover, 1.0);
}

} // namespace play
