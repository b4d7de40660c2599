#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The four song knobs: their ranges, value texts, colours and the drag
// arithmetic. A drag moves a knob by its whole range over 220 pt of vertical
// travel (900 pt with the fine modifier), recomputed from the value at the
// press and the whole translation, then clamped and snapped to the knob's
// grid.
namespace play {

enum class KnobFormat { Percent, Bars, Octave };

struct KnobEntry {
    QString title;      // "Energy", "Wander", "Length", "Tone"
    QString engineName; // "energy", "wander", "length", "tone"
    double lower = 0;
    double upper = 1;
    double defaultValue = 0.5;
    std::optional<double> step;
    KnobFormat format = KnobFormat::Percent;
};

inline constexpr double knobSweepDegrees = 270;
inline constexpr double knobDragPoints = 220;
inline constexpr double knobFineDragPoints = 900;

// Energy, Wander, Length, Tone, in that order.
const std::array<KnobEntry, 4>& knobEntries();

// "50%", "64 bars", "+1 oct" / "0 oct" / "−1 oct".
QString formatPercent(double value);
QString formatBars(double value);
QString formatOctave(double value);
QString formatKnob(KnobFormat format, double value);

// Where the value lies in the range, 0 … 1.
double knobPosition(double value, double lower, double upper);
// The value colour at a position: cyan at 0 to violet at 1, as 0xRRGGBB.
quint32 knobColor(double position);
// The pointer's angle in degrees, clockwise from the positive x axis.
double knobAngle(double position, double sweep = knobSweepDegrees);

// Snaps to a grid of `step`, halves away from zero.
double snapToStep(double value, double step);

// The value a drag gives: from the value at the press, dy points down
// (negative is up), fine or not.
double knobDragValue(double startValue, double dy, bool fine, double lower, double upper,
                     std::optional<double> step);

// "Energy: drag up/down · ⌥ fine · double-click resets" (Alt on Linux).
QString knobTooltip(const QString& title);

} // namespace play
