#pragma once

// Decodes the start of a seed in a compressed format (FLAC, MP3, Ogg Vorbis,
// Opus, AAC in MP4, …) for its small waveform. It keeps one value per frame,
// the loudest sample over all channels, and stops once it has the frames it
// was asked for. Runs on any thread of the application: it waits for the
// system's decoder in an event loop of its own, so the calling thread needs
// none.

#include <QString>
#include <optional>
#include <vector>

namespace summon {

struct DecodedLevels {
    double sampleRate = 0;
    // The largest absolute sample of each frame (1 is full scale; lossy
    // decoders may overshoot it), in order.
    std::vector<float> levels;
};

// At most the first `seconds` of the file. Nothing when it cannot be decoded:
// not audio, no decoder for its format, a decoding error on the way, or no
// decoding in this build.
std::optional<DecodedLevels> decodeSeedLevels(const QString& path, double seconds);

} // namespace summon
