/*
 * Saves, opens, lists and recovers songs as JSON files, and tells whether the song in memory
 * differs from what was last stored. Requests enter through act, which checks them and hands them
 * to save, open, recent or recover; the snapshot side enters through block, which also refreshes
 * the autosaved copy. Both call loadPrevious first, so that what an earlier run left is read
 * before anything overwrites it. Change detection rests on fingerprints of the song's state: one
 * marks the last save or open, another the last autosave. The file, name and takes fields describe
 * the current song and change together once an operation has succeeded.
 */
#include "SongFilesSim.h"

#include "Song.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace enginesim {

namespace {

constexpr qsizetype kRecentLimit = 10;
// Upper bound on what readJson takes into memory, 16777216 bytes; a larger file is treated like an
// unreadable one.
constexpr qint64 kSongFileLimit = 16 * 1024 * 1024;
const char* const kSongFileName = "song.velmorin";

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at any of
// the three steps leaves an existing file at the path as it was. The error pointer may be null
// when the caller has no use for the reason.
bool writeJson(const QString& path, const QJsonObject& object, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

// Gives nullopt alike for a missing, oversized or malformed file and for JSON whose top level is
// not an object, so callers cannot tell these cases apart.
std::optional<QJsonObject> readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kSongFileLimit) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// The song folder a save goes to: "…/X/song.velmorin" and "…/X.velmorin" give "…/X"; any
// other path is the folder itself.
QString songFolderFor(const QString& path) {
    const QFileInfo info(path);
    // This test has to come before the suffix test, because "song.velmorin" carries the same
    // suffix: "/a/X/song.velmorin" would otherwise give "/a/X/song" instead of "/a/X".
    if (info.fileName() == QLatin1String(kSongFileName)) {
        return info.path();
    }
    if (info.suffix() == QLatin1String("velmorin")) {
        // The complete base name drops only the last suffix, so "/a/My.Song.velmorin" gives
        // "/a/My.Song".
        return QDir(info.path()).filePath(info.completeBaseName());
    }
    // Cleaning drops a trailing slash. Without that, save would take an empty file name from
    // "/a/X/" and the song would have no name.
    return QDir::cleanPath(path);
}

// The song file an open reads: a folder's "song.velmorin", "…/X.velmorin" when it is a file,
// else the song folder "…/X" of that name.
QString songFileFor(const QString& path) {
    const QFileInfo info(path);
    // Checked first so that a folder whose own name ends in ".velmorin" is still read as a song
    // folder.
    if (info.isDir()) {
        return QDir(path).filePath(QLatin1String(kSongFileName));
    }
    // Only a path that does not exist is redirected: "/a/X.velmorin" becomes "/a/X/song.velmorin".
    // Other paths come back unchanged, and open refuses them if they are not files.
    if (!info.exists() && info.suffix() == QLatin1String("velmorin")) {
        return QDir(songFolderFor(path)).filePath(QLatin1String(kSongFileName));
    }
    return path;
}

// Takes the last folder of the path, so "/a/X/song.velmorin" gives "X"; open uses it when the file
// holds no name.
QString folderName(const QString& songFile) {
    return QFileInfo(QFileInfo(songFile).path()).fileName();
}

// An empty string counts as absent, so callers can fall back to another name without a second
// test.
std::optional<QString> textValue(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

void SongFilesSim::setSupportFolder(const QString& folder) {
    supportFolder_ = folder;
    // Lets the next loadPrevious read from the new folder.
    previousLoaded_ = false;
}

// Empty without a support folder, which writeAutosave takes as the sign to write nothing.
QString SongFilesSim::autosavePath() const {
    if (supportFolder_.isEmpty()) {
        return {};
    }
    return QDir(supportFolder_)
        .filePath(QStringLiteral("autosave/") + QLatin1String(kSongFileName));
}

// QJsonObject keeps its keys sorted, so equal states give equal compact bytes and therefore equal
// digests. The frontier is removed from a local copy only; files still store it.
QByteArray SongFilesSim::fingerprint(const Song& song) {
    QJsonObject state = song.saveState();
    // Playing on does not change the song; composing does.
    state.remove(QStringLiteral("frontier"));
    return QCryptographicHash::hash(QJsonDocument(state).toJson(QJsonDocument::Compact),
                                    QCryptographicHash::Sha1);
}

// Until a save, open or songCleared has stored a fingerprint, the saved one is empty and equals no
// digest, so the song counts as dirty.
bool SongFilesSim::dirty(const Song& song) const {
    return fingerprint(song) != savedFingerprint_;
}

// What an earlier run of the engine left: its autosaved copy and the recent songs.
void SongFilesSim::loadPrevious() {
    if (previousLoaded_) {
        return;
    }
    // Set before the reads, so a missing or broken file is not tried again on every snapshot.
    previousLoaded_ = true;
    if (supportFolder_.isEmpty()) {
        return;
    }
    if (const auto recent =
            readJson(QDir(supportFolder_).filePath(QStringLiteral("recent.json")))) {
        recent_.clear();
        for (const QJsonValue& value : recent->value(QStringLiteral("recent")).toArray()) {
            const QJsonObject entry = value.toObject();
            // Entries without a usable path are skipped, while a missing name is kept as an empty
            // string.
            if (const auto path = textValue(entry, "path")) {
                recent_.append({*path, entry.value(QStringLiteral("name")).toString()});
            }
        }
    }
    const QString path = autosavePath();
    const auto state = readJson(path);
    if (!state) {
        return;
    }
    Autosave copy;
    copy.path = path;
    // JSON numbers are doubles, which hold a count of seconds exactly, so the cast back loses
    // nothing.
    copy.savedAt = static_cast<qint64>(state->value(QStringLiteral("saved_at")).toDouble());
    copy.steps = state->value(QStringLiteral("steps")).toArray().size();
    // The frontier is a bar index counted from zero, so a frontier of 7 means 8 bars.
    copy.bars = state->value(QStringLiteral("frontier")).toInt() + 1;
    copy.name = textValue(*state, "name");
    // The copy's fingerprint stays empty here, so the first song with a step differs from it and
    // replaces it in writeAutosave.
    copy.previous = true;
    autosave_ = copy;
}

ActionReply SongFilesSim::act(Song& song, const QJsonValue& value) {
    // Must run before any operation: save and open rewrite the recent list on disk, and without
    // the stored entries in memory they would erase them. It also fills in the copy that recover
    // needs.
    loadPrevious();
    const QJsonObject object = value.toObject();
    const QString op = object.value(QStringLiteral("op")).toString();
    const QJsonValue path = object.value(QStringLiteral("path"));
    if (op == u"save" || op == u"open") {
        if (!path.isString() || !QDir::isAbsolutePath(path.toString())) {
            return refused(QStringLiteral("song %1 needs an absolute \"path\"").arg(op), 400);
        }
        return op == u"save" ? save(song, path.toString()) : open(song, path.toString());
    }
    if (op == u"recent") {
        return recent();
    }
    if (op == u"recover") {
        return recover(song);
    }
    return refused(QStringLiteral("unknown song op \"%1\"").arg(op), 400);
}

ActionReply SongFilesSim::save(Song& song, const QString& path) {
    const QString folder = songFolderFor(path);
    const QString file = QDir(folder).filePath(QLatin1String(kSongFileName));
    if (!QDir().mkpath(folder)) {
        return refused(QStringLiteral("cannot create the folder ") + folder, 500);
    }
    // A song saved to a new place is named after its folder.
    const QString name = path_ == file && name_ ? *name_ : QFileInfo(folder).fileName();
    QJsonObject state = song.saveState();
    state.insert(QStringLiteral("name"), name);
    QJsonArray takes;
    for (const Take& take : takes_) {
        takes.append(
            QJsonObject{{QStringLiteral("role"), take.role}, {QStringLiteral("file"), take.file}});
    }
    state.insert(QStringLiteral("takes"), takes);
    QString error;
    if (!writeJson(file, state, &error)) {
        return refused(QStringLiteral("cannot write %1: %2").arg(file, error), 500);
    }
    // From here on the write has succeeded. A failed save returns earlier and leaves path, name
    // and fingerprint alone, so the song stays as dirty as it was.
    path_ = file;
    name_ = name;
    savedAt_ = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    savedFingerprint_ = fingerprint(song);
    remember(file, name);
    return ok({{QStringLiteral("name"), name},
               {QStringLiteral("steps"), static_cast<int>(song.steps())},
               {QStringLiteral("path"), file}});
}

ActionReply SongFilesSim::open(Song& song, const QString& path) {
    const QString file = songFileFor(path);
    if (!QFileInfo(file).isFile()) {
        return refused(QStringLiteral("no song at ") + path);
    }
    const auto state = readJson(file);
    if (!state) {
        return refused(QStringLiteral("%1 is not a song file").arg(file));
    }
    // An empty answer means the state was accepted. Nothing of this object has changed yet, so a
    // refusal keeps the old path, name and takes.
    const QString why = song.restoreState(*state);
    if (!why.isEmpty()) {
        return refused(why + QStringLiteral(": ") + file);
    }
    // Takes whose files are gone are dropped; the others come along.
    takes_.clear();
    QJsonArray dropped;
    const QDir songFolder = QFileInfo(file).dir();
    for (const QJsonValue& value : state->value(QStringLiteral("takes")).toArray()) {
        const QJsonObject take = value.toObject();
        const QString role = take.value(QStringLiteral("role")).toString();
        const QString takeFile = take.value(QStringLiteral("file")).toString();
        // A relative take file is looked up in the song's folder, an absolute one as it stands.
        // Dropped takes are reported in the reply and are absent from the file after the next
        // save.
        if (!takeFile.isEmpty() && QFileInfo::exists(songFolder.absoluteFilePath(takeFile))) {
            takes_.append({role, takeFile});
        } else {
            dropped.append(
                QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("file"), takeFile}});
        }
    }
    const QString name = textValue(*state, "name").value_or(folderName(file));
    path_ = file;
    name_ = name;
    savedAt_ = QFileInfo(file).lastModified().toUTC().toString(Qt::ISODate);
    opened_ = true;
    // Taken from the song after restoring, not from the file, so a freshly opened song is not
    // dirty even if the file holds extra keys.
    savedFingerprint_ = fingerprint(song);
    remember(file, name);
    return ok({{QStringLiteral("name"), name},
               {QStringLiteral("frontier"), song.frontier()},
               {QStringLiteral("steps"), static_cast<int>(song.steps())},
               {QStringLiteral("dropped"), dropped},
               {QStringLiteral("substituted"), QJsonArray{}}});
}

// Existence is checked on every call. A song whose file has gone stays in the list with "exists"
// false and no "modified" time.
ActionReply SongFilesSim::recent() {
    QJsonArray list;
    for (const RecentEntry& entry : recent_) {
        const QFileInfo info(entry.path);
        QJsonObject song{{QStringLiteral("path"), entry.path},
                         {QStringLiteral("name"), entry.name},
                         {QStringLiteral("exists"), info.isFile()}};
        if (info.isFile()) {
            song.insert(QStringLiteral("modified"),
                        info.lastModified().toUTC().toString(Qt::ISODate));
        }
        list.append(song);
    }
    return ok({{QStringLiteral("recent"), list}});
}

ActionReply SongFilesSim::recover(Song& song) {
    if (!autosave_) {
        return {200, QJsonObject{
                         {QStringLiteral("ok"), false},
                         {QStringLiteral("reason"), QStringLiteral("there is no autosaved song")}}};
    }
    // The file is read again because the summary in memory holds no song state and the file may
    // have gone since.
    const auto state = readJson(autosave_->path);
    if (!state) {
        return {200, QJsonObject{
                         {QStringLiteral("ok"), false},
                         {QStringLiteral("reason"), QStringLiteral("the autosaved copy is gone")}}};
    }
    const QString why = song.restoreState(*state);
    if (!why.isEmpty()) {
        return {200, QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("reason"), why}}};
    }
    // The recovered song has no file yet: it is unsaved until the player saves it.
    path_.reset();
    name_ = textValue(*state, "name");
    savedAt_.reset();
    opened_ = true;
    takes_.clear();
    // An empty fingerprint matches no digest, which makes the recovered song dirty until it is
    // saved.
    savedFingerprint_.clear();
    // Marks the copy as matching the song, so the next block does not rewrite it and it keeps its
    // "previous" mark until the song changes.
    autosave_->fingerprint = fingerprint(song);
    QJsonObject body{{QStringLiteral("steps"), static_cast<int>(song.steps())}};
    if (name_) {
        body.insert(QStringLiteral("name"), *name_);
    }
    return ok(body);
}

QJsonObject SongFilesSim::block(const Song& song) {
    loadPrevious();
    // Runs before the block is built, so the reported copy is the one now on disk. It has to
    // follow loadPrevious, or this run's own copy would be read back as an earlier run's.
    writeAutosave(song);
    QJsonObject block{{QStringLiteral("dirty"), dirty(song)},
                      {QStringLiteral("opened"), opened_},
                      {QStringLiteral("listen_ready"), song.steps() > 0},
                      {QStringLiteral("frontier"), song.frontier()},
                      {QStringLiteral("substituted"), QJsonArray{}}};
    if (path_) {
        block.insert(QStringLiteral("path"), *path_);
    }
    if (name_) {
        block.insert(QStringLiteral("name"), *name_);
    }
    if (savedAt_) {
        block.insert(QStringLiteral("saved_at"), *savedAt_);
    }
    if (autosave_) {
        QJsonObject copy{{QStringLiteral("path"), autosave_->path},
                         {QStringLiteral("saved_at"), static_cast<double>(autosave_->savedAt)},
                         {QStringLiteral("steps"), autosave_->steps},
                         {QStringLiteral("bars"), autosave_->bars},
                         {QStringLiteral("previous"), autosave_->previous}};
        if (autosave_->name) {
            copy.insert(QStringLiteral("name"), *autosave_->name);
        }
        block.insert(QStringLiteral("autosave"), copy);
    }
    return block;
}

// The engine keeps a copy of the song being composed: from its first step on, every change
// replaces the copy (an earlier run's copy included).
void SongFilesSim::writeAutosave(const Song& song) {
    const QString path = autosavePath();
    // A song without steps never replaces the copy, so an earlier run's song can still be
    // recovered until composing begins.
    if (path.isEmpty() || song.steps() == 0) {
        return;
    }
    const QByteArray print = fingerprint(song);
    if (autosave_ && autosave_->fingerprint == print) {
        return;
    }
    QJsonObject state = song.saveState();
    if (name_) {
        state.insert(QStringLiteral("name"), *name_);
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    state.insert(QStringLiteral("saved_at"), static_cast<double>(now));
    QDir().mkpath(QFileInfo(path).path());
    // On failure the old fingerprint stays, so the next snapshot tries again. A folder that could
    // not be created also ends here.
    if (!writeJson(path, state, nullptr)) {
        return;
    }
    autosave_ = Autosave{path, now, song.steps(), song.frontier() + 1, name_, false, print};
}

// Call this after the song itself was cleared: the fingerprint is taken from its present state,
// which makes the empty song count as not dirty. The autosaved copy stays.
void SongFilesSim::songCleared(const Song& song) {
    path_.reset();
    name_.reset();
    savedAt_.reset();
    opened_ = false;
    takes_.clear();
    savedFingerprint_ = fingerprint(song);
}

void SongFilesSim::engineEnding(const Song& song) {
    // An earlier run's copy is kept even when this song is clean, as nobody has replaced it yet.
    if (autosave_ && !autosave_->previous && !dirty(song)) {
        QFile::remove(autosave_->path);
        autosave_.reset();
    }
}

void SongFilesSim::remember(const QString& path, const QString& name) {
    // Walks backwards so that removing an entry does not shift those still to be visited. Opening
    // a listed song again thus moves it to the front; an eleventh song pushes out the oldest.
    for (qsizetype i = recent_.size() - 1; i >= 0; --i) {
        if (recent_[i].path == path) {
            recent_.removeAt(i);
        }
    }
    recent_.prepend({path, name});
    while (recent_.size() > kRecentLimit) {
        recent_.removeLast();
    }
    storeRecent();
}

void SongFilesSim::storeRecent() const {
    if (supportFolder_.isEmpty()) {
        return;
    }
    QJsonArray list;
    for (const RecentEntry& entry : recent_) {
        list.append(QJsonObject{{QStringLiteral("path"), entry.path},
                                {QStringLiteral("name"), entry.name}});
    }
    // The result is ignored: if the write fails, the list in memory still serves this run.
    writeJson(QDir(supportFolder_).filePath(QStringLiteral("recent.json")),
              {{QStringLiteral("recent"), list}}, nullptr);
}

} // namespace enginesim
