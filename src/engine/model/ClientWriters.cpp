// The writes of the client's shared state besides the apply step: the owners'
// writers and the narrow operations the player's actions use.

#include "engine/model/ClientWriters.h"

#include "engine/model/EngineClient.h"

namespace engine {

void LanesWriter::publish(const QList<LaneModel>& lanes) const {
    client_.setLanes(lanes);
}

void ExportWriter::show(const ExportUI& exportState) const {
    client_.setExport(exportState);
}

void EngineClient::knobTurned(const QString& name, double value) {
    Knobs knobs = knobs_;
    knobs.setField(name, value);
    setKnobs(knobs);
}

void EngineClient::loopRequested(std::optional<qint64> bars, double at) {
    setLoopRequest(LoopRequest{bars, at});
}

void EngineClient::showMapEnergy(const QList<double>& energy) {
    if (map_.energy == energy) {
        return;
    }
    SongMapModel map = map_;
    map.energy = energy;
    setMap(map);
}

} // namespace engine
