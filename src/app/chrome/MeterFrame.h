#pragma once

namespace app {

// One picture of the master bar, worked out from the last stored level and
// peak and the time since they were stored.
struct MeterFrame {
    double level = 0; // the shown level: falls to 1/e within 0.2 s of the last value
    double held = 0;  // the held peak, falling 0.5 per second
    double fill = 0;  // the bar's filled fraction of the width (square-root scale)
    double tick = 0;  // the peak tick's place as a fraction of the width
    bool showFill = false;
    bool showTick = false;
    bool tickHot = false; // the tick at full scale turns pink
    bool operator==(const MeterFrame&) const = default;
};

// v, hold and t as stored with the last snapshot; now on the same clock.
MeterFrame meterFrame(double v, double hold, double t, double now);

} // namespace app
