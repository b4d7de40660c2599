/*
 * Passes the press to a PressHold and adds two timed states: a hint after a press that ends too
 * soon, and a flash after a clear. Each is a time stamp compared with the caller's now, and a
 * scheduled reset later removes it and reports the change. The flash starts in cleared(), not when
 * the hold fires, so the owner has to call it for a clear from any source.
 */
#include "play/model/ClearHold.h"

#include <algorithm>

namespace play {

ClearHold::ClearHold(engine::TimeBase& time, std::function<void()> clear,
                     std::function<void()> changed)
    : time_(time)
    , changed_(std::move(changed))
    , hold_(time, holdSeconds, std::move(clear)) {}

void ClearHold::press() {
    if (hold_.press()) {
        hintUntil_.reset();
        if (changed_) {
            changed_();
        }
    }
}

void ClearHold::release() {
    if (!hold_.pressed()) {
        return;
    }
    if (!hold_.release()) {
        // Released at 10 s, the hint ends at 11.2 and its stamp goes at 11.25. busy() stays true
        // in between, so the view can still draw the frame without the hint.
        const double until = time_.now() + hintSeconds;
        hintUntil_ = until;
        // Only this hint's own reset clears it; a newer hint keeps its time.
        time_.schedule(hintResetSeconds, context_, [this, until] {
            if (hintUntil_ == until) {
                hintUntil_.reset();
                if (changed_) {
                    changed_();
                }
            }
        });
    }
    if (changed_) {
        changed_();
    }
}

void ClearHold::cancel() {
    if (!hold_.pressed()) {
        return;
    }
    // The result is dropped on purpose: a false here would bring up the hint in release().
    hold_.release();
    if (changed_) {
        changed_();
    }
}

void ClearHold::cleared() {
    const double at = time_.now();
    flashAt_ = at;
    time_.schedule(flashResetSeconds, context_, [this, at] {
        // A second clear within 0.65 s moves the stamp, so the first reset no longer matches and
        // the newer flash runs its full time.
        if (flashAt_ == at) {
            flashAt_.reset();
            if (changed_) {
                changed_();
            }
        }
    });
    if (changed_) {
        changed_();
    }
}

double ClearHold::holdProgress(double now, std::optional<double> debugHold) const {
    // A forced value is returned as it is, without clamping, and never reaches hold_.
    if (debugHold) {
        return *debugHold;
    }
    return hold_.progress(now);
}

double ClearHold::flash(double now) const {
    if (!flashAt_) {
        return 0;
    }
    // Falls in a straight line: 0.3 s after the clear it is 0.5, and from 0.6 s it stays 0 until
    // the reset.
    return std::max(1 - (now - *flashAt_) / flashSeconds, 0.0);
}

bool ClearHold::hint(double now) const {
    return hintUntil_ && now < *hintUntil_;
}

double ClearHold::ring(double now, std::optional<double> debugHold) const {
    return std::max(holdProgress(now, debugHold), flash(now));
}

bool ClearHold::busy(std::optional<double> debugHold) const {
    return hold_.pressed() || debugHold || flashAt_ || hintUntil_;
}

} // namespace play
