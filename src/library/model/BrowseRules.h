#pragma once

// The browser's rules and texts apart from its drawing: the page header, the
// filter bar's parsing and titles, the one rule every filter change follows,
// the sort titles, and what a file row, its key, tempo and readiness cells
// and the batch bar show. Pure functions; counts follow the locale's
// grouping, other numbers are plain digits.

#include "engine/wire/LibraryRecords.h"
#include "library/model/LibraryTypes.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace library {

// ---- The filter and the page ---------------------------------------------------------

// No search text and no role, tempo, key, readiness or folder (sort and page
// do not count).
bool filtersClear(const LibFilter& filter);

// The rule every change of the filter follows: the page goes back to 0
// unless the change is a page turn; the filter to store, or nothing when it
// equals the stored one.
std::optional<LibFilter> filterChange(const LibFilter& stored, LibFilter changed);

// "0 files", "1–100 of 2,340".
QString rangeText(qint64 total, qint64 page, const QLocale& locale = QLocale());
bool canPageBack(const LibFilter& filter);
bool canPageForward(const LibFilter& filter, qint64 total);

// The text under an empty page; empty when none shows.
QString browseEmptyText(bool rowsEmpty, bool loading, bool hasFolders, bool filtersClear);

// A tempo bound as typed: an optional sign and decimal digits, nothing else,
// within the 64-bit range; anything else (empty, "12.5", "1e2", "0x5A",
// "inf", spaces) is none.
std::optional<qint64> parseTempoBound(const QString& text);

// The sort a click on the column `key` asks for: ascending first, then
// descending, then ascending again.
QString toggledSort(const QString& current, const QString& key);
// Whether the column `key` is the sort, and whether descending.
bool sortActive(const QString& current, const QString& key);
bool sortDescending(const QString& current);

// The menus' titles.
QString roleMenuTitle(const std::optional<QString>& role);
QString keyMenuTitle(const std::optional<QString>& key);
QString readinessTitle(std::optional<bool> usable);
QString folderTitle(const QList<engine::LibRoot>& roots, std::optional<qint64> rootId);

// The key menu's names: the twelve minor keys, then the twelve major ones.
QStringList keyMenuMinors();
QStringList keyMenuMajors();

// ---- A file row --------------------------------------------------------------------------

// A tempo as text: a whole value as an integer, else one decimal.
QString numberText(double value);

// The key with "♯" for "#", or "–".
QString keyShown(const std::optional<QString>& key);
// The tempo by numberText, or "–".
QString tempoShown(const std::optional<double> bpm);
// The bar count, or "–".
QString barsShown(std::optional<qint64> bars);
// "2.4 s"; empty without a duration.
QString durationText(std::optional<double> seconds);

// The role the chip shows: the row's, or "unknown".
QString chipRole(const std::optional<QString>& role);
// "MULTI" for multisample, else the role upper-cased.
QString chipText(const QString& role);
// "Relabel this file's role (now pads)".
QString chipHelp(const QString& role);

// The starting text of an edit: the tempo by numberText or the key as
// stored; empty when the row has none.
QString editStartText(const engine::LibRow& row, LibEditField field);

// Where a label came from and how sure: "name 88%", "you", or a single space.
struct SourceTag {
    QString text;
    bool pink = false;  // unsure (below 60 %) or the user's own
    bool user = false;  // "you" (pink at 0.9)
    bool blank = false; // only the placeholder space
};
SourceTag sourceTag(const std::optional<QString>& source, std::optional<double> conf);

// The evidence kinds of a file the user has not changed, at most three.
QStringList evidenceTags(const engine::LibRow& row);

// "role pads, key F#m, 120 BPM, 4 bars".
QString overrideSummary(const engine::LibRow& row);

// The readiness dot.
enum class StateTone {
    Offline,  // white at 0.22
    Ready,    // aqua
    NotReady, // pink at 0.7
};
StateTone stateTone(const engine::LibRow& row, bool offline);
QString stateText(const engine::LibRow& row, bool offline);
QString notReadyReason(const engine::LibRow& row);

// The playing bars' height of bar `i` (0 … 2) at a level, `t` seconds into
// the century.
double playingBarHeight(int i, double level, double t);

// ---- The batch bar ---------------------------------------------------------------------

// "3 changes saved. The keys pick them up when you apply them (the song keeps
// playing)."
QString savedChangesSentence(qint64 count);
// "3 SELECTED".
QString selectionLine(qint64 count);

} // namespace library
