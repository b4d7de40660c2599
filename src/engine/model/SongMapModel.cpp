/*
 * Turns the clock's beats into a playhead position in bars, four beats to a bar.
 */
#include "engine/model/SongMapModel.h"

#include "engine/model/LiveClock.h"

#include <algorithm>

namespace engine {

double SongMapModel::playheadBar(const LiveClock& clock, double t) const {
    const double end = static_cast<double>(songBars);
    double pos = clock.beats(t) / 4.0;
    if (!(pos <= end)) { // above the end, or undefined
        pos = end;
    }
    // Tested before songComplete, so listening back to a finished song still follows the clock.
    if (reviewing) {
        return std::min(pos, static_cast<double>(frontier));
    }
    if (songComplete) {
        return end;
    }
    return pos;
}

} // namespace engine
