#pragma once

namespace play {

// The brightness l of a key's glow (0..1): every colour of the glow is
// drawn at an opacity proportional to it. An armed key swells on each bar
// line and decays through the bar while the clock runs, and breathes every
// 3.2 s while it is stopped; a key that is not armed glows faintly, a
// little more under the pointer. `hover` is 0..1 (it eases in and out);
// `beats` the clock's beats at `t`, `t` in seconds on the clock's time base.
// A key without an option has no glow (0).
double keyGlowLevel(bool armed, bool enabled, double hover, bool clockRunning, double beats,
                    double t);

// The glow is redrawn on every frame only while armed and enabled.
inline bool keyGlowAnimates(bool armed, bool enabled) {
    return armed && enabled;
}

} // namespace play
