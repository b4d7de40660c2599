#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The record column and the record field: captions, tooltips, the REC
// button's animation levels, the count-in, the elapsed bars of a take and the
// bar and beat readout, all from the recording state, the clock and the
// frame time (seconds since 2001, the clock's time base).
namespace play {

// What the record column knows of the next take.
struct RecTarget {
    QString label;         // "YOU 2"
    bool overdub = false;  // the next take overdubs the loop
    bool songLoop = false; // the song map has a loop
};

// "REC → YOU 2", "OVERDUB → YOU 2", "ESC CANCELS", "R TO STOP", "ON THE BAR".
QString recCaption(const QString& state, const RecTarget& target);
QString recTooltip(const QString& state, const RecTarget& target);
// "idle" and any state but the four named ones count as idle in texts and
// levels; only "idle" itself is dark (cable, caption, halo, dot).
bool recLit(const QString& state);

// The REC button's levels for one frame.
struct RecLevels {
    double core = 0.45;
    double glow = 0.22;
    double ringScale = 1;
    double ringOpacity = 0.38;
};

// s: the armed pulse at frame time t; k: the count-in beat flash from the
// clock's beats to the next bar.
double armedPulse(double t);
double beatFlash(double beatsToNextBar);
RecLevels recLevels(const QString& state, double t, double beatsToNextBar, bool hover);
// The bar arc while recording (position in the bar) or finishing (blink):
// (fraction of the circle, strength).
struct RecArc {
    double fraction = 0;
    double strength = 0;
};
RecArc recArc(const QString& state, double t, double beats);
// The state redraws on every frame (all but "idle").
bool recAnimates(const QString& state);

// The count-in number: the local count (1-4) unless the engine's differs by
// 2 or more.
int countInNumber(double beatsToNextBar, std::optional<int> server);

// Elapsed beats of the take at t.
double elapsedBeats(std::optional<double> startedAt, std::optional<double> stoppedAt, double bpm,
                    double t);
struct ElapsedBarsText {
    QString bars; // "3"
    QString tail; // ".2" or "/4"
};
ElapsedBarsText elapsedBarsText(double beats, std::optional<qint64> loopBars, bool finishing);

// The bar and beat readout at a position in beats (or fixed at the last
// beat of the last bar when the song is complete).
struct BarBeat {
    qint64 bar = 1;      // shown bar, from 1
    int beat = 1;        // 1-4
    bool bright = false; // the lamp's first 0.18 of a beat
};
BarBeat barBeat(double beats, std::optional<qint64> endBar);

// The record field's header and status line.
struct FieldState {
    QString recState = QStringLiteral("idle");
    QString transport = QStringLiteral("stopped");
    std::optional<qint64> loop; // the loop length shown
    bool songComplete = false;  // and not listening back
    QString target;
    bool overdub = false;
    qint64 passes = 0;
    bool reviewing = false;
    bool held = false; // listening back at the frontier
};

// One coloured item of the status line.
struct StatusItem {
    QString key; // what the item tells ("listening", "loop", "paused", "place")
    QString text;
    quint32 color = 0; // 0xRRGGBB
    double opacity = 1;
    bool operator==(const StatusItem&) const = default;
};

enum class FieldKind { Counting, Recording, Status };
FieldKind fieldKind(const QString& recState);
// "COUNT-IN → YOU 2", "REC → YOU 2", "OVERDUB · YOU 2", "FINISHING · YOU 2".
QString fieldHeader(const FieldState& state);
// "· PASS 3" while recording an overdub (the pass being recorded) and while
// an overdub waits (the passes so far); empty otherwise.
QString fieldPassText(const FieldState& state);
// The overdub header with the undo pass button shows.
bool fieldOverdubPending(const FieldState& state);
// The status line's items (idle and other states).
QList<StatusItem> statusLine(const FieldState& state);

} // namespace play
