#pragma once

#include "engine/wire/LibraryWire.h"

namespace engine {

// The library needs the user: a first run, folders without a usable file,
// or a scan under way. The main surface shows then even before the engine
// reports ready.
bool libraryNeedsAttention(const LibraryWire& library);

// The engine reports a sample drive that is not mounted.
bool libraryDriveMissing(const LibraryWire& library);

} // namespace engine
