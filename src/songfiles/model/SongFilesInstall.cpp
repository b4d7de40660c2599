/*
 * Creates one SongFiles as a child of the client and connects it to the client's and the link's
 * callbacks. Snapshots reach it through two applier slots, and connection loss and termination
 * through two further registrations. The link in turn asks it about held keys, while its own hook
 * calls back into the link. The lambdas hold QPointers, so a call that comes after its target is
 * destroyed does nothing or falls back.
 */
#include "songfiles/model/SongFilesInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/SongFiles.h"

#include <QPointer>

namespace songfiles {

SongFiles* installSongFiles(engine::EngineClient& client, engine::ClientLink& link) {
    return installSongFiles(client, link, Prefs::shared());
}

SongFiles* installSongFiles(engine::EngineClient& client, engine::ClientLink& link, Prefs& prefs) {
    auto* files = new SongFiles(client, prefs, &client);
    const QPointer<SongFiles> feature(files);

    client.registerApplier(engine::ApplierSlot::RecoverOffer,
                           [feature](const engine::Snapshot& snapshot, double) {
                               if (feature) {
                                   feature->applyRecoverOffer(snapshot);
                               }
                           });
    client.registerApplier(engine::ApplierSlot::Song,
                           [feature](const engine::Snapshot& snapshot, double) {
                               if (feature) {
                                   feature->applySongSnapshot(snapshot);
                               }
                           });

    client.onConnectionLost([feature] {
        if (feature) {
            feature->connectionLost();
        }
    });
    client.onWillTerminate([feature] {
        if (feature) {
            feature->saveBeforeTerminate();
        }
    });

    // Once the feature is gone this gives false, so keys are not held back by a card nobody can
    // answer.
    link.play().hooks().keysHeld = [feature] { return feature && feature->keysHeld(); };
    const QPointer<engine::ClientLink> linkRef(&link);
    files->hooks().clearSong = [linkRef] {
        if (linkRef) {
            linkRef->clearSong();
        }
    };
    // The store is tracked by its own pointer, because it is passed in separately; without it,
    // engine::storedQuitEngineWithApp() decides.
    link.setQuitEngineWithApp([store = QPointer<Prefs>(&prefs)] {
        return store ? store->quitEngineWithApp() : engine::storedQuitEngineWithApp();
    });
    return files;
}

} // namespace songfiles
