#pragma once

// What the library model works out from the engine's block, the folder list
// and the health report: thin roles, which folders are offline, and how many
// files are present and playable. Pure functions over those values.

#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace library {

// A whole number handed over from QML (an int, or a real without fraction,
// within ±1e15), or nothing for anything else: null, text, NaN, fractions.
std::optional<qint64> wholeFromQml(const QVariant& value);

// The main roles with fewer than 10 files in the report (a role the report
// does not list is thin); empty without a report.
QStringList thinRoles(const std::optional<engine::LibHealth>& health);

// Whether the folder can be reached now: its mount entry decides; without
// one it is offline when the engine lists its path or its drive as
// unmounted; else it is as present as the folder list says.
bool rootMounted(const engine::LibRoot& root, const engine::LibraryWire& wire);

// rootMounted for each folder of the list, in its order, in one pass over the
// mount entries.
QList<bool> rootsMounted(const QList<engine::LibRoot>& roots, const engine::LibraryWire& wire);

// Full paths of the offline folders (nested ones too), then of the unmounted
// mount entries that match no folder.
QStringList offlineFolderPaths(const QList<engine::LibRoot>& roots,
                               const engine::LibraryWire& wire);

// The places in the engine's mounts list of the entries below; a place is
// what identifies such an entry in the list shown.
QList<qsizetype> strayUnmountedPlaces(const QList<engine::LibRoot>& roots,
                                      const engine::LibraryWire& wire);
// The unmounted mount entries that belong to no folder of the list, in the
// engine's order.
QList<engine::LibMount> strayUnmounted(const QList<engine::LibRoot>& roots,
                                       const engine::LibraryWire& wire);

// Display names of the offline folders, without folders nested in an offline
// one; with nothing found and no mount entries, the engine's unmounted list.
QStringList offlineFolderNames(const QList<engine::LibRoot>& roots,
                               const engine::LibraryWire& wire);

// Whether the row's file lies under one of the offline folder paths.
bool rowOffline(const engine::LibRow& row, const QStringList& offlinePaths);

// The engine's counts the folder list is matched against: nRoots, nFiles,
// nUsable.
QList<qint64> rootsStampOf(const engine::LibraryWire& wire);

// Files present: from the folder list while it is fresh, else the engine's
// count; never below 0.
qint64 presentFileCount(const QList<engine::LibRoot>& roots, bool rootsFresh,
                        const engine::LibraryWire& wire);

// Usable files that can play now; never below 0.
qint64 playableCount(const QList<engine::LibRoot>& roots, bool rootsFresh,
                     const engine::LibraryWire& wire);

} // namespace library
