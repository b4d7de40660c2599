/*
 * Updates a meter so that its held peak sinks with elapsed time until a louder level replaces it.
 */
#include "engine/model/LiveMix.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double peakFallPerSecond = 0.5;
} // namespace

void LiveMix::Meter::store(double level, double now) {
    v = level;
    hold = std::max(level, hold - peakFallPerSecond * std::max(now - t, 0.0));
    t = now;
}

} // namespace engine
