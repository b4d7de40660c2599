#pragma once

#include "engine/model/TimeBase.h"

#include <QObject>
#include <functional>
#include <optional>

// When the song is saved without asking: once a minute, and one second after
// the committed steps change (several changes within that second give one
// save). What a save does, and whether it is due, is the tick's business.
namespace songfiles {

class AutosaveSchedule {
public:
    static constexpr double afterStepSeconds = 1.0;
    static constexpr double intervalSeconds = 60.0;

    // `tick` runs each time a save may be due.
    AutosaveSchedule(engine::TimeBase& time, std::function<void()> tick);
    ~AutosaveSchedule();
    AutosaveSchedule(const AutosaveSchedule&) = delete;
    AutosaveSchedule& operator=(const AutosaveSchedule&) = delete;

    // Starts the minute ticks (once; later calls do nothing).
    void startRepeating();

    // The number of committed steps the song step saw. A change from a count
    // seen before (not the first one of the run) to a non-zero count, for a
    // song with a file, schedules a tick one second later. Returns whether it
    // did.
    bool noteStepCount(qint64 count, bool songHasPath);

    // Replaces the pending after-step tick with one `seconds` from now.
    void schedule(double seconds);

    // An autosave request waits for its reply; ticks do nothing meanwhile.
    bool inFlight = false;

private:
    void repeat();

    engine::TimeBase& time_;
    std::function<void()> tick_;
    // Owns the scheduled ticks: they end with the schedule.
    QObject context_;
    std::optional<engine::TimeBase::Handle> pending_;
    std::optional<engine::TimeBase::Handle> repeating_;
    qint64 lastPathCount_ = -1;
};

} // namespace songfiles
