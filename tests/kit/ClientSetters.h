#pragma once

#include "engine/model/EngineClient.h"

// Tests only: the client's private setters and its writable clock, for views
// and features tested without an engine behind the client. In the
// application only the apply step and each value's owner write these.
namespace kit {

class ClientSetters {
public:
    explicit ClientSetters(engine::EngineClient& client)
        : client_(client) {}

    void setPhase(const engine::EnginePhase& phase) { client_.setPhase(phase); }
    void setConnected(bool connected) { client_.setConnected(connected); }
    void setReady(bool ready) { client_.setReady(ready); }
    void setRunning(bool running) { client_.setRunning(running); }
    void setTransport(const QString& transport) { client_.setTransport(transport); }
    void setSongComplete(bool complete) { client_.setSongComplete(complete); }
    void setEngineHasTransport(bool value) { client_.setEngineHasTransport(value); }
    void setEngineHasRecording(bool value) { client_.setEngineHasRecording(value); }
    void setEngineHasMixer(bool value) { client_.setEngineHasMixer(value); }
    void setMap(const engine::SongMapModel& map) { client_.setMap(map); }
    void setServerEnergy(const QList<double>& samples) { client_.setServerEnergy(samples); }
    void setStatus(const engine::EngineStatus& status) { client_.setStatus(status); }
    void setKnobs(const engine::Knobs& knobs) { client_.setKnobs(knobs); }
    void setPads(const QList<engine::Pad>& pads) { client_.setPads(pads); }
    void setLoopRequest(std::optional<engine::LoopRequest> request) {
        client_.setLoopRequest(std::move(request));
    }
    void setExport(const engine::ExportUI& exportState) { client_.setExport(exportState); }
    engine::LiveClock& clock() { return client_.clock_; }

private:
    engine::EngineClient& client_;
};

} // namespace kit
