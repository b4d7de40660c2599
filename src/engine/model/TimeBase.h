#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <limits>
#include <map>
#include <memory>

class QObject;
class QTimer;

namespace engine {

// Every time stamp of the client is a real number of seconds since
// 1 January 2001, 00:00 UTC.
double secondsSinceReferenceDate();

// The earliest time stamp ("distant past").
inline constexpr double distantPast = -std::numeric_limits<double>::infinity();

// Where the client takes the current time and schedules its one-shot
// tasks (toast dismissal, motion hold). The tasks run on the thread that
// owns the time base, which is the main thread. Tests use ManualTimeBase
// to move time by hand.
class TimeBase {
public:
    using Handle = quint64;

    virtual ~TimeBase() = default;
    virtual double now() const = 0;
    // Runs task once, `seconds` from now (negative or undefined counts as 0),
    // unless `context` is destroyed first: that cancels it, as for
    // QTimer::singleShot(ms, context, task). The task may use the context.
    virtual Handle schedule(double seconds, const QObject& context, std::function<void()> task) = 0;
    // Cancelling a task that already ran or is unknown does nothing.
    virtual void cancel(Handle handle) = 0;
};

// The wall clock and QTimer.
class SystemTimeBase final : public TimeBase {
public:
    SystemTimeBase();
    ~SystemTimeBase() override;
    SystemTimeBase(const SystemTimeBase&) = delete;
    SystemTimeBase& operator=(const SystemTimeBase&) = delete;

    double now() const override;
    Handle schedule(double seconds, const QObject& context, std::function<void()> task) override;
    void cancel(Handle handle) override;

private:
    struct Pending {
        std::unique_ptr<QTimer> timer;
        QMetaObject::Connection contextGone;
    };
    Handle next_ = 1;
    std::map<Handle, Pending> timers_;
};

// Time that moves only when told to; due tasks run in order of their due
// time while advancing.
class ManualTimeBase final : public TimeBase {
public:
    explicit ManualTimeBase(double start = 1000.0)
        : now_(start) {}

    double now() const override { return now_; }
    Handle schedule(double seconds, const QObject& context, std::function<void()> task) override;
    void cancel(Handle handle) override;

    // Moves time forward by `seconds`, running every task that falls due on
    // the way (tasks scheduled meanwhile included), each at its own time.
    void advance(double seconds);
    void setNow(double t) { now_ = t; }
    // Tasks waiting to run (those whose context is gone no longer count).
    int pendingCount() const;
    // Due time of the earliest pending task, or +infinity.
    double nextDue() const;

private:
    struct Task {
        double due;
        Handle handle;
        QPointer<const QObject> context;
        std::function<void()> run;
    };
    double now_;
    Handle next_ = 1;
    std::map<Handle, Task> tasks_;
};

} // namespace engine
