/*
 * Turns the recording state, beat positions and frame time into the texts, light levels, arc and
 * counters of the record controls. The functions keep no state and compare the state by its exact
 * text; an unknown one gets the fallback texts, but recLit and recAnimates count it as active.
 * recLevels takes its movement from armedPulse and beatFlash. For the field, fieldKind picks the
 * branch of fieldHeader, and fieldOverdubPending keeps the header and the pass text in agreement
 * about a waiting overdub.
 */
#include "play/model/RecordFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

namespace {

bool is(const QString& state, const char* name) {
    return state == QLatin1String(name);
}

constexpr quint32 teal = 0x2FD6B0;
constexpr quint32 aqua = 0x6FF7D8;
constexpr quint32 violet = 0x8B6CFF;
constexpr quint32 white = 0xFFFFFF;

} // namespace

QString recCaption(const QString& state, const RecTarget& target) {
    if (is(state, "armed") || is(state, "counting")) {
        return QStringLiteral("ESC CANCELS");
    }
    if (is(state, "recording")) {
        return QStringLiteral("R TO STOP");
    }
    if (is(state, "finishing")) {
        return QStringLiteral("ON THE BAR");
    }
    return (target.overdub ? QStringLiteral("OVERDUB → ") : QStringLiteral("REC → ")) +
           target.label;
}

QString recTooltip(const QString& state, const RecTarget& target) {
    if (is(state, "armed")) {
        return QStringLiteral("Armed: one bar of count-in starts on the next bar. R or click to "
                              "cancel, Esc cancels.");
    }
    if (is(state, "counting")) {
        return QStringLiteral("Counting in. Recording starts on the next bar. Esc cancels.");
    }
    if (is(state, "recording")) {
        return QStringLiteral("Recording. R or click to stop; the take ends on the next bar, so "
                              "it is whole bars.");
    }
    if (is(state, "finishing")) {
        return QStringLiteral("Finishing: the take ends on the bar.");
    }
    // From here on the state is idle or unknown, and the text depends on the target alone. Overdub
    // is tested before the loop, so it wins whatever songLoop says.
    if (target.overdub) {
        return QStringLiteral("Record (R): one bar of count-in, then one pass of the loop, summed "
                              "onto ") +
               target.label + QStringLiteral(" (overdub).");
    }
    if (!target.songLoop) {
        return QStringLiteral("Record (R) a new take, ") + target.label +
               QStringLiteral(": one bar of count-in, then record until you press R again "
                              "(ends on the bar).");
    }
    return QStringLiteral("Record (R) a new take, ") + target.label +
           QStringLiteral(": one bar of count-in, then one pass of the loop.");
}

bool recLit(const QString& state) {
    return !is(state, "idle");
}

double armedPulse(double t) {
    // Swings between 0 and 1 with a period of 4/3 seconds, reaching 1 first at t = 1/3.
    return 0.5 + 0.5 * std::sin(1.5 * std::numbers::pi * t);
}

double beatFlash(double beatsToNextBar) {
    // The beats left count down, so the distance up to the next whole number is the time since the
    // last beat: 3.75 left gives 0.25 and a flash of about 0.32. The small offset makes a value a
    // hair above a whole number count as that beat already; u is then just below 0 and the flash
    // is full.
    const double u = std::ceil(beatsToNextBar - 0.000001) - beatsToNextBar;
    if (!std::isfinite(u)) {
        return 0;
    }
    return u < 0 ? 1 : std::exp(-4.5 * u);
}

RecLevels recLevels(const QString& state, double t, double beatsToNextBar, bool hover) {
    RecLevels levels;
    if (is(state, "armed")) {
        const double s = armedPulse(t);
        levels = {0.55 + 0.45 * s, 0.25 + 0.6 * s, 1 + 0.025 * s, 0};
    } else if (is(state, "counting")) {
        const double k = beatFlash(beatsToNextBar);
        levels = {0.8 + 0.2 * k, 0.45 + 0.55 * k, 1 + 0.06 * k, 0};
    } else if (is(state, "recording")) {
        levels = {1, 0.95, 1, 0};
    } else if (is(state, "finishing")) {
        levels = {1, 0.7, 1, 0};
    } else {
        levels = {hover ? 0.62 : 0.45, hover ? 0.35 : 0.22, 1, 0};
    }
    // Replaces the zeros set above, and must come after them because it reads the glow.
    // Recording's 0.95 gives about 0.97. An unknown state has the idle core and glow but takes
    // this formula for its ring.
    levels.ringOpacity =
        is(state, "idle") ? (hover ? 0.55 : 0.38) : std::min(0.35 + 0.65 * levels.glow, 1.0);
    return levels;
}

RecArc recArc(const QString& state, double t, double beats) {
    if (is(state, "recording")) {
        // Wraps the position into one bar of four beats, so 6 beats give 2 and half a circle.
        // Using floor keeps negative positions in range too: -1 becomes 3.
        const double b = std::isfinite(beats) ? beats - 4 * std::floor(beats / 4) : 0;
        return {b / 4, 1};
    }
    if (is(state, "finishing")) {
        // The absolute value doubles the blink rate, and the strength stays between 0.45 and 1.
        return {1, 0.45 + 0.55 * std::abs(std::sin(6 * t))};
    }
    return {};
}

bool recAnimates(const QString& state) {
    return !is(state, "idle");
}

int countInNumber(double beatsToNextBar, std::optional<int> server) {
    // Rounds up, so 2.3 beats left shows 3. The offset stops a tiny excess such as 3.0000001 from
    // showing 4, and a non-finite clock reads as 4.
    const double c = std::isfinite(beatsToNextBar) ? std::ceil(beatsToNextBar - 0.000001) : 4;
    // Clamping before the cast keeps the conversion to int defined for huge values.
    int n = static_cast<int>(std::clamp(c, 1.0, 4.0));
    // With a local 3, an engine's 2 or 4 is ignored, while its 1 is shown.
    if (server && std::abs(*server - n) >= 2) {
        n = *server;
    }
    return n;
}

double elapsedBeats(std::optional<double> startedAt, std::optional<double> stoppedAt, double bpm,
                    double t) {
    if (!startedAt) {
        return 0;
    }
    const double end = stoppedAt ? *stoppedAt : t;
    // A stop time still ahead of t doesn't count yet, so the figure never runs ahead of the frame.
    // At 120 bpm, 3 seconds give 6 beats.
    const double e = bpm * (std::min(end, t) - *startedAt) / 60;
    return e > 0 && std::isfinite(e) ? e : 0;
}

ElapsedBarsText elapsedBarsText(double beats, std::optional<qint64> loopBars, bool finishing) {
    // The cap keeps the conversion to qint64 defined; NaN, infinite and negative input read as 0.
    const double e = beats > 0 && std::isfinite(beats) ? std::min(beats, 1e12) : 0;
    const auto bars = static_cast<qint64>(std::floor(e / 4));
    const auto beat = static_cast<qint64>(std::floor(e - 4.0 * static_cast<double>(bars)));
    ElapsedBarsText text;
    // A running take shows the bar it is in, a finishing one the bars completed: 9.5 beats read
    // "3" with tail ".2", but "2" when finishing. Without this, a take ending at exactly 12 beats
    // would read 4 bars instead of 3.
    text.bars = QString::number(finishing ? bars : bars + 1);
    text.tail = loopBars ? QStringLiteral("/%1").arg(*loopBars)
                         : QStringLiteral(".%1").arg(std::clamp<qint64>(beat, 0, 3) + 1);
    return text;
}

BarBeat barBeat(double beats, std::optional<qint64> endBar) {
    // An end bar overrides the position with the start of its last beat: bar 8 gives 31, which
    // reads as bar 8, beat 4, with the lamp bright.
    double b = endBar ? static_cast<double>(*endBar - 1) * 4 + 3 : beats;
    if (!std::isfinite(b)) {
        b = 0;
    }
    b = std::clamp(b, -1e12, 1e12);
    // Rounding down rather than toward zero keeps positions before the start consistent: -1 reads
    // as bar 0, beat 4.
    const double barIndex = std::floor(b / 4);
    BarBeat out;
    out.bar = static_cast<qint64>(barIndex) + 1;
    out.beat = std::clamp(static_cast<int>(std::floor(b - 4 * barIndex)) + 1, 1, 4);
    out.bright = b - std::floor(b) < 0.18;
    return out;
}

FieldKind fieldKind(const QString& recState) {
    if (is(recState, "counting")) {
        return FieldKind::Counting;
    }
    if (is(recState, "recording") || is(recState, "finishing")) {
        return FieldKind::Recording;
    }
    // "armed" has no kind of its own and lands here, so fieldHeader tests for it again under
    // Status.
    return FieldKind::Status;
}

bool fieldOverdubPending(const FieldState& state) {
    return state.overdub && state.passes > 0 && is(state.recState, "idle");
}

QString fieldHeader(const FieldState& state) {
    switch (fieldKind(state.recState)) {
    case FieldKind::Counting:
        return (state.overdub ? QStringLiteral("COUNT-IN · ") : QStringLiteral("COUNT-IN → ")) +
               state.target;
    case FieldKind::Recording:
        if (is(state.recState, "finishing")) {
            return QStringLiteral("FINISHING · ") + state.target;
        }
        return (state.overdub ? QStringLiteral("OVERDUB · ") : QStringLiteral("REC → ")) +
               state.target;
    case FieldKind::Status:
        // Can't clash with the armed test below, since a pending overdub needs the state "idle".
        if (fieldOverdubPending(state)) {
            return QStringLiteral("OVERDUB · ") + state.target;
        }
        if (is(state.recState, "armed")) {
            return (state.overdub ? QStringLiteral("OVERDUB · ") : QStringLiteral("REC → ")) +
                   state.target;
        }
        return {};
    }
    return {};
}

QString fieldPassText(const FieldState& state) {
    if (is(state.recState, "recording") && state.overdub) {
        // The pass under way isn't in the count yet: with passes at 2 this reads PASS 3, while the
        // waiting case below reads PASS 2.
        return QStringLiteral("· PASS %1").arg(state.passes + 1);
    }
    if (fieldOverdubPending(state)) {
        return QStringLiteral("· PASS %1").arg(state.passes);
    }
    return {};
}

QList<StatusItem> statusLine(const FieldState& state) {
    const bool paused = state.transport == QLatin1String("paused");
    QList<StatusItem> items;
    if (state.reviewing) {
        items.append({QStringLiteral("listening"),
                      state.held ? QStringLiteral("AT THE END")
                      : paused   ? QStringLiteral("LISTENING ❚❚")
                                 : QStringLiteral("LISTENING"),
                      teal, 1});
    }
    if (state.loop) {
        items.append({QStringLiteral("loop"), QStringLiteral("LOOP %1").arg(*state.loop), aqua, 1});
    }
    // Listening back already marks the pause in its own item, so this one is left out there. A
    // loop and a pause can both show, in that order.
    if (paused && !state.reviewing) {
        items.append({QStringLiteral("paused"), QStringLiteral("PAUSED"), violet, 1});
    }
    // These conditions hold exactly when nothing was added above, so the line is never empty.
    if (!paused && !state.loop && !state.reviewing) {
        items.append({QStringLiteral("place"),
                      state.songComplete ? QStringLiteral("END") : QStringLiteral("BAR · BEAT"),
                      white, 0.68});
    }
    return items;
}

} // namespace play
