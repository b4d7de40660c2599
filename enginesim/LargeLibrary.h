#pragma once

#include "SimFile.h"

#include <QList>
#include <QString>

namespace enginesim {

// The folders of the large invented library, in the order they are added.
QStringList largeLibraryFolders();

// Share of the large library's files that each folder holds, in folder order (sums to 1).
QList<double> largeLibraryShares();

// `count` invented files for the folder `folder` (an index into largeLibraryFolders) at
// `path`, as a user's collection looks: long names with accents, dashes and brackets from
// many packs, every role (a few without one), all 24 keys, tempos with decimals, bar counts
// that the keys do not use, missing files, files the engine retired, and one to four kinds
// of evidence. The same arguments give the same files. Ids start at `firstId`.
QList<SimFile> inventLargeFolder(int folder, const QString& path, int rootId, int firstId,
                                 int count);

} // namespace enginesim
