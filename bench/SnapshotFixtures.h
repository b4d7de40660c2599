#pragma once

// Engine snapshots written as the engine writes them, for benchmarks.
// Deterministic: the same shape always gives the same bytes.

#include <QByteArray>

namespace bench {

struct SnapshotShape {
    int songBars = 64;
    int lanes = 6;
    int peaksPerLane = 512;
    int pathSteps = 32;
    int ghosts = 32;
    int energySamples = 64;
    int historyItems = 200;
    int logLines = 40;
    int livePeaks = 256;
    int libraryRoots = 0;      // sample folders of the library block (none: no block)
    int libraryNewFolders = 0; // new subfolders reported per sample folder
};

// 6 lanes of 512 peaks, a 64-bar map, 200 history items (about 60 KB).
SnapshotShape typicalShape();
// 64 lanes of 4096 peaks, an 8192-step path with as many ghosts and history
// items, a full library block (about 5 MB).
SnapshotShape heavyShape();

QByteArray snapshotJson(const SnapshotShape& shape);

inline QByteArray typicalSnapshotJson() {
    return snapshotJson(typicalShape());
}
inline QByteArray heavySnapshotJson() {
    return snapshotJson(heavyShape());
}

} // namespace bench
