#pragma once

#include "engine/model/LaneModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace lanes {

// The in-app recording mock, when one is switched on for the run: it answers
// the recording, mixer and input requests inside the application and
// publishes its state through the same appliers (Recorder::applyRecWire,
// Recorder::applyLanes, Devices::setInput), so the views cannot tell. The
// lanes features hand their requests to it instead of the engine while one
// is set; nothing here makes one.
class MockRecorder {
public:
    virtual ~MockRecorder() = default;

    // "arm", "cancel", "stop", "undo_pass".
    virtual void handleRec(const QString& action) = 0;
    // One "track" request: "role" and one of "gain_db", "reset", "mute",
    // "solo", "active", "remove". No reply.
    virtual void track(const QJsonObject& request) = 0;
    virtual void setInput(const std::optional<QString>& name) = 0;
    virtual void setMonitor(bool on) = 0;
    virtual void setTrim(double ms) = 0;
    // Writes its state into the client through the appliers.
    virtual void publish() = 0;

    // The mock's own mix of the engine's palette lanes.
    virtual std::optional<double> gain(const QString& role) const = 0;
    virtual bool muted(const QString& role) const = 0;
    virtual bool soloed(const QString& role) const = 0;
    // The mock's takes (take roles only).
    virtual QList<engine::LaneModel> takes() const = 0;
};

} // namespace lanes
