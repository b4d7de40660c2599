#include "app/shell/ClientKeyboardTarget.h"

#include "app/features/Features.h"

// Each feature below is reached through its typed pointer on Features. The
// features not installed yet (SUMMON, the Library, listening back, ATMOS, the
// map's branch card, the recorder, the input panel) read as closed or empty and
// their operations report themselves as missing; when one is installed, its
// lines here call it through features_->summon() and the like.
namespace app {

ClientKeyboardTarget::ClientKeyboardTarget(Features* features)
    : features_(features) {}

engine::EngineClient* ClientKeyboardTarget::client() const {
    return features_ != nullptr ? features_->client() : nullptr;
}

engine::ClientLink* ClientKeyboardTarget::link() const {
    return features_ != nullptr ? features_->link() : nullptr;
}

void ClientKeyboardTarget::missing(const char* operation) const {
    if (notInstalled_) {
        notInstalled_(operation);
    }
}

// ---- State -------------------------------------------------------------------

bool ClientKeyboardTarget::summonOpen() const {
    return false; // SUMMON not installed
}
bool ClientKeyboardTarget::summonFieldFocused() const {
    return false;
}
bool ClientKeyboardTarget::libraryOpen() const {
    return false; // the Library not installed
}
bool ClientKeyboardTarget::libraryWelcomeReady() const {
    return false;
}
bool ClientKeyboardTarget::libraryEditOpen() const {
    return false;
}
bool ClientKeyboardTarget::mapConfirmPending() const {
    return false; // the map's branch card not installed
}
bool ClientKeyboardTarget::reviewActive() const {
    return false; // listening back not installed
}
bool ClientKeyboardTarget::reviewConfirmPending() const {
    return false;
}
bool ClientKeyboardTarget::atmosConfirmPending() const {
    return false; // ATMOS not installed
}
bool ClientKeyboardTarget::exportMenuOpen() const {
    const auto* c = client();
    return c != nullptr && c->exportMenuOpen();
}
bool ClientKeyboardTarget::inputPanelOpen() const {
    return false; // the input panel not installed
}
QString ClientKeyboardTarget::recState() const {
    return {}; // the recorder not installed
}

// ---- Operations of the link --------------------------------------------------------

void ClientKeyboardTarget::press(int keyIndex) {
    if (auto* l = link()) {
        l->press(keyIndex);
    }
}
void ClientKeyboardTarget::undo() {
    if (auto* l = link()) {
        l->undo();
    }
}
void ClientKeyboardTarget::playPause() {
    if (auto* l = link()) {
        l->playPause();
    }
}
void ClientKeyboardTarget::cycleLoop() {
    if (auto* l = link()) {
        l->cycleLoop();
    }
}
void ClientKeyboardTarget::hitPad(int pad) {
    if (auto* l = link()) {
        l->hitPad(pad);
    }
}
void ClientKeyboardTarget::clearSong() {
    if (auto* l = link()) {
        l->clearSong();
    }
}
void ClientKeyboardTarget::closeExportMenu() {
    if (auto* c = client()) {
        c->setExportMenuOpen(false);
    }
}

// ---- Operations of features not installed yet -----------------------------------

void ClientKeyboardTarget::atmosNext() {
    missing("atmosNext");
}
void ClientKeyboardTarget::atmosOff() {
    missing("atmosOff");
}
void ClientKeyboardTarget::cancelAtmosBranch() {
    missing("cancelAtmosBranch");
}
void ClientKeyboardTarget::confirmMapBranch() {
    missing("confirmMapBranch");
}
void ClientKeyboardTarget::exitReview() {
    missing("exitReview");
}
void ClientKeyboardTarget::toggleYouLane(int) {
    missing("toggleYouLane");
}
void ClientKeyboardTarget::recKey() {
    missing("recKey");
}
void ClientKeyboardTarget::sendRec(const QString&) {
    missing("sendRec");
}
void ClientKeyboardTarget::openSummon() {
    missing("openSummon");
}
void ClientKeyboardTarget::closeSummon() {
    missing("closeSummon");
}
void ClientKeyboardTarget::summonEscape() {
    missing("summonEscape");
}
void ClientKeyboardTarget::summonNow() {
    missing("summonNow");
}
void ClientKeyboardTarget::openLibrary() {
    missing("openLibrary");
}
void ClientKeyboardTarget::closeLibrary() {
    missing("closeLibrary");
}
void ClientKeyboardTarget::libraryEscape() {
    missing("libraryEscape");
}
void ClientKeyboardTarget::finishWelcome(int) {
    missing("finishWelcome");
}
void ClientKeyboardTarget::clearReviewConfirm() {
    missing("clearReviewConfirm");
}
void ClientKeyboardTarget::clearMapConfirm() {
    missing("clearMapConfirm");
}
void ClientKeyboardTarget::closeInputPanel() {
    missing("closeInputPanel");
}

} // namespace app
