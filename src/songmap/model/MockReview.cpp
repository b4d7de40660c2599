/*
 * Simulates listening back inside the client by keeping a position in beats, which a self-renewing
 * timer advances and writes into the client's clock. listenFrom pauses a playing engine and fixes
 * the frontier, tick moves the position, steers the clock and publishes the state to Review, and
 * exit ends it once the return is due. The object stays registered as a clock source for its whole
 * life, but tick does nothing while it is inactive.
 */
#include "songmap/model/MockReview.h"

#include "engine/model/EngineClient.h"
#include "engine/model/LiveClock.h"
#include "platform/UserDefaults.h"
#include "songmap/model/Review.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

constexpr double tickSeconds = 1.0 / 60.0;
constexpr double longestStep = 0.25; // a stalled main thread moves at most this far
constexpr double softWindow = 0.5;   // beats
constexpr double softAhead = 0.25;
constexpr double softBehind = 0.1;
constexpr double fallbackTempo = 90;
constexpr double defaultReturnSeconds = 1;

} // namespace

MockReview::MockReview(Review& review)
    : review_(review) {
    review_.client().addClockSource(*this);
}

MockReview::~MockReview() {
    stopTimer();
    review_.client().removeClockSource(*this);
}

bool MockReview::enabled() {
    return platform::devSwitch(platform::switches::mockReview);
}

qint64 MockReview::heardBar() const {
    return static_cast<qint64>(std::floor(
        std::min(mb_, static_cast<double>(frontier_) * engine::beatsPerBar) / engine::beatsPerBar));
}

void MockReview::listenFrom(qint64 bar) {
    engine::EngineClient& client = review_.client();
    // Jumping again while active keeps the frontier and pause flag of the first start, so exit
    // still knows to resume the engine.
    if (!active_) {
        frontier_ = client.songComplete() ? client.map().songBars : client.map().bar;
        if (client.serverTransport() == QLatin1String("playing")) {
            client.act(QStringLiteral("pause"));
            pausedServer_ = true;
        }
        active_ = true;
        running_ = true;
        startTimer();
    }
    mb_ = static_cast<double>(std::min(frontier_, bar)) * engine::beatsPerBar;
    returnDue_.reset();
    running_ = true;
    lastT_ = client.now();
    tick();
}

void MockReview::scheduleReturn() {
    if (!active_) {
        return;
    }
    returnDue_ = review_.reviewReturnDue().value_or(review_.client().now() + defaultReturnSeconds);
}

void MockReview::tick() {
    if (!active_) {
        return;
    }
    engine::EngineClient& client = review_.client();
    const engine::LiveClock& clock = client.clock();
    const double t = client.now();
    // A tick that comes 2 s late counts as 0.25 s, and a time that runs backwards counts as none.
    const double dt = lastT_ == 0 ? 0.0 : std::clamp(t - lastT_, 0.0, longestStep);
    lastT_ = t;
    if (running_) {
        mb_ += dt * clock.bpm / 60.0;
    }
    const double end = static_cast<double>(frontier_) * engine::beatsPerBar;
    const double target = std::min(mb_, end);
    const bool runOn = running_ && mb_ < end;
    const double current = clock.beats(t);
    const double d = target - current;
    // The clock moves with the listening while this mock drives it.
    if (engine::LiveClock* driven = client.drivenClock(*this)) {
        // Small gaps are eased so the playhead does not jump: a target 0.2 beats ahead moves the
        // anchor on by 0.05, one 0.2 behind moves it back by 0.02. Larger gaps, or a clock that
        // stands still, go straight to the target.
        if (runOn && driven->running && std::fabs(d) < softWindow) {
            driven->anchorBeats = current + d * (d > 0 ? softAhead : softBehind);
        } else {
            driven->anchorBeats = target;
        }
        driven->anchorTime = t;
        if (!(driven->bpm > 1)) {
            driven->bpm = fallbackTempo;
        }
        driven->running = runOn;
        driven->btnbAnchor.reset();
        driven->btnbTime = t;
        driven->btnbBar = 0;
    }
    if (returnDue_ && t >= *returnDue_) {
        exit();
        return;
    }
    publish();
}

void MockReview::exit() {
    // Cleared first, so the publish below reports the listening as over.
    active_ = false;
    returnDue_.reset();
    stopTimer();
    if (pausedServer_) {
        review_.client().act(QStringLiteral("resume"));
        pausedServer_ = false;
    }
    publish();
}

void MockReview::publish() {
    ReviewUI ui;
    ui.active = active_;
    if (active_) {
        ui.bar = heardBar();
        ui.frontier = frontier_;
        ui.atFrontier = mb_ >= static_cast<double>(frontier_) * engine::beatsPerBar;
    }
    ui.mock = active_;
    review_.applyReviewSnapshot(ui);
}

void MockReview::toggleRunning() {
    running_ = !running_;
    // Restarting the step here keeps the time before the switch out of the new state's movement.
    lastT_ = review_.client().now();
    tick();
}

void MockReview::endForClear() {
    returnDue_.reset();
    // With the flag dropped, exit sends no resume.
    pausedServer_ = false;
    exit();
}

void MockReview::startTimer() {
    stopTimer();
    timer_ =
        review_.client().timeBase().schedule(tickSeconds, review_, [guard = QPointer(&review_)] {
            if (!guard || !guard->mockReview()) {
                return;
            }
            MockReview& mock = *guard->mockReview();
            // This handle is spent, so it is dropped before tick, which may call exit and cancel
            // what timer_ holds. A new timer is set only while still listening.
            mock.timer_.reset();
            mock.tick();
            if (mock.active_ && !mock.timer_) {
                mock.startTimer();
            }
        });
}

void MockReview::stopTimer() {
    if (timer_) {
        review_.client().timeBase().cancel(*timer_);
        timer_.reset();
    }
}

} // namespace songmap
