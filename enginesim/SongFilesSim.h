#pragma once

#include "ActionReply.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace enginesim {

class Song;

// The engine's song files. A saved song is a folder holding "song.velmorin" (the song's state
// as JSON, with its name and its takes); the engine answers the action "song" (save, open,
// recent, recover), reports the song's file state in the snapshot's "song" block, and keeps
// its own autosaved copy of the song being played, which an engine started later offers back
// ("previous"). Without a support folder (a song driven directly by a test) nothing is kept
// on disk beyond the songs saved and the recent list lives in memory.
class SongFilesSim {
public:
    // The engine's application-support folder: "autosave/song.velmorin" and "recent.json"
    // live there. Set once, before the first action.
    void setSupportFolder(const QString& folder);

    // {"op": "save" | "open" | "recent" | "recover", "path"}.
    ActionReply act(Song& song, const QJsonValue& value);
    // The snapshot's "song" block; writes the autosaved copy first when the song changed.
    QJsonObject block(const Song& song);
    // The song was cleared or started again: a new song without a file.
    void songCleared(const Song& song);
    // The engine ends cleanly: an autosaved copy of this run whose song has nothing unsaved
    // is not needed again.
    void engineEnding(const Song& song);

    // The takes folder the client asked for ("prefs").
    void setTakesDir(const QString& folder) { takesDir_ = folder; }
    QString takesDir() const { return takesDir_; }

    bool dirty(const Song& song) const;
    std::optional<QString> path() const { return path_; }

private:
    struct Take {
        QString role;
        QString file;
    };
    struct Autosave {
        QString path;
        qint64 savedAt = 0; // seconds since 1970
        qint64 steps = 0;
        qint64 bars = 0;
        std::optional<QString> name;
        bool previous = false;
        QByteArray fingerprint;
    };
    struct RecentEntry {
        QString path;
        QString name;
    };

    ActionReply save(Song& song, const QString& path);
    ActionReply open(Song& song, const QString& path);
    ActionReply recent();
    ActionReply recover(Song& song);
    void loadPrevious();
    void writeAutosave(const Song& song);
    void remember(const QString& path, const QString& name);
    void storeRecent() const;
    QString autosavePath() const;
    static QByteArray fingerprint(const Song& song);

    QString supportFolder_;
    bool previousLoaded_ = false;
    std::optional<QString> path_; // the song.velmorin of the song's folder
    std::optional<QString> name_;
    std::optional<QString> savedAt_;
    bool opened_ = false;
    QByteArray savedFingerprint_;
    QList<Take> takes_;
    std::optional<Autosave> autosave_;
    QList<RecentEntry> recent_;
    QString takesDir_;
};

} // namespace enginesim
