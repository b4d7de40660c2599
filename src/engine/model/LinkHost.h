#pragma once

#include "engine/model/EnginePhase.h"

// What the engine link reads and writes of the client that owns it. The client
// keeps the published state; the link decides when it changes.
namespace engine {

struct Snapshot;

class LinkHost {
public:
    virtual ~LinkHost() = default;

    virtual EnginePhase phase() const = 0;
    virtual void setPhase(const EnginePhase& phase) = 0;

    // The socket is delivering snapshots (set by the apply step).
    virtual bool connected() const = 0;
    // The current socket failed: not connected any more, and the flags kept per
    // connection (output check, preference push, input restore) are cleared.
    virtual void connectionLost() = 0;

    virtual void setEngineStopped(bool stopped) = 0;
    // The engine died or was relaunched during this run.
    virtual void noteEngineDeath() = 0;
    // The last snapshot's engine block announced that it is shutting down.
    virtual bool engineAnnouncedShutdown() const = 0;
    // How many clients the last snapshot's engine block counts, this one
    // included (0 when the engine does not say).
    virtual int engineClients() const = 0;

    // One decoded, sanitised snapshot of the current socket, in order.
    virtual void applySnapshot(const Snapshot& snapshot) = 0;

    // The live clock's anchor time (seconds since the reference date) and the
    // stale flag it drives.
    virtual double clockAnchorTime() const = 0;
    virtual void setStale(bool stale) = 0;
};

} // namespace engine
