#pragma once

#include "engine/model/TimeBase.h"
#include "play/model/PressHold.h"

#include <QObject>
#include <functional>
#include <optional>

// The CLEAR button's press and flash: a press held for 0.3 s clears the song
// once; a shorter one shows "HOLD" for 1.2 s; every clear (held, Ctrl+Backspace
// or a menu) flashes the ring for 0.6 s. The test hooks can force a hold
// progress, which never clears.
namespace play {

class ClearHold {
public:
    static constexpr double holdSeconds = 0.3;
    static constexpr double hintSeconds = 1.2;
    static constexpr double hintResetSeconds = 1.25;
    static constexpr double flashSeconds = 0.6;
    static constexpr double flashResetSeconds = 0.65;

    // `clear` runs when a hold fires; `changed` whenever a timed state begins
    // or ends (so a view can start or stop its timeline).
    ClearHold(engine::TimeBase& time, std::function<void()> clear, std::function<void()> changed);
    ClearHold(const ClearHold&) = delete;
    ClearHold& operator=(const ClearHold&) = delete;

    void press();
    void release();
    // The press was taken away (a grab, the window losing focus): it ends
    // without clearing and without the hint.
    void cancel();
    // The clear counter moved.
    void cleared();

    double holdProgress(double now, std::optional<double> debugHold) const;
    double flash(double now) const;
    bool hint(double now) const;
    // max(hold progress, flash): the ring and the pink fill.
    double ring(double now, std::optional<double> debugHold) const;
    bool pressed() const { return hold_.pressed(); }
    // Something is timed: the view's timeline runs.
    bool busy(std::optional<double> debugHold) const;

private:
    engine::TimeBase& time_;
    std::function<void()> changed_;
    PressHold hold_;
    std::optional<double> hintUntil_;
    std::optional<double> flashAt_;
    // The scheduled resets die with this (declared last: it goes first).
    QObject context_;
};

} // namespace play
