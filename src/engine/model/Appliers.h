#pragma once

#include <cstddef>
#include <functional>

namespace engine {

struct Snapshot;

// The features' snapshot appliers, in the order the apply step calls them.
enum class ApplierSlot {
    Recording,    // right after the clock anchor, with the apply's time stamp
    Review,       // before the song map is built, which reads the review
    OutputCheck,  // when the connection is marked live
    Lanes,        // publishes the lanes from serverLanes
    RecoverOffer, // only for snapshots that carry a song block
    Summon,
    Library, // only for snapshots with a library block and no library mock
    Atmos,
    VocalSpace,
    Song,
    Count, // not a slot: how many there are
};
inline constexpr auto applierSlotCount = static_cast<std::size_t>(ApplierSlot::Count);

using SnapshotApplier = std::function<void(const Snapshot& snapshot, double now)>;

} // namespace engine
