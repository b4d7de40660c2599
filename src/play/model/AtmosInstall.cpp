/*
 * Creates the ATMOS feature with the client as its parent and passes it the snapshots that reach
 * the client's ATMOS applier slot.
 */
#include "play/model/AtmosInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "play/model/Atmos.h"

#include <QPointer>

namespace play {

Atmos* installAtmos(engine::EngineClient& client, engine::ClientLink&,
                    songmap::ListeningBack& review) {
    auto* atmos = new Atmos(client, review, &client);
    // The client keeps this callback, so it holds a QPointer: that turns null if the object is
    // deleted first, and the snapshot is then skipped.
    client.registerApplier(engine::ApplierSlot::Atmos,
                           [weak = QPointer(atmos)](const engine::Snapshot& snapshot, double) {
                               if (weak) {
                                   weak->applyAtmosSnapshot(snapshot);
                               }
                           });
    return atmos;
}

} // namespace play
