/*
 * Hands out frame ticks to the animated objects of a window from one shared clock. A started
 * FrameTicker attaches to its window's FrameClock, which keeps it either among the tickers that
 * hold the driver animation running or among the followers served by afterAnimating. Both routes
 * end in FrameTicker::deliver, which drops frames that come too early and calls the tick function.
 * Without a window, a ticker that asks for frames runs on its own timer instead.
 */
#include "ui/FrameClock.h"

#include <QAbstractAnimation>
#include <QQuickWindow>

namespace ui {

namespace {

// A frame counts as due this much before the interval is up, so a 30-a-second
// ticker takes every other frame of a 60 Hz window.
constexpr int frameSlackMs = 5;

} // namespace

// An endless animation: Qt Quick advances it once a frame.
class FrameClock::Driver : public QAbstractAnimation {
public:
    explicit Driver(FrameClock& clock)
        : clock_(clock) {}
    // A duration of -1 means undefined to Qt, so the animation runs until remove or the destructor
    // stops it.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { clock_.frame(); }

private:
    FrameClock& clock_;
};

FrameClock* FrameClock::of(QQuickWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    // The clock is a direct child of its window, so this search finds the one made earlier and the
    // window's destruction deletes it.
    if (auto* clock = window->findChild<FrameClock*>(QString(), Qt::FindDirectChildrenOnly)) {
        return clock;
    }
    return new FrameClock(window);
}

FrameClock::FrameClock(QQuickWindow* window)
    : QObject(window)
    , driver_(std::make_unique<Driver>(*this)) {}

FrameClock::~FrameClock() {
    driver_->stop();
}

void FrameClock::add(FrameTicker* ticker) {
    if (!ticker->asksForFrames_) {
        if (!followers_.contains(ticker)) {
            followers_.append(ticker);
        }
        if (!drawnHook_) {
            // Emitted on the GUI thread whichever render loop draws the frames.
            drawnHook_ = connect(static_cast<QQuickWindow*>(parent()),
                                 &QQuickWindow::afterAnimating, this, &FrameClock::drawn);
        }
        return;
    }
    if (tickers_.contains(ticker)) {
        return;
    }
    tickers_.append(ticker);
    if (driver_->state() != QAbstractAnimation::Running) {
        // Starting sets the animation's time at once; the first tick waits
        // for the next frame.
        starting_ = true;
        driver_->start();
        starting_ = false;
    }
}

// Takes the ticker out of whichever list holds it. The last follower to go drops the
// afterAnimating connection, and an empty ticker list stops the driver, so the window is no longer
// kept drawing.
void FrameClock::remove(FrameTicker* ticker) {
    if (followers_.removeOne(ticker) && followers_.isEmpty()) {
        disconnect(drawnHook_);
        drawnHook_ = {};
    }
    tickers_.removeOne(ticker);
    if (tickers_.isEmpty()) {
        driver_->stop();
    }
}

void FrameClock::frame() {
    if (starting_) {
        return;
    }
    // A tick may start, stop or delete tickers, so the loop walks a copy and checks the live list
    // before touching a pointer. One added meanwhile waits for the next frame.
    const QList<FrameTicker*> now = tickers_;
    for (FrameTicker* ticker : now) {
        if (tickers_.contains(ticker)) {
            ticker->deliver();
        }
    }
}

void FrameClock::drawn() {
    const QList<FrameTicker*> now = followers_;
    for (FrameTicker* ticker : now) {
        if (followers_.contains(ticker)) {
            ticker->deliver();
        }
    }
}

FrameTicker::FrameTicker(std::function<void()> tick, QObject* parent)
    : QObject(parent)
    , tick_(std::move(tick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval_);
    connect(&timer_, &QTimer::timeout, this, &FrameTicker::deliver);
}

FrameTicker::~FrameTicker() {
    detach();
}

void FrameTicker::setWindow(QQuickWindow* window) {
    if (window_ == window) {
        return;
    }
    detach();
    window_ = window;
    if (running_) {
        attach();
    }
}

void FrameTicker::setInterval(int milliseconds) {
    interval_ = std::max(milliseconds, 1);
    timer_.setInterval(interval_);
}

void FrameTicker::setAsksForFrames(bool asks) {
    if (asksForFrames_ != asks) {
        detach();
        asksForFrames_ = asks;
        if (running_) {
            attach();
        }
    }
}

void FrameTicker::start() {
    if (running_) {
        return;
    }
    running_ = true;
    // With no last time, deliver lets the first frame through whatever the interval.
    last_.invalidate();
    attach();
}

void FrameTicker::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    detach();
}

void FrameTicker::attach() {
    if (window_) {
        clock_ = FrameClock::of(window_);
        clock_->add(this);
    } else if (asksForFrames_) {
        timer_.start();
    }
}

void FrameTicker::detach() {
    timer_.stop();
    if (clock_) {
        clock_->remove(this);
    }
    clock_ = nullptr;
}

void FrameTicker::deliver() {
    // At an interval of 33 the limit is 28 ms: on a 60 Hz window the frame after 16 ms is skipped
    // and the one after 33 ms is taken. The ticker's own timer already keeps the interval, so
    // without a clock nothing is skipped.
    if (clock_ && last_.isValid() && last_.elapsed() < interval_ - frameSlackMs) {
        return;
    }
    last_.start();
    tick_();
}

} // namespace ui
