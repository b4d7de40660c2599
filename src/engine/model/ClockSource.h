#pragma once

// What may move the live clock besides the engine's snapshots: an in-app mock
// playing the engine's part for a while (listening back, recording). The
// client asks its sources in the order they were added; the first one that
// drives the clock is its one writer (EngineClient::drivenClock), and while
// none does, the apply step anchors it to the snapshots.
namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // This source moves the clock now.
    virtual bool drivesClock() const = 0;
};

} // namespace engine
