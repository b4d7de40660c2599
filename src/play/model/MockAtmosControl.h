#pragma once

#include "engine/wire/AtmosWire.h"

#include <optional>

namespace play {

// What ATMOS needs of its in-app simulation (the diagnostics' mock ATMOS):
// its state 0-6 (0 "server": the engine's ATMOS shows; 1 "starting", 2 "on",
// 3 "swap_pending", 4 "swapping", 5 "stopping", 6 "off"), the record it
// simulates for that state, and setting a state (which re-merges the shown
// ATMOS and the lanes). Without one installed the simulation reads as state
// 0, so the engine's ATMOS is what shows.
class MockAtmosControl {
public:
    virtual ~MockAtmosControl() = default;
    virtual int state() const = 0;
    virtual std::optional<engine::AtmosWire> wire() const = 0;
    virtual void setState(int state) = 0;
};

} // namespace play
