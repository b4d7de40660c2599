/*
 * Builds the library model and ties it to the client. Snapshots that carry a library block flow
 * into the model through the registered applier, and the client reads a short readiness summary
 * back through a second callback. Both callbacks outlive this function, so they hold the model
 * weakly. The mock, when enabled, is installed before the start signal is connected, so that start
 * finds it in place.
 */
#include "library/model/LibraryInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "library/model/LibraryModel.h"
#include "library/model/MockLibrary.h"

#include <QPointer>

namespace library {

LibraryModel* installLibrary(engine::EngineClient& client, engine::ClientLink& link) {
    auto* model = new LibraryModel(client, &client);
    const QPointer<LibraryModel> weak(model);

    // The key press holds the play object weakly too, and does nothing once that object is gone.
    model->hooks().press = [play = QPointer(&link.play())](int index) {
        if (play) {
            play->press(index);
        }
    };
    if (mockLibraryEnabled()) {
        model->requests().installMock(new MockLibrary(*model, mockLibraryScene()));
    }

    client.registerApplier(engine::ApplierSlot::Library,
                           [weak](const engine::Snapshot& snapshot, double) {
                               // A snapshot without a library block leaves the model as it was.
                               if (weak && snapshot.library) {
                                   weak->applyLibraryWire(*snapshot.library);
                               }
                           });
    client.readLibraryFrom([weak] {
        engine::LibraryReadiness out;
        // Without a model the client gets a default LibraryReadiness.
        if (weak) {
            out.welcomeScanningOrReady = weak->firstRun().welcome() == WelcomeStage::Scanning ||
                                         weak->firstRun().welcome() == WelcomeStage::Ready;
            out.hasOfflineFolders = !weak->requests().offlineFolderNames().isEmpty();
            out.nothingPlayable = weak->requests().playableCount() == 0;
            out.imitated = weak->requests().hasMock();
        }
        return out;
    });

    // The mock starts with the client.
    QObject::connect(&link, &engine::ClientLink::started, &model->requests(),
                     &LibraryRequests::start);
    // A link that started before the connection above will not deliver that signal again, so the
    // start is made up for here.
    if (link.link().started()) {
        model->requests().start();
    }
    return model;
}

} // namespace library
