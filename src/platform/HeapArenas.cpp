/*
 * Tunes glibc's allocator through its own calls; with another C library each function compiles to
 * nothing.
 */
#include "platform/HeapArenas.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void limitHeapArenas() {
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr) {
        mallopt(M_ARENA_MAX, 2);
    }
#endif
}

void mapLargeBlocks() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 256 * 1024;
    // Setting either threshold ends glibc's automatic adjustment of both, so one variable is
    // enough to leave them alone.
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") == nullptr &&
        std::getenv("MALLOC_TRIM_THRESHOLD_") == nullptr) {
        mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    }
#endif
}

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
