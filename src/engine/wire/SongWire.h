#pragma once

// The song-file records: the snapshot blocks "song" and "engine", and the
// reply to the song command "recent".

#include "engine/wire/JsonFwd.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace engine {

// The engine's autosaved copy of the song, a candidate for recovery.
struct SongAutosave {
    QString path;
    qint64 bars = 0;  // never negative
    QString savedAt;  // as sent, or a number of seconds written without fraction
    qint64 steps = 0; // never negative
    std::optional<QString> name;
    bool previous = false; // from an earlier run of the engine

    // The time of the autosave as the recover card shows it: "HH:mm" when it
    // falls on the day of `now`, else "d MMM HH:mm", in local time; empty when
    // `savedAt` names no moment.
    QString savedAtText(const QDateTime& now) const;
    QString savedAtText() const { return savedAtText(QDateTime::currentDateTime()); }

    bool operator==(const SongAutosave&) const = default;
};

// A clip the engine replaced because its file was missing.
struct SubstitutedClip {
    struct Clip {
        std::optional<QString> name;
        std::optional<QString> path;

        bool operator==(const Clip&) const = default;
    };

    QString role;
    std::optional<Clip> from; // read strictly: a name or path that is not text drops it
    std::optional<Clip> to;
    QList<qint64> steps;

    bool operator==(const SubstitutedClip&) const = default;
};

// The song-file state ("song").
struct SongWire {
    std::optional<QString> path; // absent while the song has no file
    std::optional<QString> name;
    std::optional<QString> savedAt;
    bool dirty = false;
    bool opened = false;
    bool listenReady = false;
    std::optional<qint64> frontier;
    QList<SubstitutedClip> substituted;
    std::optional<SongAutosave> autosave;

    bool operator==(const SongWire&) const = default;
};

// Facts about the engine process ("engine").
struct EngineWire {
    std::optional<qint64> pid;
    std::optional<qint64> port;
    bool keepEngine = false;
    qint64 clients = 0;
    bool shuttingDown = false;

    bool operator==(const EngineWire&) const = default;
};

// One recently used song; identified by its path.
struct RecentSong {
    QString path;
    QString name; // the file name without extension when the engine sends none
    bool exists = true;
    std::optional<QString> modified;

    bool operator==(const RecentSong&) const = default;
};

// The reply to "recent": no list when the reply has none.
struct RecentReply {
    std::optional<QList<RecentSong>> recent;

    bool operator==(const RecentReply&) const = default;
};

// The name of a song for its path when the engine gives none: the last path
// component without its extension ("Night Drive.velmorin" gives Night Drive),
// and for the song file "song.velmorin" of a song folder, the folder's name
// ("/Songs/Loop/song.velmorin" gives Loop).
QString songNameFromPath(const QString& path);

SongWire decodeSongWire(simdjson::dom::object json);
SongAutosave decodeSongAutosave(simdjson::dom::object json);
SubstitutedClip decodeSubstitutedClip(simdjson::dom::object json);
EngineWire decodeEngineWire(simdjson::dom::object json);
RecentSong decodeRecentSong(simdjson::dom::object json);

// The reply body of "recent". Nothing when the body is not a JSON object or
// its "recent" is present but not a list of objects.
std::optional<RecentReply> decodeRecentReply(QByteArrayView body);

// The frontier, when present, into 0..songBars.
void sanitizeSongWire(SongWire& song, qint64 songBars);

} // namespace engine
