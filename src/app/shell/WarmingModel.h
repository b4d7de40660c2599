#pragma once

#include "engine/model/EnginePhase.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace app {

// The headline over the warming ring: what is wrong when the engine failed,
// else that the instrument is warming up.
QString warmingHeadline(const engine::EnginePhase& phase);

// The status line under the headline for a phase and the client's ready flag.
QString warmingStatus(const engine::EnginePhase& phase, bool ready);

// What the warming view shows, from the client's phase and ready flag.
class WarmingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The client's phase (an engine::EnginePhase); anything else reads as probing.
    Q_PROPERTY(QVariant phase READ phase WRITE setPhase NOTIFY changed)
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The phase is failed: the ring dims and stops and RELAUNCH shows.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    explicit WarmingModel(QObject* parent = nullptr);

    QVariant phase() const { return QVariant::fromValue(phase_); }
    void setPhase(const QVariant& value);
    bool ready() const { return ready_; }
    void setReady(bool value);

    QString headline() const { return warmingHeadline(phase_); }
    QString status() const { return warmingStatus(phase_, ready_); }
    bool failed() const { return phase_.kind() == engine::EnginePhase::Kind::Failed; }

signals:
    void changed();

private:
    engine::EnginePhase phase_;
    bool ready_ = false;
};

} // namespace app
