/*
 * Creates the lanes features and connects them to the engine client and its link. Snapshots reach
 * the features through appliers registered by slot, while hooks and callbacks carry recording
 * state, export notices, lost connections and live mixer changes between the parts. The output
 * follow starts last, once everything it reports through is in place.
 */
#include "lanes/model/LanesInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/Devices.h"
#include "lanes/model/ExportDoneToast.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/VocalSpace.h"

#include <QPointer>

namespace lanes {

void LanesFeatures::setMockRecorder(MockRecorder* mock) const {
    mixer->setMock(mock);
    recorder->setMock(mock);
    devices->setMock(mock);
}

void LanesFeatures::setListeningBack(const songmap::ListeningBack* listening) const {
    mixer->setListeningBack(listening);
    recorder->setListeningBack(listening);
}

LanesFeatures installLanes(engine::EngineClient& client, engine::ClientLink& link,
                           std::unique_ptr<OutputWatcher> watcher) {
    LanesFeatures f;
    f.mixer = new Mixer(client, &client);
    // The recorder takes a reference to the mixer, so the mixer has to exist first.
    f.recorder = new Recorder(client, *f.mixer, &client);
    f.devices = new Devices(client, std::move(watcher), &client);
    f.vocalSpace = new VocalSpace(client, &client);

    client.registerApplier(
        engine::ApplierSlot::Recording,
        [rec = f.recorder, dev = f.devices](const engine::Snapshot& s, double now) {
            // Both share one slot, which fixes their order: the input state is applied before the
            // recorder handles the same snapshot.
            dev->applyInputSnapshot(s);
            rec->applyRecSnapshot(s, now);
        });
    client.registerApplier(
        engine::ApplierSlot::OutputCheck,
        [dev = f.devices](const engine::Snapshot& s, double) { dev->checkOutputOnSnapshot(s); });
    client.registerApplier(
        engine::ApplierSlot::Lanes,
        [rec = f.recorder](const engine::Snapshot&, double) { rec->applyLanes(); });
    client.registerApplier(
        engine::ApplierSlot::VocalSpace,
        [vocal = f.vocalSpace](const engine::Snapshot& s, double) { vocal->applyVocalSpace(s); });

    client.readRecordingBusyFrom(
        [rec = f.recorder] { return rec->rec().state != QLatin1String("idle"); });
    client.setStemsNotice(&exportDoneToast);
    // The QPointer turns null when the devices object is destroyed, so a late call does nothing.
    client.onConnectionLost([dev = QPointer(f.devices)] {
        if (dev) {
            dev->connectionLost();
        }
    });

    // A mixer change while listening back is noted by that feature.
    f.mixer->hooks().noteLiveChange = [play = QPointer(&link.play())] {
        // The hook is looked up at each call, so it may be set or replaced after installation.
        if (play && play->hooks().noteLiveChange) {
            play->hooks().noteLiveChange();
        }
    };

    f.devices->setEnginePort([engineLink = QPointer(&link.link())] {
        return engineLink ? engineLink->currentPort() : 0;
    });
    // A link that started earlier has already sent its signal, so the check below makes the call
    // directly.
    QObject::connect(&link, &engine::ClientLink::started, f.devices, &Devices::startOutputFollow);
    if (link.link().started()) {
        f.devices->startOutputFollow();
    }
    return f;
}

} // namespace lanes
