#pragma once

#include "engine/model/LiveClock.h"

#include <QString>

namespace play {

// What the countdown ring of an armed key shows at one moment: how much of
// the bar has gone (the arc, from twelve o'clock clockwise), the brighter
// tail behind the arc's head, the head dot and, in the middle, the beats
// left while the clock runs or a play or pause glyph while it does not.
struct RingFace {
    double fraction = 1; // the arc: 0..1 of the circle
    double tailFrom = 0; // the tail runs from here to `fraction`
    bool headVisible = false;
    double headDegrees = 0; // the head's turn about the centre, clockwise
    QString numeral;        // "1".."4" while the clock runs, else empty
    QString glyph;          // "play.fill" or "pause.fill" while it does not

    bool operator==(const RingFace&) const = default;
};

// The beats left rounded up and held within 1..4.
QString ringNumeral(double beatsLeft);

// The ring's face for the clock's countdown at this moment.
RingFace ringFace(const engine::LiveClock::Countdown& countdown, bool clockRunning,
                  const QString& transport);

// The ring's tooltip.
QString ringTooltip(bool clockRunning, const QString& transport);

// The ring moves only while the transport plays.
inline bool ringAnimates(const QString& transport) {
    return transport == QLatin1String("playing");
}

} // namespace play
