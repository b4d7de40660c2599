/*
 * Turns a stored level, peak and time into one drawable meter picture, decaying both by the
 * elapsed time before scaling them to the bar's width.
 */
#include "app/chrome/MeterFrame.h"

#include <algorithm>
#include <cmath>

namespace app {

MeterFrame meterFrame(double v, double hold, double t, double now) {
    MeterFrame frame;
    double dt = now - t;
    if (!(dt > 0)) { // also a time that is not a number
        dt = 0;
    }
    frame.level = v * std::exp(-5.0 * dt);
    frame.held = hold - 0.5 * dt;
    frame.fill = frame.level >= 0 ? std::min(std::sqrt(frame.level), 1.0) : 0.0;
    frame.tick = std::min(std::sqrt(std::max(frame.held, 0.0)), 1.0);
    if (!std::isfinite(frame.fill)) {
        frame.fill = 0;
    }
    // A NaN peak passes through max, sqrt and min unchanged; it is caught here and reads as zero.
    if (!std::isfinite(frame.tick)) {
        frame.tick = 0;
    }
    frame.showFill = frame.fill > 0.004;
    frame.showTick = frame.tick > 0.01;
    frame.tickHot = frame.tick > 0.97;
    return frame;
}

} // namespace app
