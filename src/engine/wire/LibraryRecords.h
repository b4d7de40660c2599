#pragma once

// Library records that arrive in the answers of library requests: sample
// folders, health reports and file rows. Lenient like the library block.

#include "engine/wire/JsonFwd.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// One sample folder; identified by `id`.
struct LibRoot {
    qint64 id = 0;
    QString path;
    std::optional<QString> label;
    std::optional<double> lastScan;
    qint64 nFiles = 0;
    qint64 nPresent = 0;
    qint64 nUsable = 0;
    bool exists = true;
    std::optional<qint64> nestedIn;

    // The label when it is not empty, else the folder's own name.
    QString displayName() const;

    bool operator==(const LibRoot&) const = default;
};

struct LibTotals {
    qint64 files = 0;
    qint64 analysed = 0;
    qint64 usable = 0;
    qint64 missing = 0;
    qint64 dups = 0;
    qint64 errors = 0;

    bool operator==(const LibTotals&) const = default;
};

// A role and tempo-band cell that holds few files.
struct LibThin {
    QString role;
    QString band;
    qint64 n = 0;

    bool operator==(const LibThin&) const = default;
};

// What changed between two health reports.
struct LibDelta {
    std::optional<double> since;
    qint64 files = 0;
    qint64 usable = 0;
    QMap<QString, qint64> roles; // only roles that changed
    QStringList filled;          // "role band" cells no longer thin
    QStringList newlyThin;       // "role band" cells that became thin
    bool fromScan = false;       // never on the wire: true when built by healthDelta

    bool operator==(const LibDelta&) const = default;
};

// A health report of the whole library.
struct LibHealth {
    std::optional<double> at;
    LibTotals totals;
    QMap<QString, qint64> roles;
    QStringList bands;
    QMap<QString, QMap<QString, qint64>> grid; // role, then tempo band
    QMap<QString, qint64> keys;
    QList<LibThin> thin;
    QStringList sentences; // tidied for the player
    std::optional<LibDelta> coverageDelta;

    bool operator==(const LibHealth&) const = default;
};

// What the engine's analysis heard in a file.
struct LibAnalysis {
    std::optional<double> bpm;
    std::optional<double> bpmConf;
    std::optional<QString> key;
    std::optional<double> keyConf;
    std::optional<qint64> bars;
    std::optional<QString> error;

    bool operator==(const LibAnalysis&) const = default;
};

// The user's corrections of a file's labels.
struct LibOverride {
    std::optional<QString> role;
    std::optional<double> bpm;
    std::optional<QString> key;
    std::optional<qint64> bars;
    std::optional<QString> note;

    bool operator==(const LibOverride&) const = default;
};

// One piece of labelling evidence.
struct LibEvidence {
    QString source;
    std::optional<double> bpm;
    std::optional<QString> key;
    std::optional<QString> role;
    std::optional<double> conf;

    bool operator==(const LibEvidence&) const = default;
};

// One file of the library; identified by `id`.
struct LibRow {
    qint64 id = 0;
    QString name;
    QString path;
    std::optional<QString> pack;
    std::optional<qint64> rootId;
    bool missing = false;
    std::optional<double> duration;
    std::optional<QString> role;
    std::optional<QString> roleSrc;
    std::optional<double> roleConf;
    std::optional<double> bpm;
    std::optional<QString> bpmSrc;
    std::optional<double> bpmConf;
    std::optional<QString> key;
    std::optional<QString> keySrc;
    std::optional<double> keyConf;
    std::optional<bool> keyAgree; // also takes a number
    std::optional<qint64> bars;
    std::optional<double> energy;
    bool usable = false;
    std::optional<QString> reason; // at most 80 characters
    std::optional<LibOverride> override;
    bool you = false;
    std::optional<LibAnalysis> analysis;
    QList<LibEvidence> evidence;

    // The pack when it is not empty, else the name of the folder that holds
    // the file.
    QString packName() const;

    bool operator==(const LibRow&) const = default;
};

LibRoot decodeLibRoot(simdjson::dom::object json);
LibTotals decodeLibTotals(simdjson::dom::object json);
LibThin decodeLibThin(simdjson::dom::object json);
LibDelta decodeLibDelta(simdjson::dom::object json);
LibHealth decodeLibHealth(simdjson::dom::object json);
LibAnalysis decodeLibAnalysis(simdjson::dom::object json);
LibOverride decodeLibOverride(simdjson::dom::object json);
LibEvidence decodeLibEvidence(simdjson::dom::object json);
LibRow decodeLibRow(simdjson::dom::object json);

// What a scan changed, from the report taken before it and the one after.
LibDelta healthDelta(const LibHealth& before, const LibHealth& after);

} // namespace engine
