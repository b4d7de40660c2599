#pragma once

#include <optional>

// What the take controls show at a moment: the toggle's countdown to the
// next bar line and the remove button's hold ring.
namespace lanes {

inline constexpr double removeHoldSeconds = 0.3;
inline constexpr double removeHintSeconds = 1.2;

struct ToggleFace {
    double beat = 0;  // within the bar, 0 ... 4
    int left = 4;     // whole beats to the bar line, 1 ... 4 as shown
    double pulse = 1; // the pending word's opacity
    double arc = 0;   // the ring's filled fraction
};

// `beats` is the clock's beat count at the frame's time.
ToggleFace toggleFace(bool pending, bool running, double beats);

// The remove ring's fill at `now`: full while the engine removes the take,
// the test hooks' value when forced, else the press's progress.
double removeProgress(bool pending, std::optional<double> debugHold,
                      std::optional<double> pressStart, double now);

} // namespace lanes
