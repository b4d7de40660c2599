#pragma once

// The song core of an engine snapshot: configuration, plan, key options,
// lanes, song map, history, knobs and pads.

#include "engine/wire/DetectedKey.h"
#include "engine/wire/JsonFwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// The song configuration.
struct Cfg {
    double bpm = 90;
    QString key = QStringLiteral("A");
    bool minor = true;
    QString profile = QStringLiteral("-");
    qint64 songBars = 64;
    std::optional<QString> tempoNote; // never empty; at most 200 characters

    bool operator==(const Cfg&) const = default;
};

// One section of the song's plan.
struct PlanSection {
    QString name;
    qint64 start = 0;
    qint64 bars = 0;

    bool operator==(const PlanSection&) const = default;
};

// One lit key.
struct Option {
    QString label; // cleaned
    QString move = QStringLiteral("hold");
    QString why; // cleaned
    double energy = 0;
    std::optional<QString> hue;
    QStringList newLanes;  // "new"
    QStringList goneLanes; // "gone"
    std::optional<QStringList> stackAfter;

    bool operator==(const Option&) const = default;
};

// One lane.
struct Lane {
    QString role;
    QString name;
    QList<double> peaks;
    double phase = 0;
    double bars = 2; // at least 0.25 as read
    std::optional<double> gainDb;
    std::optional<double> defaultDb; // "default_db", "default_gain_db", "gain_default_db"
    std::optional<bool> mute;
    std::optional<bool> solo;
    std::optional<double> level;
    std::optional<bool> active;
    std::optional<qint64> passes;
    std::optional<DetectedKey> detectedKey;
    std::optional<bool> pendingActive;
    std::optional<bool> pendingRemove;
    std::optional<bool> stretched;
    std::optional<double> stretch;

    bool operator==(const Lane&) const = default;
};

// One committed step of the song map.
struct PathStep {
    qint64 bar = 0;
    QString label; // cleaned
    QString move;
    double energy = 0.3;
    QString section;
    std::optional<qint64> step;
    QStringList substituted;

    bool operator==(const PathStep&) const = default;
};

// The options not taken at one bar.
struct Ghost {
    qint64 bar = 0;
    QStringList labels; // each cleaned

    bool operator==(const Ghost&) const = default;
};

// A loop region.
struct LoopSpan {
    qint64 start = 0;
    qint64 bars = 4;

    bool operator==(const LoopSpan&) const = default;
};

// The song map.
struct WireMap {
    QList<PathStep> path;
    QList<Ghost> ghosts;
    QList<double> energy;
    std::optional<LoopSpan> loop;

    bool operator==(const WireMap&) const = default;
};

// One committed move as the history lists it.
struct HistoryItem {
    qint64 bar = 0;
    QString label; // not cleaned
    QString section;
    std::optional<QString> move;
    std::optional<double> energy;

    bool operator==(const HistoryItem&) const = default;
};

// The four song knobs.
struct Knobs {
    double energy = 0.5;
    double wander = 0.5;
    double length = 64;
    double tone = 0;

    // Sets the knob named exactly "energy", "wander" or "length"; any other
    // name sets `tone`. No clamping.
    void setField(const QString& name, double value);

    bool operator==(const Knobs&) const = default;
};

// One drum pad.
struct Pad {
    qint64 id = 0;
    QString label;
    QString name;

    bool operator==(const Pad&) const = default;
};

// The four built-in pads (KICK, SNARE, HAT, FILL; ids 0..3) used while the
// engine sends none. Built once.
const QList<Pad>& defaultPads();

Cfg decodeCfg(simdjson::dom::object json);
PlanSection decodePlanSection(simdjson::dom::object json);
Option decodeOption(simdjson::dom::object json);
Lane decodeLane(simdjson::dom::object json);
PathStep decodePathStep(simdjson::dom::object json);
Ghost decodeGhost(simdjson::dom::object json);
LoopSpan decodeLoopSpan(simdjson::dom::object json);
WireMap decodeWireMap(simdjson::dom::object json);
HistoryItem decodeHistoryItem(simdjson::dom::object json);
Knobs decodeKnobs(simdjson::dom::object json);
Pad decodePad(simdjson::dom::object json);

} // namespace engine
