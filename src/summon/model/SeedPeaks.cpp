#include "summon/model/SeedPeaks.h"

#include "summon/model/AudioFileReader.h"

#include <algorithm>
#include <cmath>

namespace summon {

QList<double> readSeedPeaks(const QString& path, int count) {
    const int n = std::max(count, 1);
    AudioFileReader reader;
    if (!reader.open(path)) {
        return {};
    }
    const AudioFileReader::Format& format = reader.format();
    const double limit = std::floor(seedPeakSeconds * format.sampleRate);
    const qint64 frames =
        limit < static_cast<double>(format.frames) ? static_cast<qint64>(limit) : format.frames;
    if (frames <= 0) {
        return {};
    }

    // Slice i covers frames i·len up to (i+1)·len; frames past the last
    // slice are never read.
    const qint64 len = std::max<qint64>(frames / n, 1);
    const qint64 covered = std::min(frames, len * n);
    QList<double> peaks(n, 0.0);
    qint64 frame = 0;
    while (frame < covered) {
        const qint64 got = reader.readBlock(covered - frame);
        if (got <= 0) {
            break;
        }
        for (qint64 i = 0; i < got; ++i, ++frame) {
            const qint64 slice = frame / len;
            if ((frame - slice * len) % 2 != 0) {
                continue; // every second frame of a slice: its first, third, …
            }
            double& peak = peaks[slice];
            for (int channel = 0; channel < format.channels; ++channel) {
                peak = std::max(peak, static_cast<double>(std::fabs(reader.sample(i, channel))));
            }
        }
    }

    const double loudest = *std::max_element(peaks.cbegin(), peaks.cend());
    if (loudest > 0) {
        for (double& peak : peaks) {
            peak /= loudest;
        }
    }
    return peaks;
}

} // namespace summon
