// Listening back from each snapshot's review block, and how a return to the
// end is followed until it lands.

#include "engine/model/EngineClient.h"
#include "songmap/model/MockReview.h"
#include "songmap/model/Review.h"

namespace songmap {

namespace {

// How long a return may take, for the two kinds of engine.
constexpr double unreportedGrace = 1;     // to start reporting the returning bar
constexpr double pastDueGrace = 0.3;      // engines that never report it
constexpr double lastResortSeconds = 12;  // engines that never report it
constexpr double reportedLastResort = 30; // engines that do

} // namespace

void Review::reviewFromSnapshot(const std::optional<engine::ReviewWire>& block) {
    if (mock_) {
        mock_->publish();
        return;
    }
    ReviewUI ui;
    if (!block) {
        serverSendsReturning_ = false;
        setServerReturningBar(std::nullopt);
    } else {
        serverSendsReturning_ = block->sendsReturning;
        setServerReturningBar(block->sendsReturning ? block->returningBar : std::nullopt);
        ui.active = block->active;
        ui.bar = block->bar;
        ui.frontier = block->frontier;
        ui.atFrontier = block->atFrontier;
        ui.stepsAfter = block->stepsAfter;
    }
    applyReviewSnapshot(ui);
}

void Review::applyReviewSnapshot(const ReviewUI& ui) {
    const double now = client_.now();
    if (!ui.active && reviewConfirm_) {
        setReviewConfirm(std::nullopt);
    }
    if (!(ui == review_)) {
        setReview(ui);
        report(ui, reviewReturning_.has_value());
    }

    if (serverSendsReturning_ && !mock_ && !ui.active) {
        // The engine has left listening back and tells whether it returns.
        if (!serverReturningBar_) {
            if (reviewReturning_ && (sawReturning_ || now - *reviewReturning_ > unreportedGrace ||
                                     client_.songComplete())) {
                endReturn(ui);
                sawReturning_ = false;
            }
        } else {
            sawReturning_ = true;
            if (!reviewReturning_) {
                // The engine returns on its own (or another client asked).
                reviewReturnTo_ = *serverReturningBar_;
                setReviewReturnLabel(returnLabelFor(*serverReturningBar_));
                setReviewReturning(now);
                setReviewReturnDue(returnDueFrom(now));
                ReviewUI returning = ui;
                returning.active = false;
                report(returning, true);
            }
        }
        if (reviewReturning_ && now - *reviewReturning_ > reportedLastResort) {
            endReturn(ui);
        }
        return;
    }

    if (!reviewReturning_) {
        return;
    }
    if (ui.active) {
        // The engine has not left listening back yet. Its answer to "exit" may
        // never come: the same last resort as for engines that never report
        // the return keeps the banner from hanging (and exitReview may send
        // "exit" again once the due time has passed).
        if (now - *reviewReturning_ > lastResortSeconds) {
            endReturn(ui);
        }
        return;
    }
    const bool arrived = !client_.songComplete() &&
                         client_.clock().barPosition(now) >= static_cast<double>(reviewReturnTo_);
    if (!reviewReturnDue_ || now > *reviewReturnDue_ + pastDueGrace || arrived ||
        now - *reviewReturning_ > lastResortSeconds) {
        endReturn(ui);
    }
}

void Review::endReturn(const ReviewUI& ui) {
    const bool wasReturning = reviewReturning_.has_value() || reviewReturnDue_.has_value();
    setReviewReturning(std::nullopt);
    setReviewReturnDue(std::nullopt);
    if (wasReturning) {
        ReviewUI ended = ui;
        ended.active = false;
        report(ended, false);
    }
}

} // namespace songmap
