#pragma once

// The library block of a snapshot ("library"): the engine's summary of the
// sample library, its scans, the rebuild of the keys' pools, drive news and
// the loop-quality scorer.
//
// Library records are lenient: every field has a default, one unusable
// element empties a whole list or map, and a record fails only when its value
// is not an object. Flags read only true and false unless a field also takes
// a number (not zero is true).

#include "engine/wire/JsonFwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// One scan of sample folders. Taken as sent: counts are not clamped.
struct LibJob {
    QString state = QStringLiteral("running"); // "cancelling" while a stop is under way
    std::optional<qint64> rootId;
    qint64 done = 0;
    std::optional<qint64> total;
    std::optional<double> rate;
    std::optional<double> etaS;
    QString phase = QStringLiteral("start"); // "walk" while files are being found
    QList<qint64> roots;
    std::optional<double> startedAt;
    std::optional<double> finishedAt;
    std::optional<QString> error;

    bool operator==(const LibJob&) const = default;
};

// The rebuild of the keys' sample pools.
struct LibRebuild {
    std::optional<QString> state;
    std::optional<qint64> installedBar;

    bool operator==(const LibRebuild&) const = default;
};

// The mount state of one sample folder (the block's "roots").
struct LibMount {
    qint64 id = 0;
    QString path;
    std::optional<QString> label;
    bool mounted = true;
    std::optional<QString> volume;

    bool operator==(const LibMount&) const = default;
};

// New subfolders found in one sample folder.
struct LibNewFolders {
    std::optional<qint64> rootId;
    QString root;
    std::optional<QString> label;
    QStringList folders;

    bool operator==(const LibNewFolders&) const = default;
};

// The loop-quality scorer's status.
struct LibQuality {
    // An installed scorer.
    struct Pack {
        std::optional<QString> version; // at most 24 characters
        std::optional<QString> path;    // at most 1024 characters
        std::optional<qint64> format;

        bool operator==(const Pack&) const = default;
    };

    // A scoring job, read with its limits: `done` never above `total`, rate in
    // 0..1,000,000, times of 1e11 s or more absent.
    struct Job {
        QString state = QStringLiteral("running"); // "running", "done", "stopped", "error", "other"
        qint64 done = 0;
        std::optional<qint64> total;
        std::optional<double> rate;
        std::optional<double> etaS;
        std::optional<double> startedAt;
        std::optional<double> finishedAt;
        std::optional<QString> error; // tidied for the player
        std::optional<QString> line;
        std::optional<QString> phase; // "starting" or "loading" while the scorer starts

        // Still starting: running, nothing scored, phase "starting" or "loading".
        bool isStarting() const;

        bool operator==(const Job&) const = default;
    };

    bool available = false;
    std::optional<QString> source; // "env", "prefs", "pack" or "other"
    std::optional<Pack> pack;
    std::optional<Pack> incompatible;
    qint64 scored = 0;
    qint64 pending = 0;
    qint64 weeded = 0;
    bool autoScore = true; // "auto": new loops are scored automatically
    std::optional<Job> job;

    bool operator==(const LibQuality&) const = default;
};

// The library block.
struct LibraryWire {
    std::optional<QString> dbPath;
    bool poolsFromLibrary = false;
    qint64 nRoots = 0;
    qint64 nFiles = 0;
    qint64 nUsable = 0;
    std::optional<LibJob> job;
    std::optional<LibJob> lastJob;
    std::optional<double> lastHealthAt;
    std::optional<qint64> auditioning;
    double auditionLevel = 0;
    bool firstRun = false;
    std::optional<QString> message;
    std::optional<LibRebuild> rebuild;
    std::optional<QString> error;
    QList<LibMount> mounts; // the key is "roots"
    QStringList unmounted;
    std::optional<QString> driveMessage;
    QList<LibNewFolders> newFolders;
    std::optional<QString> newFoldersMessage;
    std::optional<LibQuality> quality;

    bool operator==(const LibraryWire&) const = default;
};

LibraryWire decodeLibraryWire(simdjson::dom::object json);
LibJob decodeLibJob(simdjson::dom::object json);
LibRebuild decodeLibRebuild(simdjson::dom::object json);
LibMount decodeLibMount(simdjson::dom::object json);
LibNewFolders decodeLibNewFolders(simdjson::dom::object json);
LibQuality decodeLibQuality(simdjson::dom::object json);
LibQuality::Pack decodeLibQualityPack(simdjson::dom::object json);
LibQuality::Job decodeLibQualityJob(simdjson::dom::object json);

} // namespace engine
