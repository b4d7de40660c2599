#pragma once

// Snapshots as an engine writes them, for feeding a client in tests: a
// builder for the playing song (bar, plan, options, map, review, ATMOS), the
// lanes and song-file blocks, and applying JSON to a client.

#include "engine/model/EngineClient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tuple>

namespace kit {

// Decodes the snapshot and applies it; a test failure when it does not decode.
void applySnapshot(engine::EngineClient& client, const QByteArray& json);
void applySnapshot(engine::EngineClient& client, const QJsonObject& json);

// A playing song's snapshot.
struct Snap {
    qint64 bar = 0;
    double beat = 0;
    qint64 songBars = 64;
    double bpm = 120;
    bool running = true;
    QString transport = QStringLiteral("playing");
    bool complete = false;
    int options = 8;
    // (name, start, bars)
    QList<std::tuple<QString, int, int>> plan{{QStringLiteral("intro"), 0, 8},
                                              {QStringLiteral("verse"), 8, 16},
                                              {QStringLiteral("chorus"), 24, 8},
                                              {QStringLiteral("outro"), 32, 32}};
    QList<qint64> stepBars; // one committed step per entry
    std::optional<QJsonObject> review;
    std::optional<QJsonValue> atmos; // null included

    QByteArray json() const;
};

// A review block; returning: absent (engine without returning bars), null or a bar.
QJsonObject reviewBlock(bool active, qint64 bar, qint64 frontier, bool atFrontier = false,
                        std::optional<QJsonValue> returning = std::nullopt);

// A snapshot with lanes: each entry "role" or "role:gain:mute:solo:active";
// `extra` is more members as JSON text.
QByteArray lanesSnapshot(const QStringList& lanes, const QByteArray& extra = {});

// One song block.
QJsonObject songBlock(std::optional<QString> path = std::nullopt, bool dirty = false,
                      std::optional<QString> name = std::nullopt);
QJsonObject autosaveBlock(const QString& path, int steps, int bars, bool previous,
                          const QString& savedAt = QStringLiteral("1700000000"));
// A snapshot with `steps` committed steps (map path and history) and the song
// block when given.
QJsonObject stepsSnapshot(int steps, std::optional<QJsonObject> song = std::nullopt,
                          bool ready = true);

} // namespace kit
