#pragma once

#include "engine/wire/SongCoreRecords.h"
#include "engine/wire/SongWire.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The names a song goes by: its title in the window and the title chip, the
// name the save dialog suggests, and the question before its changes are lost.
namespace songfiles {

// "Untitled": the title of a song without a name or a file.
QString untitledName();

// The song's name; without one, the name of its file or song folder
// (engine::songNameFromPath); without a file, "Untitled". No song: "Untitled".
QString songTitle(const std::optional<engine::SongWire>& song);

// The main window's title: the song's title, " · ", "Velmorin".
QString windowTitle(const QString& songTitle);

// A name for a song saved for the first time: key, "minor" or "major", the
// tempo rounded to a whole number (halves away from zero) followed by "bpm",
// then the local date and time as "yyyy-MM-dd HH.mm", e.g. "A minor 92bpm
// 2024-03-05 14.07".
QString defaultSongFileName(const engine::Cfg& cfg, const QDateTime& now);

// A name made safe to prefill a file name field: "/" becomes "-" and every
// control character (line breaks and tabs included) a space; blanks at both
// ends go.
QString fileNameSafe(const QString& name);

// What the save dialog's name field starts with: the song's name, else the
// default name, made safe; the default name when the song's name is nothing
// but unsafe characters.
QString saveDialogName(const std::optional<engine::SongWire>& song, const engine::Cfg& cfg,
                       const QDateTime& now);

// Where the save dialog starts: the folder that holds the song's file (for the
// "song.velmorin" of a song folder, the folder that holds the song folder),
// else the output folder.
QString saveDialogFolder(const std::optional<engine::SongWire>& song, const QString& outDir);

// The song folder a save to `path` writes, as the engine lays songs out:
// "…/X.velmorin" and "…/X/song.velmorin" give "…/X"; any other path is the
// folder itself.
QString songFolderFor(const QString& path);

// The question before a save writes into a song folder that is already there:
// "“name” already exists. Replace it?"
QString replaceSongMessage(const QString& folderName);

// The unsaved-changes question: "Do you want to save the changes to “title”?"
QString saveChangesMessage(const QString& songTitle);
QString saveChangesDetail();

} // namespace songfiles
