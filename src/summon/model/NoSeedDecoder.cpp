#include "summon/model/SeedDecoder.h"

// Builds without QtMultimedia (the sanitizer configuration) read only the
// uncompressed formats.

namespace summon {

std::optional<DecodedLevels> decodeSeedLevels(const QString&, double) {
    return std::nullopt;
}

} // namespace summon
