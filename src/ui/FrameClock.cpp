#include "ui/FrameClock.h"

#include <QQuickWindow>

namespace ui {

namespace {

// A frame counts as due this much before the interval is up, so a 30-a-second
// ticker takes every other frame of a 60 Hz window.
constexpr int frameSlackMs = 5;
constexpr int watchdogMs = 50;

} // namespace

FrameClock* FrameClock::of(QQuickWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    if (auto* clock = window->findChild<FrameClock*>(QString(), Qt::FindDirectChildrenOnly)) {
        return clock;
    }
    return new FrameClock(window);
}

FrameClock::FrameClock(QQuickWindow* window)
    : QObject(window)
    , window_(window) {
    lastFrame_.start();
    watchdog_.setInterval(watchdogMs);
    connect(window, &QQuickWindow::afterAnimating, this, &FrameClock::frame);
    connect(&watchdog_, &QTimer::timeout, this, &FrameClock::watch);
}

void FrameClock::add(FrameTicker* ticker) {
    if (tickers_.contains(ticker)) {
        return;
    }
    tickers_.append(ticker);
    if (tickers_.size() == 1) {
        watchdog_.start();
        window_->update();
    }
}

void FrameClock::remove(FrameTicker* ticker) {
    tickers_.removeOne(ticker);
    if (tickers_.isEmpty()) {
        watchdog_.stop();
    }
}

void FrameClock::frame() {
    lastFrame_.restart();
    if (tickers_.isEmpty()) {
        return;
    }
    const QList<FrameTicker*> now = tickers_;
    for (FrameTicker* ticker : now) {
        if (tickers_.contains(ticker)) {
            ticker->deliver();
        }
    }
    if (!tickers_.isEmpty()) {
        window_->update();
    }
}

void FrameClock::watch() {
    // The window draws no frames: tick from here.
    if (lastFrame_.elapsed() >= watchdogMs) {
        const QList<FrameTicker*> now = tickers_;
        for (FrameTicker* ticker : now) {
            if (tickers_.contains(ticker)) {
                ticker->deliver();
            }
        }
        if (!tickers_.isEmpty()) {
            window_->update();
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

void FrameTicker::start() {
    if (running_) {
        return;
    }
    running_ = true;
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
    } else {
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
    if (clock_ && last_.isValid() && last_.elapsed() < interval_ - frameSlackMs) {
        return;
    }
    last_.start();
    tick_();
}

} // namespace ui
