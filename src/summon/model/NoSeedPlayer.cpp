#include "summon/model/SeedPlayer.h"

// Builds without QtMultimedia (the sanitizer configuration) play no seeds.

namespace summon {

SeedPlayerFactory systemSeedPlayerFactory() {
    return [](const QString&, QObject*) -> SeedPlayer* { return nullptr; };
}

} // namespace summon
