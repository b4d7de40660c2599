/*
 * Builds the summon model for a client, starts its mock when enabled, sets up speech, and then
 * hooks the model into the client's snapshot applying and map energy reading.
 */
#include "summon/model/SummonInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SpeechInstall.h"
#include "summon/model/SummonModel.h"

#include <QPointer>

namespace summon {

SummonModel* installSummon(engine::EngineClient& client, engine::ClientLink& link) {
    Q_UNUSED(link);
    auto* model = new SummonModel(client);
    if (mockSummonEnabled()) {
        model->startMockSummon();
    }
    installSpeech(*model, client.timeBase());
    // Both callbacks hold a guarded pointer, which turns null when the model is destroyed: a
    // snapshot is then ignored and the map gets no held energy.
    const QPointer<SummonModel> summon(model);
    client.registerApplier(engine::ApplierSlot::Summon,
                           [summon](const engine::Snapshot& snapshot, double) {
                               if (summon) {
                                   summon->applySummonSnapshot(snapshot);
                               }
                           });
    client.readMapEnergyFrom([summon]() -> std::optional<QList<double>> {
        return summon ? summon->energy().mapSectionEnergy() : std::nullopt;
    });
    return model;
}

} // namespace summon
