/*
 * Calls one tick callback from two timers: a repeating one, and a delayed one that each new
 * request restarts.
 */
#include "songfiles/model/Autosave.h"

namespace songfiles {

AutosaveSchedule::AutosaveSchedule(engine::TimeBase& time, std::function<void()> tick)
    : time_(time)
    , tick_(std::move(tick)) {}

AutosaveSchedule::~AutosaveSchedule() {
    if (pending_) {
        time_.cancel(*pending_);
    }
    if (repeating_) {
        time_.cancel(*repeating_);
    }
}

void AutosaveSchedule::startRepeating() {
    if (!repeating_) {
        repeat();
    }
}

void AutosaveSchedule::repeat() {
    repeating_ = time_.schedule(intervalSeconds, context_, [this] {
        // Scheduled again before the tick runs, so repeating_ already holds the next handle during
        // the tick.
        repeat();
        if (tick_) {
            tick_();
        }
    });
}

bool AutosaveSchedule::noteStepCount(qint64 count, bool songHasPath) {
    if (count == lastPathCount_) {
        return false;
    }
    const qint64 previous = lastPathCount_;
    lastPathCount_ = count;
    // The first count only sets the baseline, as previous is then -1: counts 5, 5, 6 schedule
    // once, at the 6.
    if (count != 0 && previous >= 0 && songHasPath) {
        schedule(afterStepSeconds);
        return true;
    }
    return false;
}

void AutosaveSchedule::schedule(double seconds) {
    if (pending_) {
        time_.cancel(*pending_);
    }
    pending_ = time_.schedule(seconds, context_, [this] {
        // Cleared first, so the tick may call schedule() without cancelling a spent handle.
        pending_.reset();
        if (tick_) {
            tick_();
        }
    });
}

} // namespace songfiles
