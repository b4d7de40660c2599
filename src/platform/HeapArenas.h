#pragma once

namespace platform {

// Keeps the C library's allocator to two heaps (the main one and one that
// every other thread shares) instead of one per thread up to eight per core.
// Call first thing in main, before any thread starts.
//
// Playing allocates on many threads (snapshots parsed on the stream thread,
// map pictures painted on worker threads that come and go, the renderer's
// own) and frees much of it on the GUI thread. With a heap per thread each
// heap keeps the holes left between blocks still in use, and resident memory
// crept up by about 2 MB a minute of playing with nothing more in use; with
// two heaps it stays flat (8-minute runs of the soak tool: 2.08 and 0.12 MB a
// minute). A setting of MALLOC_ARENA_MAX in the environment is left as the
// user made it.
void limitHeapArenas();

// Keeps blocks of a quarter megabyte and more (pictures: map slices, grabbed
// texts, painted layers) out of the heaps: each is mapped on its own and
// handed back to the system when freed. Left to itself the C library raises
// that bound to the largest such block freed so far (a window-sized picture,
// 5 MB) and lets a heap keep twice that free at its top, so the pictures
// made and dropped at every bar settle inside the heaps, between blocks that
// stay in use, and resident memory creeps up while a song is played. Call
// first thing in main. Settings of MALLOC_MMAP_THRESHOLD_ or
// MALLOC_TRIM_THRESHOLD_ in the environment are left as the user made them.
void mapLargeBlocks();

// Hands the free pages inside the allocator's heaps back to the system. A
// large view that goes away (a panel with its painted layers) leaves its
// freed memory scattered between blocks still in use, where the heap keeps
// it resident; the SUMMON panel, opened by itself on a fresh song, left about
// 20 MB that way. Cheap enough to call after such a view is gone, not per
// frame. Does nothing where the C library has no such call.
void releaseFreedHeap();

} // namespace platform
