/*
 * Holds the table of knobs and does their arithmetic: value texts, positions, colours, angles and
 * drags. knobPosition reduces a value to the 0 to 1 fraction that knobColor and knobAngle take as
 * input. A drag runs through knobDragValue, which scales the travel to the range, clamps, and then
 * calls snapToStep if the knob has a step. Apart from the table, built once on first use, nothing
 * is kept between calls.
 */
#include "play/model/KnobMath.h"

#include "engine/wire/DecimalText.h"
#include "play/model/ShortcutNames.h"

#include <algorithm>
#include <cmath>

namespace play {

const std::array<KnobEntry, 4>& knobEntries() {
    static const std::array<KnobEntry, 4> entries{{
        {QStringLiteral("Energy"), QStringLiteral("energy"), 0, 1, 0.5, std::nullopt,
         KnobFormat::Percent},
        {QStringLiteral("Wander"), QStringLiteral("wander"), 0, 1, 0.5, std::nullopt,
         KnobFormat::Percent},
        {QStringLiteral("Length"), QStringLiteral("length"), 16, 256, 64, 4.0, KnobFormat::Bars},
        {QStringLiteral("Tone"), QStringLiteral("tone"), -12, 12, 0, 12.0, KnobFormat::Octave},
    }};
    return entries;
}

QString formatPercent(double value) {
    return engine::wire::printfFixed(value * 100, 0) + QLatin1Char('%');
}

QString formatBars(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral("0 bars");
    }
    // Cuts toward zero rather than rounding, so 64.9 reads "64 bars".
    const double whole = std::trunc(value);
    // Far beyond any knob; keeps the conversion defined.
    const double held = std::clamp(whole, -1e15, 1e15);
    return QStringLiteral("%1 bars").arg(static_cast<qint64>(held));
}

QString formatOctave(double value) {
    // Only the sign counts, so 5 and 12 both read "+1 oct". NaN fails both tests and reads "0
    // oct".
    if (value > 0) {
        return QStringLiteral("+1 oct");
    }
    if (value < 0) {
        return QStringLiteral("−1 oct");
    }
    return QStringLiteral("0 oct");
}

QString formatKnob(KnobFormat format, double value) {
    switch (format) {
    case KnobFormat::Percent:
        return formatPercent(value);
    case KnobFormat::Bars:
        return formatBars(value);
    case KnobFormat::Octave:
        return formatOctave(value);
    }
    return {};
}

double knobPosition(double value, double lower, double upper) {
    // The negated comparison also rejects NaN bounds, and an empty range never reaches the
    // division.
    if (!(upper > lower) || !std::isfinite(value)) {
        return 0;
    }
    return std::clamp((value - lower) / (upper - lower), 0.0, 1.0);
}

quint32 knobColor(double position) {
    const double p = std::clamp(position, 0.0, 1.0);
    // Red runs from 79 to 139 and green from 227 to 108 while blue stays at 255. At 0.5 that gives
    // red 109 and green 168.
    const auto red = static_cast<quint32>(std::lround(79 + 60 * p));
    const auto green = static_cast<quint32>(std::lround(227 - 119 * p));
    return (red << 16) | (green << 8) | 0xFF;
}

double knobAngle(double position, double sweep) {
    // With the default sweep the pointer goes from 135 through 270 at the middle to 405, which is
    // 45 degrees past a full turn.
    return position * sweep + 135;
}

double snapToStep(double value, double step) {
    if (!(step > 0)) {
        return value;
    }
    return step * std::round(value / step);
}

double knobDragValue(double startValue, double dy, bool fine, double lower, double upper,
                     std::optional<double> step) {
    const double divisor = fine ? knobFineDragPoints : knobDragPoints;
    // Upward travel is negative, so the subtraction raises the value. For Length from 64 with dy
    // -50: 64 + 240 * 50 / 220 is about 118.5, which snaps to 120.
    double value = startValue - (upper - lower) * (dy / divisor);
    // NaN would pass through the clamp unchanged, so it is replaced first.
    if (!std::isfinite(value)) {
        value = lower;
    }
    value = std::clamp(value, lower, upper);
    // Snapping comes after the clamp, so the result stays in range only while both bounds are
    // multiples of the step, as 16 and 256 are of 4.
    if (step) {
        value = snapToStep(value, *step);
    }
    return value;
}

QString knobTooltip(const QString& title) {
    // Capitalised: first letter of each word upper case, the rest lower case.
    QString capitalised = title.toLower();
    bool start = true;
    for (QChar& c : capitalised) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return capitalised + QStringLiteral(": drag up/down · %1 fine · double-click resets")
                             .arg(shortcuts::option());
}

} // namespace play
