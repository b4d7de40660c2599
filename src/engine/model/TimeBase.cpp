/*
 * Supplies the current time and one-shot tasks in two forms: one on the wall clock and QTimer, one
 * moved by hand. Both keep pending tasks in a map under handles that count up and are not reused,
 * so a stale handle finds nothing. An entry leaves the map before its task runs, which leaves the
 * task free to schedule or cancel others.
 */
#include "engine/model/TimeBase.h"

#include <QDateTime>
#include <QTimer>
#include <cmath>

namespace engine {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMs = 978307200000LL;

// Rounds up, so a task does not come early through rounding: 0.0015 s gives 2 ms. The cap keeps
// the result within int.
int delayMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        return 0;
    }
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2.0e9 ? 2000000000 : static_cast<int>(ms);
}

} // namespace

double secondsSinceReferenceDate() {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() - referenceDateMs;
    return static_cast<double>(ms) / 1000.0;
}

SystemTimeBase::SystemTimeBase() = default;
// Defined here because deleting the QTimer objects held in timers_ needs the complete type, which
// the header only forward-declares.
SystemTimeBase::~SystemTimeBase() = default;

double SystemTimeBase::now() const {
    return secondsSinceReferenceDate();
}

TimeBase::Handle SystemTimeBase::schedule(double seconds, const QObject& context,
                                          std::function<void()> task) {
    const Handle handle = next_++;
    Pending pending;
    pending.timer = std::make_unique<QTimer>();
    QTimer* timer = pending.timer.get();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Both connections end with the timer, so a cancelled task leaves nothing
    // behind on its context.
    pending.contextGone = QObject::connect(&context, &QObject::destroyed, timer,
                                           [this, handle] { timers_.erase(handle); });
    QObject::connect(timer, &QTimer::timeout, timer,
                     [this, handle, run = std::move(task)]() mutable {
                         // Forget the timer before running: the task may schedule or cancel
                         // others. The QTimer itself is deleted later, as it is still emitting.
                         auto it = timers_.find(handle);
                         if (it == timers_.end()) {
                             return;
                         }
                         QObject::disconnect(it->second.contextGone);
                         it->second.timer.release()->deleteLater();
                         timers_.erase(it);
                         // Moved into a local so that the task is released as soon as it has run,
                         // not when the timer is finally deleted.
                         const std::function<void()> due = std::move(run);
                         due();
                     });
    // Starting before the entry is stored is fine: even a delay of 0 fires from the event loop,
    // after this method has returned.
    timer->start(delayMs(seconds));
    timers_.emplace(handle, std::move(pending));
    return handle;
}

void SystemTimeBase::cancel(Handle handle) {
    // Erasing the entry deletes its QTimer, which stops it and drops both connections.
    timers_.erase(handle);
}

TimeBase::Handle ManualTimeBase::schedule(double seconds, const QObject& context,
                                          std::function<void()> task) {
    const Handle handle = next_++;
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    tasks_.emplace(handle, Task{now_ + delay, handle, &context, std::move(task)});
    return handle;
}

void ManualTimeBase::cancel(Handle handle) {
    tasks_.erase(handle);
}

int ManualTimeBase::pendingCount() const {
    int count = 0;
    for (const auto& [handle, task] : tasks_) {
        // A destroyed context leaves a null QPointer, but its entry stays in the map until the
        // next advance, so it is skipped here.
        count += task.context ? 1 : 0;
    }
    return count;
}

double ManualTimeBase::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& [handle, task] : tasks_) {
        if (task.context) {
            due = std::min(due, task.due);
        }
    }
    return due;
}

// Picks one task per pass and searches again, since a task may add or cancel others. From 1000
// with tasks due at 1002 and 1001, advance(3) runs them at 1001, then 1002, and ends at 1003.
void ManualTimeBase::advance(double seconds) {
    const double target = now_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0.0);
    for (;;) {
        // Tasks whose context is gone are cancelled.
        std::erase_if(tasks_, [](const auto& entry) { return !entry.second.context; });
        // Earliest due task; ties run in the order they were scheduled.
        auto first = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->second.due <= target &&
                (first == tasks_.end() || it->second.due < first->second.due)) {
                first = it;
            }
        }
        if (first == tasks_.end()) {
            break;
        }
        // setNow may already have moved time past this task's due time; max keeps the clock from
        // stepping back.
        now_ = std::max(now_, first->second.due);
        std::function<void()> run = std::move(first->second.run);
        tasks_.erase(first);
        run();
    }
    now_ = target;
}

} // namespace engine
