#include "summon/model/SeedPeaks.h"

#include "summon/model/AudioFileReader.h"
#include "summon/model/SeedDecoder.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// The loudest sample of each of n slices of the first `frames` frames. Slice
// i covers frames i·len up to (i+1)·len; frames past the last slice are never
// read, and only every second frame of a slice counts: its first, third, …
class PeakSlices {
public:
    PeakSlices(qint64 frames, int n)
        : length_(std::max<qint64>(frames / n, 1))
        , covered_(std::min(frames, length_ * n))
        , peaks_(n, 0.0) {}

    qint64 covered() const { return covered_; }
    bool counts(qint64 frame) const { return (frame % length_) % 2 == 0; }
    void add(qint64 frame, double level) {
        double& peak = peaks_[frame / length_];
        peak = std::max(peak, level);
    }

    // Scaled so that the loudest slice is 1 (all zeros stay zeros).
    QList<double> normalised() const {
        QList<double> peaks = peaks_;
        const double loudest = *std::max_element(peaks.cbegin(), peaks.cend());
        if (loudest > 0) {
            for (double& peak : peaks) {
                peak /= loudest;
            }
        }
        return peaks;
    }

private:
    qint64 length_;
    qint64 covered_;
    QList<double> peaks_;
};

// WAVE and AIFF, read straight from the file.
QList<double> uncompressedPeaks(AudioFileReader& reader, int n) {
    const AudioFileReader::Format& format = reader.format();
    const double limit = std::floor(seedPeakSeconds * format.sampleRate);
    const qint64 frames =
        limit < static_cast<double>(format.frames) ? static_cast<qint64>(limit) : format.frames;
    if (frames <= 0) {
        return {};
    }
    PeakSlices slices(frames, n);
    qint64 frame = 0;
    while (frame < slices.covered()) {
        const qint64 got = reader.readBlock(slices.covered() - frame);
        if (got <= 0) {
            break;
        }
        for (qint64 i = 0; i < got; ++i, ++frame) {
            if (!slices.counts(frame)) {
                continue;
            }
            double level = 0;
            for (int channel = 0; channel < format.channels; ++channel) {
                level = std::max(level, static_cast<double>(std::fabs(reader.sample(i, channel))));
            }
            slices.add(frame, level);
        }
    }
    return slices.normalised();
}

// Everything else the system can decode, from the decoded frames.
QList<double> decodedPeaks(const QString& path, int n) {
    const std::optional<DecodedLevels> decoded = decodeSeedLevels(path, seedPeakSeconds);
    if (!decoded || decoded->levels.empty()) {
        return {};
    }
    PeakSlices slices(static_cast<qint64>(decoded->levels.size()), n);
    for (qint64 frame = 0; frame < slices.covered(); ++frame) {
        if (slices.counts(frame)) {
            slices.add(frame, decoded->levels[static_cast<std::size_t>(frame)]);
        }
    }
    return slices.normalised();
}

} // namespace

QList<double> readSeedPeaks(const QString& path, int count) {
    const int n = std::max(count, 1);
    AudioFileReader reader;
    if (reader.open(path)) {
        return uncompressedPeaks(reader, n);
    }
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    return decodedPeaks(path, n);
}

} // namespace summon
