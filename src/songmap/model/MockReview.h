#pragma once

#include "engine/model/ClockSource.h"
#include "engine/model/TimeBase.h"

#include <QtGlobal>
#include <optional>

namespace songmap {

class Review;

// The in-app imitation of listening back, for engines without it: the engine
// is paused, the client's own clock moves through the composed bars, and the
// listening state is published as if a snapshot had brought it. On a branch
// the engine is sought to the chosen bar. Switched on by the user default
// "VelmorinMockReview" or VELMORIN_MOCK_REVIEW=1; one instance lives with
// the listening-back feature for the whole run. While active it drives the
// client's clock (its clock source).
class MockReview final : public engine::ClockSource {
public:
    explicit MockReview(Review& review);
    ~MockReview() override;
    MockReview(const MockReview&) = delete;
    MockReview& operator=(const MockReview&) = delete;

    // The switch, read from the user defaults and then the environment.
    static bool enabled();

    // Starts (or moves) a listening from a bar already clamped to the limit.
    void listenFrom(qint64 bar);
    // The return to the end lands at the feature's return due time (now + 1 s
    // without one).
    void scheduleReturn();
    // Advances the listening position to now and re-anchors the clock.
    void tick();
    // Ends the listening; the engine resumes when it was paused for it.
    void exit();
    // Hands the listening state to the feature as a snapshot would.
    void publish();

    // Play/pause while active: the position stops or moves on.
    void toggleRunning();
    // CLEAR: ends without a return and without resuming the engine.
    void endForClear();

    bool active() const { return active_; }
    bool drivesClock() const override { return active_; }
    bool running() const { return running_; }
    double mb() const { return mb_; }
    qint64 frontier() const { return frontier_; }
    bool pausedServer() const { return pausedServer_; }
    std::optional<double> returnDue() const { return returnDue_; }
    bool timerRunning() const { return timer_.has_value(); }
    // The bar being heard.
    qint64 heardBar() const;

private:
    void startTimer();
    void stopTimer();

    Review& review_;
    bool active_ = false;
    bool running_ = true;
    double mb_ = 0; // beats, four to the bar
    qint64 frontier_ = 0;
    bool pausedServer_ = false;
    double lastT_ = 0; // 0: no tick yet
    std::optional<double> returnDue_;
    std::optional<engine::TimeBase::Handle> timer_;
};

} // namespace songmap
