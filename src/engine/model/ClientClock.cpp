// The live clock's writer: the apply step, or the clock source that drives it.

#include "engine/model/EngineClient.h"

#include <algorithm>

namespace engine {

// Keeps the source's address, so a source must be removed before it is destroyed. Adding it twice
// keeps one entry, in its first place.
void EngineClient::addClockSource(const ClockSource& source) {
    if (std::find(clockSources_.cbegin(), clockSources_.cend(), &source) == clockSources_.cend()) {
        clockSources_.push_back(&source);
    }
}

void EngineClient::removeClockSource(const ClockSource& source) {
    std::erase(clockSources_, &source);
}

// When several sources want to drive, the one registered earliest wins.
const ClockSource* EngineClient::clockDriver() const {
    const auto driving = std::find_if(clockSources_.cbegin(), clockSources_.cend(),
                                      [](const ClockSource* s) { return s->drivesClock(); });
    return driving != clockSources_.cend() ? *driving : nullptr;
}

// Gives write access to the current driver alone and null to other sources. The driver can change,
// so ask again before each write.
LiveClock* EngineClient::drivenClock(const ClockSource& source) {
    return clockDriver() == &source ? &clock_ : nullptr;
}

// Writes to the clock directly, without the driver check that drivenClock makes.
void EngineClient::setLanePhase(const QString& role, const LiveClock::LanePhase& phase) {
    clock_.lanePhase.insert(role, phase);
}

void EngineClient::removeLanePhase(const QString& role) {
    clock_.lanePhase.remove(role);
}

} // namespace engine
