#include "app/features/Features.h"

#include "diagnostics/model/DiagnosticsInstall.h"
#include "lanes/model/LanesInstall.h"
#include "library/model/LibraryInstall.h"
#include "play/model/AtmosInstall.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/SongFilesInstall.h"
#include "songmap/model/ReviewInstall.h"
#include "summon/model/SummonInstall.h"

#include <QPointer>

namespace app {

namespace {

// The song files restore the remembered input through the devices feature
// (not while the recording mock lists the inputs), and the devices remember
// the input the player chooses.
void connectInputMemory(songfiles::SongFiles& files, lanes::Devices& devices,
                        const lanes::Recorder& recorder) {
    const QPointer<lanes::Devices> device(&devices);
    files.hooks().inputsImitated = [rec = QPointer<const lanes::Recorder>(&recorder)] {
        return rec && rec->mock() != nullptr;
    };
    files.hooks().inputs = [device] { return device ? device->input().inputs : QStringList(); };
    files.hooks().chosenInput = [device]() -> std::optional<QString> {
        return device ? device->input().input : std::nullopt;
    };
    files.hooks().showChosenInput = [device](const QString& name) {
        if (device) {
            lanes::InputUI shown = device->input();
            shown.input = name;
            device->setInput(shown);
        }
    };
    devices.hooks().rememberInput =
        [store = QPointer<songfiles::Prefs>(&files.prefs())](const std::optional<QString>& name,
                                                             const QStringList& inputs) {
            if (store) {
                store->rememberInput(name, inputs);
            }
        };
}

// SUMMON and the Library never show together; SUMMON waits for a recover
// offer before it opens by itself on a fresh song.
void connectPanels(summon::SummonModel& summon, library::LibraryModel& library,
                   songfiles::SongFiles& files) {
    const QPointer<summon::SummonModel> summonRef(&summon);
    const QPointer<library::LibraryModel> libraryRef(&library);
    const QPointer<songfiles::SongFiles> filesRef(&files);
    library.hooks().closeSummon = [summonRef] {
        if (summonRef && summonRef->conversation().open()) {
            summonRef->closeSummon();
        }
    };
    summon::SummonNeighbours& neighbours = summon.neighbours();
    neighbours.libraryOpen = [libraryRef] { return libraryRef && libraryRef->panel().open(); };
    neighbours.closeLibrary = [libraryRef] {
        if (libraryRef && libraryRef->panel().open()) {
            libraryRef->closeLibrary();
        }
    };
    neighbours.recoverOfferShowing = [filesRef] { return filesRef && filesRef->hasRecoverOffer(); };
    neighbours.recoverHoldUntil = [filesRef] {
        return filesRef ? filesRef->recoverHoldUntil() : 0.0;
    };
}

} // namespace

Features::Features(engine::EngineClient& client, engine::ClientLink& link)
    : QObject(&client)
    , client_(&client)
    , link_(&link) {}

Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link) {
    auto* features = new Features(client, link);
    // The recording state comes first in the apply order; the mixer, the
    // inputs and outputs and vocal space come with it.
    const lanes::LanesFeatures lanes = lanes::installLanes(client, link);
    features->mixer_ = lanes.mixer;
    features->recorder_ = lanes.recorder;
    features->devices_ = lanes.devices;
    features->vocalSpace_ = lanes.vocalSpace;
    // Listening back before ATMOS: ATMOS changes made while listening back go
    // through its branch. The map's drafts take its branches onto ghost takes.
    features->review_ = songmap::installReview(client, link);
    features->drafts_ = songmap::installMapDrafts(client, *features->review_);
    features->atmos_ = play::installAtmos(client, link, *features->review_);
    // The mixer, the R key and SUMMON's stopped transport read listening back.
    lanes.setListeningBack(features->review_);
    // The in-app simulations: the ATMOS mock always (it shows the engine's
    // ATMOS until a state is set), the recording mock when switched on.
    diagnostics::installDiagnostics(client, link, lanes, *features->atmos_);
    features->library_ = library::installLibrary(client, link);
    features->summon_ = summon::installSummon(client, link);
    features->summon_->setListeningBack(features->review_);
    features->songFiles_ = songfiles::installSongFiles(client, link);

    connectInputMemory(*features->songFiles_, *features->devices_, *features->recorder_);
    connectPanels(*features->summon_, *features->library_, *features->songFiles_);
    return features;
}

} // namespace app
