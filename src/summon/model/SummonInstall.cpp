#include "summon/model/SummonInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/SummonModel.h"

#include <QPointer>

namespace summon {

SummonModel* installSummon(engine::EngineClient& client, engine::ClientLink& link) {
    // The conversation with the engine (snapshot applier, requests, seeds)
    // will go through the link.
    Q_UNUSED(link);
    auto* model = new SummonModel(client);
    client.features().mapSectionEnergy =
        [summon = QPointer<SummonModel>(model)]() -> std::optional<QList<double>> {
        return summon ? summon->mapSectionEnergy() : std::nullopt;
    };
    return model;
}

} // namespace summon
