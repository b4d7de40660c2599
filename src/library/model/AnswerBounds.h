#pragma once

// What one engine answer about the library may hold, and the counts in it
// that cannot be. Applied once, as an answer or a library block is read, so
// that no view lays out a runaway text or shows an impossible figure:
// - an answer body longer than maxAnswerBytes is refused whole;
// - at most maxRoots folders (far more than a library holds: the answer's
//   size bounds it first), rowsPerPage rows a page, and short lists in a
//   health report;
// - labels (folder labels, roles, keys, label sources) keep at most
//   labelGraphemes characters, file names, packs and the drive message
//   nameGraphemes;
// - counts are never negative, never above the total they are part of;
//   tempo and bars outside what music holds are absent. A scan job's counts
//   and the folder count are the engine's own and are kept as sent.

#include "engine/wire/LibraryAnswers.h"
#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"

#include <QList>
#include <QtGlobal>

namespace library {

inline constexpr qsizetype maxAnswerBytes = 4 * 1024 * 1024;
inline constexpr qsizetype maxRoots = 10000;
inline constexpr qsizetype nameGraphemes = 512;
// A health report's lists: roles, tempo bands, keys, thin cells, sentences.
inline constexpr qsizetype maxReportEntries = 256;

void boundRoot(engine::LibRoot& root);
void boundRoots(QList<engine::LibRoot>& roots);
void boundRow(engine::LibRow& row);
// Rows cut to a page; the total never negative nor below what the page shows.
void boundBrowse(engine::BrowseAnswer& answer, qint64 page);
void boundHealth(engine::LibHealth& health);
// The block's lists of folders and its drive message.
void boundBlock(engine::LibraryWire& block);

} // namespace library
