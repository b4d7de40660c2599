/*
 * Turns a song record, its key and tempo, and paths into the texts and places shown to the player.
 * The functions keep no state: what they need, the time included, is passed in. A save dialog is
 * prefilled by saveDialogName and saveDialogFolder, and songFolderFor then reduces a path to the
 * folder a save would write.
 */
#include "songfiles/model/SongNames.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/Lenient.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace songfiles {

QString untitledName() {
    return QStringLiteral("Untitled");
}

QString songTitle(const std::optional<engine::SongWire>& song) {
    if (!song) {
        return untitledName();
    }
    // An empty name counts as no name, so the title falls through to the path and then to the
    // untitled name.
    if (song->name && !song->name->isEmpty()) {
        return *song->name;
    }
    if (song->path && !song->path->isEmpty()) {
        const QString fromPath = engine::songNameFromPath(*song->path);
        if (!fromPath.isEmpty()) {
            return fromPath;
        }
    }
    return untitledName();
}

QString windowTitle(const QString& songTitle) {
    return songTitle + QStringLiteral(" · Velmorin");
}

QString defaultSongFileName(const engine::Cfg& cfg, const QDateTime& now) {
    // A tempo that gives no whole number appears as "0bpm" rather than stopping the name from
    // being built.
    const qint64 bpm = engine::wire::roundedInt(cfg.bpm).value_or(0);
    return cfg.key + (cfg.minor ? QStringLiteral(" minor ") : QStringLiteral(" major ")) +
           QString::number(bpm) + QStringLiteral("bpm ") +
           QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH.mm"));
}

QString fileNameSafe(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/')) {
            safe.append(QLatin1Char('-'));
        } else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            safe.append(QLatin1Char(' '));
        } else {
            safe.append(c);
        }
    }
    // Trimming comes last so that blanks made from control characters go too: a tab, "a/b" and a
    // line break end up as "a-b".
    return safe.trimmed();
}

QString saveDialogName(const std::optional<engine::SongWire>& song, const engine::Cfg& cfg,
                       const QDateTime& now) {
    const QString fallback = fileNameSafe(defaultSongFileName(cfg, now));
    if (song && song->name) {
        const QString safe = fileNameSafe(*song->name);
        // Only blanks and control characters trim away to nothing; a name of "/" has become "-"
        // and is kept.
        if (!safe.isEmpty()) {
            return safe;
        }
    }
    return fallback;
}

QString saveDialogFolder(const std::optional<engine::SongWire>& song, const QString& outDir) {
    if (song && song->path && !song->path->isEmpty()) {
        // For "/m/X/song.velmorin" this is "/m/X" and the step below goes up to "/m"; for
        // "/m/X.velmorin" it is already "/m".
        const QString folder = engine::blocks::deletingLastPathComponent(*song->path);
        // The song file of a song folder: start beside the folder.
        if (engine::blocks::lastPathComponent(*song->path) == QLatin1String("song.velmorin")) {
            return engine::blocks::deletingLastPathComponent(folder);
        }
        return folder;
    }
    return outDir;
}

QString songFolderFor(const QString& path) {
    const QFileInfo info(path);
    if (info.fileName() == QLatin1String("song.velmorin")) {
        return QDir::cleanPath(info.path());
    }
    // Only the last suffix is cut off, so "/m/a.b.velmorin" gives "/m/a.b" and dots within the
    // name survive.
    if (info.suffix() == QLatin1String("velmorin")) {
        return QDir::cleanPath(QDir(info.path()).filePath(info.completeBaseName()));
    }
    // Cleaning drops a trailing slash, so "/m/X/" and "/m/X" name the same folder.
    return QDir::cleanPath(path);
}

QString replaceSongMessage(const QString& folderName) {
    return QStringLiteral("“") + folderName + QStringLiteral("” already exists. Replace it?");
}

QString saveChangesMessage(const QString& songTitle) {
    return QStringLiteral("Do you want to save the changes to “") + songTitle +
           QStringLiteral("”?");
}

QString saveChangesDetail() {
    return QStringLiteral("Your changes will be lost if you don’t save them.");
}

} // namespace songfiles
