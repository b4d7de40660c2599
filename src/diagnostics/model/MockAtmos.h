#pragma once

#include "engine/model/LaneModel.h"
#include "play/model/MockAtmosControl.h"

#include <QList>
#include <QObject>

namespace engine {
class EngineClient;
}
namespace lanes {
class Recorder;
}
namespace play {
class Atmos;
}

namespace diagnostics {

// The simulated ATMOS texture: its life cycle 0-6 (0 shows the engine's own
// ATMOS), the record it publishes for each state and its lane. Its state is
// set by the start switch or a test hook; from then on ATMOS's own requests
// move it. It writes only through ATMOS's merge and the recorder's lane
// applier, so the views cannot tell it from the engine.
class MockAtmos final : public QObject, public play::MockAtmosControl {
    Q_OBJECT

public:
    enum State { Server, Starting, On, SwapPending, Swapping, Stopping, Off };

    MockAtmos(engine::EngineClient& client, play::Atmos& atmos, lanes::Recorder& recorder,
              QObject* parent = nullptr);

    int state() const override { return state_; }
    qint64 startBar() const { return startBar_; }
    std::optional<engine::AtmosWire> wire() const override;
    // n clamped to 0...6; the shown ATMOS and the lanes follow at once.
    void setState(int n) override;
    // Appends its lane while a texture shows and no lane is "atmos".
    void addLane(QList<engine::LaneModel>& lanes) const;

    // The texture's 256 peaks, the same for every run.
    static const QList<double>& peaks();

private:
    engine::EngineClient& client_;
    play::Atmos& atmos_;
    lanes::Recorder& recorder_;
    int state_ = Server;
    qint64 startBar_ = 0;
};

} // namespace diagnostics
