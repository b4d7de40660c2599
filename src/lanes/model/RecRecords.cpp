/*
 * Copies a wire block into the record the views show; target and overdub also depend on whether
 * the state is idle.
 */
#include "lanes/model/RecRecords.h"

namespace lanes {

RecUI recUIFromWire(const engine::RecWire& wire) {
    const bool idle = wire.state == QLatin1String("idle");
    RecUI rec;
    rec.state = wire.state;
    rec.countin = wire.countinBeats;
    rec.passes = wire.passes;
    rec.key = wire.detectedKey;
    rec.inSongKey = wire.inSongKey;
    rec.compensationMs = wire.compensationMs;
    rec.next = wire.nextRole;
    rec.nextPass = wire.nextPass;
    rec.inDevice = wire.inDevice;
    rec.outDevice = wire.outDevice;
    rec.compMs = wire.compMs;
    rec.trimMs = wire.trimMs;
    rec.twoClock = wire.twoClock.value_or(false);
    // Dropped while idle even if the block still names a role, so that nothing shows as being
    // recorded.
    rec.target = idle ? std::nullopt : wire.role;
    rec.overdub = idle && wire.nextOverdub ? wire.nextOverdub : wire.overdub;
    return rec;
}

} // namespace lanes
