// The library model's parts and the Library overlay's own operations (open,
// close, Esc, the first-run card).

#include "library/model/LibraryModel.h"

#include "engine/model/EngineClient.h"
#include "library/model/LibraryTexts.h"

namespace library {

// Members are initialised in the order the header declares them. The scorer takes a reference to
// the requests, so requests_ must stay declared before scorer_.
LibraryModel::LibraryModel(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , requests_(new LibraryRequests(client, this))
    , panel_(new PanelState(client, this))
    , firstRun_(new FirstRun(this))
    , scorer_(new QualityScorer(
          client, *requests_,
          [this] {
              // The hook is looked up at the time of the call, so the application can fill it in
              // after the model is built.
              if (hooks_.openQualityHelp) {
                  hooks_.openQualityHelp();
              }
          },
          this)) {
    // Passes a refused answer on to the panel as its note, without the requests having to know the
    // panel.
    connect(requests_, &LibraryRequests::answerRefused, panel_, &PanelState::setLibraryNote);
}

LibraryModel::~LibraryModel() = default;

double LibraryModel::unixNow() const {
    return unixTime(client_.now());
}

void LibraryModel::openLibrary() {
    // Checked first, so that a call that cannot open the Library does not close SUMMON either.
    if (!panel_->panelAvailable()) {
        return;
    }
    if (hooks_.closeSummon) {
        hooks_.closeSummon();
    }
    panel_->setOpen(true);
    requests_->askLibraryRoots();
    requests_->askLibraryHealth();
    browseLibrary();
}

void LibraryModel::closeLibrary() {
    panel_->setOpen(false);
    panel_->setPickerFor(std::nullopt);
    panel_->setRemoveAsk(std::nullopt);
    panel_->setEdit(std::nullopt);
    firstRun_->libraryClosed();
}

void LibraryModel::toggleLibrary() {
    if (panel_->open()) {
        closeLibrary();
    } else {
        openLibrary();
    }
}

void LibraryModel::libraryEscape() {
    // stepBack reports whether it had something to undo; only when it had nothing does Esc close
    // the Library.
    if (!panel_->stepBack()) {
        closeLibrary();
    }
}

void LibraryModel::finishWelcome(int keyIndex) {
    // Set before closing, because closeLibrary also tells the first-run card, which should find
    // itself done by then.
    firstRun_->setWelcome(WelcomeStage::Done);
    closeLibrary();
    // The default of -1 closes the card without a press; 7 is the last key passed on, 8 is
    // ignored.
    if (keyIndex >= 0 && keyIndex <= 7 && hooks_.press) {
        hooks_.press(keyIndex);
    }
}

} // namespace library
