#pragma once

// The seed card's small waveform: the loudest sample per slice of the first
// 40 s of the file, looking at every second frame, scaled so the loudest
// slice is 1. WAVE and AIFF are read directly; other formats go through the
// system's decoder (SeedDecoder.h). Runs on any thread; touches nothing but
// the file.

#include <QList>
#include <QString>

namespace summon {

// The number of values the seed card draws.
inline constexpr int seedPeakCount = 180;
// Only the first this many seconds are read.
inline constexpr double seedPeakSeconds = 40;

// `count` values in 0..1 (at least one), or none for a file that cannot be
// read or holds no frames. A file shorter than `count` frames gives one value
// per frame and zeros after them.
QList<double> readSeedPeaks(const QString& path, int count);

} // namespace summon
