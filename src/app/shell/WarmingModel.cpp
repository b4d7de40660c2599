/*
 * Turns the engine's phase and the ready flag into the warming view's texts. Both texts are
 * computed at each read and share one change signal with the inputs, so a setter that stores a new
 * value makes bindings read them all again.
 */
#include "app/shell/WarmingModel.h"

namespace app {

using Kind = engine::EnginePhase::Kind;

QString warmingHeadline(const engine::EnginePhase& phase) {
    return phase.kind() == Kind::Failed ? QStringLiteral("the sound engine is not running")
                                        : QStringLiteral("warming up the library…");
}

QString warmingStatus(const engine::EnginePhase& phase, bool ready) {
    switch (phase.kind()) {
    case Kind::Probing:
        return QStringLiteral("Looking for the sound engine");
    case Kind::Launching:
        return QStringLiteral("Starting the sound engine · %1 s").arg(phase.seconds());
    case Kind::Connecting:
        return QStringLiteral("Connecting");
    case Kind::Live:
        // Live alone does not clear the line: it stays until the ready flag is set too.
        return ready ? QString() : QStringLiteral("Getting your sounds ready for the keys");
    case Kind::Failed:
        return phase.message();
    }
    return {};
}

WarmingModel::WarmingModel(QObject* parent)
    : QObject(parent) {}

void WarmingModel::setPhase(const QVariant& value) {
    // A value that cannot become a phase resets to probing instead of keeping the previous phase.
    const engine::EnginePhase next = value.canConvert<engine::EnginePhase>()
                                         ? value.value<engine::EnginePhase>()
                                         : engine::EnginePhase::probing();
    if (next == phase_) {
        return;
    }
    phase_ = next;
    emit changed();
}

void WarmingModel::setReady(bool value) {
    if (value == ready_) {
        return;
    }
    ready_ = value;
    emit changed();
}

} // namespace app
