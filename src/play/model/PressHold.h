#pragma once

#include "engine/model/TimeBase.h"

#include <QObject>
#include <functional>
#include <optional>

// A press that acts once when held for a threshold: the first report of a
// press starts it and schedules its own check; the check fires only for the
// press that scheduled it, so a timer left from an earlier press never fires
// a later one. Times come from the client's time base.
namespace play {

class PressHold {
public:
    PressHold(engine::TimeBase& time, double threshold, std::function<void()> onHold);
    PressHold(const PressHold&) = delete;
    PressHold& operator=(const PressHold&) = delete;

    // A report of the press (its first change or any later one); only the
    // first of a press counts. True when it started a press.
    bool press();
    // The press ends. True when it had already fired.
    bool release();
    // Marks the current press as having acted (a click on release).
    void markFired() { fired_ = true; }

    bool pressed() const { return start_.has_value(); }
    bool fired() const { return fired_; }
    std::optional<double> pressStart() const { return start_; }
    // Progress towards the threshold: 0 when not pressed, 1 at or past it.
    double progress(double now) const;
    double threshold() const { return threshold_; }

private:
    engine::TimeBase& time_;
    double threshold_;
    std::function<void()> onHold_;
    std::optional<double> start_;
    bool fired_ = false;
    // The scheduled checks die with this (declared last: it goes first).
    QObject context_;
};

} // namespace play
