#pragma once

// The sentences and short lines of the Library panel, its top-bar button and
// scan pill: the title bar's summary, the scan job bar, the folder rows and
// the first-run card. Pure functions; counts follow the locale's grouping,
// other numbers are plain digits.

#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace library {

// What the title bar's summary line is made of.
struct SummaryInputs {
    qint64 nRoots = 0;          // the engine's folder count
    qsizetype rootCount = 0;    // folders in the list
    bool firstRun = false;      // the engine reports a first run
    qint64 playable = 0;        // files that can play now
    qint64 present = 0;         // files present
    qsizetype offlineCount = 0; // offline folder names
    bool poolsFromLibrary = false;
};

// "no folders yet", or "1,204 of 1,310 ready to play · 3 folders" with what
// is offline and whether the keys still use the last scan.
QString librarySummaryLine(const SummaryInputs& in, const QLocale& locale = QLocale());

// The sentence of a thin library: how many clips can play and the main roles
// that have little or nothing.
QString thinLibrarySentence(qint64 count, const QStringList& roles,
                            const QLocale& locale = QLocale());

// The sentence of offline folders, naming up to three of them.
QString offlineFoldersSentence(const QStringList& names);

// "1,204 clips are ready to play."
QString readinessSentence(qint64 playable, const QLocale& locale = QLocale());

// "Not mounted, so not counted: Drums, Keys."
QString offlineNote(const QStringList& names);

// ---- The scan job bar --------------------------------------------------------------

// "STOPPING", "FINDING FILES", "FINISHING" or "LISTENING".
QString jobPhaseWord(const engine::LibJob& job);

// "380 / 2,950 files · 37 a second", or "120 files found" before the files
// are counted.
QString jobCountsText(const engine::LibJob& job, const QLocale& locale = QLocale());

// How far the job is, 0 to 1 (a done count past the total is full); nothing
// while the total is not known yet.
std::optional<double> jobFraction(const engine::LibJob& job);

// How the last scan ended, for ten minutes after it ended: stopped, or an
// error; nothing for a scan that finished well, or longer ago.
std::optional<QString> lastScanLine(const std::optional<engine::LibJob>& lastJob, double nowUnix);

// ---- Folder rows -------------------------------------------------------------------------

// "1,560 files · 1,556 ready · scanned 1 h ago", "… · scanning now", or the
// offline form "512 files · 0 ready while not mounted · scanned 2 h ago".
QString rootCountsLine(const engine::LibRoot& root, bool reachable, bool scanningThis,
                       double nowUnix, const QLocale& locale = QLocale());

// "1,204 more folders are not listed here": those past the most the list
// keeps; empty for none.
QString rootsLeftOutLine(qsizetype count, const QLocale& locale = QLocale());

// The folder's path, or "not mounted · " and its drive (its path when it is
// on no drive) while offline.
QString rootPathLine(const engine::LibRoot& root, bool reachable);

// "not mounted · " and the entry's drive, or its path.
QString unmountedPathLine(const engine::LibMount& mount);

// The entry's label (an empty label stays empty), else its last path
// component.
QString unmountedTitle(const engine::LibMount& mount);

// The fixed words the panel's state makes; "%1" stands for the Library's
// shortcut as the platform writes it.
namespace panelwords {
inline constexpr auto closeHelp = "Close (Esc, %1). A scan keeps going.";
inline constexpr auto buttonHelp =
    "Library: your sample folders, what they can play, and corrections (%1)";
inline constexpr auto buttonOfflineHelp =
    "Library: your sample folder is not mounted, so the keys have nothing to play (%1)";
inline constexpr auto noFolders = "No folders yet. ADD FOLDER points Velmorin at your samples.";
inline constexpr auto scanStarting = "a scan is starting…";
inline constexpr auto startingScan = "starting the scan";
} // namespace panelwords

} // namespace library
