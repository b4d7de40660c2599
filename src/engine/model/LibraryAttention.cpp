/*
 * Two stateless tests on a library record; a missing drive needs both a message and a non-empty
 * unmounted field.
 */
#include "engine/model/LibraryAttention.h"

namespace engine {

bool libraryNeedsAttention(const LibraryWire& library) {
    return library.firstRun || (library.nRoots > 0 && library.nUsable == 0) ||
           library.job.has_value();
}

bool libraryDriveMissing(const LibraryWire& library) {
    return library.driveMessage.has_value() && !library.unmounted.isEmpty();
}

} // namespace engine
