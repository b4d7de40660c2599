/*
 * Turns pointer positions into tempos and lengths, and those back into positions and texts,
 * without keeping state. Drags start from an anchor and pass through one rounding and limiting
 * step. The ruler's two directions share the same inset and room, so a mark's position and the
 * length chosen there agree. Odd widths and values that are not numbers are caught before a
 * division, a cast or a loop depends on them.
 */
#include "summon/model/TempoLengthRules.h"

#include "summon/model/CardHelpers.h"

#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// The wheel spans 24 BPM, 12 on either side of the needle.
constexpr double wheelSteps = 24;
constexpr double barsSpan = static_cast<double>(longestBars - shortestBars);
// A wheel shows tempos up to this size; beyond it whole numbers lose meaning.
constexpr double largestWheelBpm = 1e7;

// Whole and limited to the drag range; a value that is not a number keeps
// the anchor's side of the range (the slowest tempo).
double dragTempo(double value) {
    // std::clamp would let a NaN through, since its comparisons with one are false.
    if (std::isnan(value)) {
        return slowestDragBpm;
    }
    return std::clamp(std::round(value), slowestDragBpm, fastestDragBpm);
}

// The 22 points are 6 before the first mark and 16 after the last: a ruler 262 wide has 240 points
// for 240 bars.
double rulerRoom(double width) {
    return width - 22;
}

} // namespace

// From 120, a dy of -10 gives 122.5, which rounds to 123. The offset counts from the start of the
// drag, so rounding does not add up.
double readoutTempo(double anchor, double dy) {
    return dragTempo(anchor - 0.25 * dy);
}

double wheelTempo(double anchor, double dx, double width) {
    const double step = width / wheelSteps;
    // Written as a negation so that a NaN width is caught along with zero and negative ones.
    if (!(step > 0)) {
        return dragTempo(anchor);
    }
    return dragTempo(anchor - dx / step);
}

QString halfTimeText(double bpm) {
    const double felt = std::round(bpm * 0.5);
    // Casting a non-finite or too large double to qint64 is undefined, so such values are written
    // by cardNumberText.
    if (!std::isfinite(felt) || std::abs(felt) > 1e15) {
        return QStringLiteral("feels like ") + cardNumberText(felt);
    }
    return QStringLiteral("feels like ") + QString::number(static_cast<qint64>(felt));
}

QList<WheelTick> wheelTicks(double bpm, double width) {
    QList<WheelTick> ticks;
    if (!std::isfinite(bpm) || std::abs(bpm) > largestWheelBpm || !(width > 0) ||
        !std::isfinite(width)) {
        return ticks;
    }
    const double centre = width / 2;
    const double step = width / wheelSteps;
    // Rounded outward, so a fractional tempo misses no tick: 120.5 tries 108 to 133, and the check
    // on x drops those two beyond the edges.
    const auto first = static_cast<qint64>(std::floor(bpm - 12));
    const auto last = static_cast<qint64>(std::ceil(bpm + 12));
    for (qint64 i = first; i <= last; ++i) {
        const double x = centre + step * (static_cast<double>(i) - bpm);
        if (x < 0 || x > width) {
            continue;
        }
        WheelTick tick;
        tick.tempo = i;
        tick.x = x;
        tick.major = i % 5 == 0;
        tick.labelled = i % 10 == 0;
        tick.fade = 1.0 - 0.75 * std::min(std::abs(x - centre) / centre, 1.0);
        ticks.append(tick);
    }
    return ticks;
}

double rulerX(double bars, double width) {
    return 6 + (bars - static_cast<double>(shortestBars)) / barsSpan * rulerRoom(width);
}

qint64 rulerBars(double x, double width) {
    double t = x - 6;
    const double room = rulerRoom(width);
    // With less than one point of room the offset is used undivided, which avoids dividing by zero
    // or a negative room.
    if (room >= 1) {
        t /= room;
    }
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    // At width 262, x = 57 gives 16 + 51 = 67 bars, 8.375 steps of 8, which snaps to 64.
    const double snapped =
        std::round((static_cast<double>(shortestBars) + barsSpan * t) / barsStep) * barsStep;
    return std::clamp(static_cast<qint64>(snapped), shortestBars, longestBars);
}

QList<RulerMark> rulerMarks(qint64 bars, double width) {
    QList<RulerMark> marks;
    for (qint64 b = shortestBars; b <= longestBars; b += barsStep) {
        RulerMark mark;
        mark.bars = b;
        mark.x = rulerX(static_cast<double>(b), width);
        mark.labelled = b == 16 || b == 64 || b == 128 || b == 192 || b == 256;
        mark.half = mark.labelled ? 8 : (b % 32 == 0 ? 5 : 3);
        // The length need not be a multiple of 8: 70 lights the marks up to 64.
        mark.lit = b <= bars;
        marks.append(mark);
    }
    return marks;
}

// Counts four beats to a bar: 64 bars at 120 BPM are 128 seconds, 2:08. The text shows the tempo
// as given, so 20 BPM is timed as 30 but written as 20.
QString playingTimeText(qint64 bars, double bpm) {
    const double tempo = std::isnan(bpm) ? 30.0 : std::max(bpm, 30.0);
    const double seconds = static_cast<double>(bars) * 4 * 60 / tempo;
    // Truncated toward zero; kept to a size a clock face can write.
    const double whole = std::clamp(std::trunc(seconds), -1e12, 1e12);
    const auto s = static_cast<qint64>(whole);
    const qint64 minutes = s / 60;
    const qint64 rest = s % 60;
    return QStringLiteral("\u2248 %1:%2 at %3 BPM")
        .arg(minutes)
        .arg(rest, 2, 10, QLatin1Char('0'))
        .arg(cardNumberText(bpm));
}

} // namespace summon
