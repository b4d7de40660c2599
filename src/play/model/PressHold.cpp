/*
 * Times one press at a time: press stores the start and schedules a check, release clears the
 * start, and the check runs the callback if that same press is still down and hasn't acted.
 */
#include "play/model/PressHold.h"

#include <algorithm>

namespace play {

PressHold::PressHold(engine::TimeBase& time, double threshold, std::function<void()> onHold)
    : time_(time)
    , threshold_(threshold)
    , onHold_(std::move(onHold)) {}

bool PressHold::press() {
    if (start_) {
        return false;
    }
    const double start = time_.now();
    start_ = start;
    fired_ = false;
    time_.schedule(threshold_, context_, [this, start] {
        if (start_ == start && !fired_) {
            fired_ = true;
            if (onHold_) {
                onHold_();
            }
        }
    });
    return true;
}

bool PressHold::release() {
    const bool wasFired = fired_;
    // fired_ stays set until the next press, so fired() still answers after the release.
    start_.reset();
    return wasFired;
}

double PressHold::progress(double now) const {
    if (!start_) {
        return 0;
    }
    if (!(threshold_ > 0)) {
        return 1;
    }
    return std::clamp((now - *start_) / threshold_, 0.0, 1.0);
}

} // namespace play
