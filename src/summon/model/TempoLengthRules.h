#pragma once

// The drag rules and texts of the tempo and length cards: the readout's
// vertical drag, the fine wheel's sideways drag and its ticks, the half-time
// words, the length ruler's snap and marks, and the playing time. Pure
// functions of their inputs; none of them loops over a number it was given
// without first checking that it is finite and of a sensible size.

#include <QList>
#include <QString>

namespace summon {

// Every tempo a drag writes lies in this range and is whole.
inline constexpr double slowestDragBpm = 50;
inline constexpr double fastestDragBpm = 200;

// The readout: one BPM per 4 points, up raises (a negative dy is up). The
// anchor is the tempo when the drag began; the result is whole and limited.
double readoutTempo(double anchor, double dy);
// The fine wheel: one BPM per step of width / 24; dragging right lowers it.
double wheelTempo(double anchor, double dx, double width);
// "feels like 48" for 95 BPM in half time.
QString halfTimeText(double bpm);

// One tick of the fine wheel, left to right.
struct WheelTick {
    qint64 tempo = 0;
    double x = 0;
    bool major = false;    // a multiple of 5: longer and brighter
    bool labelled = false; // a multiple of 10: its number under it
    double fade = 1;       // 1 at the needle, 0.25 at the edges
    bool operator==(const WheelTick&) const = default;
};
// The ticks inside a wheel `width` wide centred on `bpm`; none when the tempo
// is not a finite number in a range a wheel can show.
QList<WheelTick> wheelTicks(double bpm, double width);

// ---- Length ---------------------------------------------------------------

inline constexpr qint64 shortestBars = 16;
inline constexpr qint64 longestBars = 256;
inline constexpr qint64 barsStep = 8;

// x of a length on a ruler `width` wide (not limited: lengths outside the
// range fall beyond its ends).
double rulerX(double bars, double width);
// The length a pointer at `x` chooses, snapped to a multiple of 8 (halves
// up) and limited to 16..256.
qint64 rulerBars(double x, double width);

// One mark of the ruler, every 8 bars from 16 to 256.
struct RulerMark {
    qint64 bars = 0;
    double x = 0;
    double half = 3;       // half its height: 8 labelled, 5 other multiples of 32, else 3
    bool labelled = false; // 16, 64, 128, 192, 256
    bool lit = false;      // at or below the length shown
    bool operator==(const RulerMark&) const = default;
};
QList<RulerMark> rulerMarks(qint64 bars, double width);

// "≈ 2:08 at 120 BPM": the song's playing time at the tempo (below 30 BPM
// counts as 30), truncated to whole seconds.
QString playingTimeText(qint64 bars, double bpm);

} // namespace summon
