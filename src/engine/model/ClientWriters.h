#pragma once

#include "engine/model/ExportUI.h"
#include "engine/model/LaneModel.h"

#include <QList>

// The client's shared state that is written besides the apply step, each by
// the one feature that owns it through a writer it makes for itself. The
// client's setters are otherwise private.
namespace engine {

class EngineClient;

// The lanes the views show. The lanes feature's mixer alone publishes them:
// the engine's lanes with the mix held over the snapshots and the recording
// mock's own lanes.
class LanesWriter {
public:
    explicit LanesWriter(EngineClient& client)
        : client_(client) {}
    void publish(const QList<LaneModel>& lanes) const;

private:
    EngineClient& client_;
};

// The export the window shows. The link's export actions write the engine's
// answers; the recording mock's own export writes through the writer they
// hand it.
class ExportWriter {
public:
    explicit ExportWriter(EngineClient& client)
        : client_(client) {}
    void show(const ExportUI& exportState) const;

private:
    EngineClient& client_;
};

} // namespace engine
