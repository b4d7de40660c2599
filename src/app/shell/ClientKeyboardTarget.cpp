/*
 * Forwards keyboard state queries and actions to the object that owns them. State getters go
 * through readOr, which answers closed or empty when the feature is absent, and feature actions go
 * through call, which hands the operation's name to missing. The feature pointer is fetched anew
 * from features_ on each use, so no feature is cached here. Operations of the link are different:
 * without a link they do nothing and report nothing. The export menu is the one state taken from
 * the window instead of a feature.
 */
#include "app/shell/ClientKeyboardTarget.h"

#include "app/features/Features.h"
#include "app/shell/WindowState.h"

// Each feature below is reached through its typed pointer on Features. A
// feature the registry lacks (a registry made without it, in tests) reads as
// closed or empty, and its operations report themselves as missing.
namespace app {

// Both pointers are kept as QPointer, so they turn null when the object is destroyed. The null
// tests below therefore cover a target that outlives its registry or window as well as a null
// argument.
ClientKeyboardTarget::ClientKeyboardTarget(Features* features, WindowState* window)
    : features_(features)
    , window_(window) {}

// Null means either no registry or a registry without a link. The accessors that follow fold the
// two cases the same way, so a caller has one result to test.
engine::ClientLink* ClientKeyboardTarget::link() const {
    return features_ != nullptr ? features_->link() : nullptr;
}

songmap::Review* ClientKeyboardTarget::review() const {
    return features_ != nullptr ? features_->review() : nullptr;
}
play::Atmos* ClientKeyboardTarget::atmos() const {
    return features_ != nullptr ? features_->atmos() : nullptr;
}
lanes::Mixer* ClientKeyboardTarget::mixer() const {
    return features_ != nullptr ? features_->mixer() : nullptr;
}
lanes::Recorder* ClientKeyboardTarget::recorder() const {
    return features_ != nullptr ? features_->recorder() : nullptr;
}
summon::SummonModel* ClientKeyboardTarget::summon() const {
    return features_ != nullptr ? features_->summon() : nullptr;
}
library::LibraryModel* ClientKeyboardTarget::library() const {
    return features_ != nullptr ? features_->library() : nullptr;
}

// The hook is optional. Calling an empty std::function would throw std::bad_function_call, hence
// the test first.
void ClientKeyboardTarget::missing(const char* operation) const {
    if (notInstalled_) {
        notInstalled_(operation);
    }
}

// ---- State -------------------------------------------------------------------

namespace {

// Calls `read` on the feature when there is one, else answers `fallback`.
template <typename Feature, typename Read, typename Value>
auto readOr(Feature* feature, Read read, Value fallback) {
    // `read` runs only for a non-null feature. The fallback also takes part in the deduced return
    // type, so it should have the type that `read` returns: false for a bool, QString() for a
    // QString.
    return feature != nullptr ? read(*feature) : fallback;
}

} // namespace

bool ClientKeyboardTarget::summonOpen() const {
    return readOr(
        summon(), [](const summon::SummonModel& s) { return s.conversation().open(); }, false);
}
bool ClientKeyboardTarget::summonFieldFocused() const {
    return readOr(
        summon(), [](const summon::SummonModel& s) { return s.conversation().fieldFocused(); },
        false);
}
bool ClientKeyboardTarget::libraryOpen() const {
    return readOr(
        library(), [](const library::LibraryModel& l) { return l.panel().open(); }, false);
}
bool ClientKeyboardTarget::libraryWelcomeReady() const {
    return readOr(
        library(), [](const library::LibraryModel& l) { return l.firstRun().welcomeReady(); },
        false);
}
bool ClientKeyboardTarget::libraryEditOpen() const {
    return readOr(
        library(), [](const library::LibraryModel& l) { return l.panel().editOpen(); }, false);
}
// The map's confirmation is an optional kept on the branch card, while the review's own
// confirmation is read from Review directly. Only its presence is reported, not what it would
// confirm.
bool ClientKeyboardTarget::mapConfirmPending() const {
    return readOr(
        review(), [](const songmap::Review& r) { return r.branchCard()->mapConfirm().has_value(); },
        false);
}
bool ClientKeyboardTarget::reviewActive() const {
    return readOr(
        review(), [](const songmap::Review& r) { return r.review().active; }, false);
}
bool ClientKeyboardTarget::reviewConfirmPending() const {
    return readOr(
        review(), [](const songmap::Review& r) { return r.reviewConfirm().has_value(); }, false);
}
bool ClientKeyboardTarget::atmosConfirmPending() const {
    return readOr(
        atmos(), [](const play::Atmos& a) { return a.atmosConfirm().has_value(); }, false);
}
// Tests window_ by hand because readOr deduces its Feature from a raw pointer, which a QPointer
// does not match. A destroyed window reads as a closed menu.
bool ClientKeyboardTarget::exportMenuOpen() const {
    return window_ != nullptr && window_->exportMenuOpen();
}
bool ClientKeyboardTarget::inputPanelOpen() const {
    return readOr(
        recorder(), [](const lanes::Recorder& r) { return r.inputPanelOpen(); }, false);
}
// Without a recorder this is a null QString, which also counts as empty, so a comparison with a
// non-empty state name fails.
QString ClientKeyboardTarget::recState() const {
    return readOr(
        recorder(), [](const lanes::Recorder& r) { return r.recState(); }, QString());
}

// ---- Operations of the link --------------------------------------------------------

void ClientKeyboardTarget::press(int keyIndex) {
    // The pointer is fetched once and kept, so the one tested is the one used. The same shape
    // serves the other link operations.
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
// Asks for false instead of toggling, so a second call requests the same state. The absent window
// is reported by hand, as `call` also takes a raw pointer.
void ClientKeyboardTarget::closeExportMenu() {
    if (window_ != nullptr) {
        window_->setExportMenuOpen(false);
    } else {
        missing("closeExportMenu");
    }
}

// ---- Operations of the features -----------------------------------------------------

template <typename Feature, typename Op>
void ClientKeyboardTarget::call(Feature* feature, const char* operation, Op op) const {
    // Exactly one of `op` and missing runs, and it has finished when this returns. The lambdas
    // below rely on that when they capture a parameter by reference. The template can be defined
    // here, outside the header, because it is private and its callers are all in this file.
    if (feature != nullptr) {
        op(*feature);
    } else {
        missing(operation);
    }
}

// The string is what the notInstalled_ hook hears, so it has to change together with the method's
// name.
void ClientKeyboardTarget::atmosNext() {
    call(atmos(), "atmosNext", [](play::Atmos& a) { a.atmosNext(); });
}
void ClientKeyboardTarget::atmosOff() {
    call(atmos(), "atmosOff", [](play::Atmos& a) { a.atmosOff(); });
}
void ClientKeyboardTarget::cancelAtmosBranch() {
    call(atmos(), "cancelAtmosBranch", [](play::Atmos& a) { a.cancelAtmosBranch(); });
}
// Confirming goes to the branch card that holds the pending branch, whereas clearMapConfirm goes
// to Review itself.
void ClientKeyboardTarget::confirmMapBranch() {
    call(review(), "confirmMapBranch",
         [](songmap::Review& r) { r.branchCard()->confirmPendingMapBranch(); });
}
void ClientKeyboardTarget::exitReview() {
    call(review(), "exitReview", [](songmap::Review& r) { r.exitReview(); });
}
void ClientKeyboardTarget::clearReviewConfirm() {
    call(review(), "clearReviewConfirm", [](songmap::Review& r) { r.clearReviewConfirm(); });
}
void ClientKeyboardTarget::clearMapConfirm() {
    call(review(), "clearMapConfirm", [](songmap::Review& r) { r.clearMapConfirm(); });
}
void ClientKeyboardTarget::toggleYouLane(int lane) {
    call(mixer(), "toggleYouLane", [lane](lanes::Mixer& m) { m.toggleYouLane(lane); });
}
void ClientKeyboardTarget::recKey() {
    call(recorder(), "recKey", [](lanes::Recorder& r) { r.recKey(); });
}
// Capturing `action` by reference avoids a copy and is valid only because `call` runs the lambda
// before returning. A deferred `op` would need its own copy.
void ClientKeyboardTarget::sendRec(const QString& action) {
    call(recorder(), "sendRec", [&action](lanes::Recorder& r) { r.sendRec(action); });
}
void ClientKeyboardTarget::closeInputPanel() {
    call(recorder(), "closeInputPanel", [](lanes::Recorder& r) { r.setInputPanelOpen(false); });
}
void ClientKeyboardTarget::openSummon() {
    call(summon(), "openSummon", [](summon::SummonModel& s) { s.openSummon(); });
}
void ClientKeyboardTarget::closeSummon() {
    call(summon(), "closeSummon", [](summon::SummonModel& s) { s.closeSummon(); });
}
void ClientKeyboardTarget::summonEscape() {
    call(summon(), "summonEscape", [](summon::SummonModel& s) { s.summonEscape(); });
}
// Goes through the model's landing part, unlike opening, closing and escape, which SummonModel
// takes itself.
void ClientKeyboardTarget::summonNow() {
    call(summon(), "summonNow", [](summon::SummonModel& s) { s.landing().summonNow(); });
}
void ClientKeyboardTarget::openLibrary() {
    call(library(), "openLibrary", [](library::LibraryModel& l) { l.openLibrary(); });
}
void ClientKeyboardTarget::closeLibrary() {
    call(library(), "closeLibrary", [](library::LibraryModel& l) { l.closeLibrary(); });
}
void ClientKeyboardTarget::libraryEscape() {
    call(library(), "libraryEscape", [](library::LibraryModel& l) { l.libraryEscape(); });
}
// The index is passed on as given, with no range test here.
void ClientKeyboardTarget::finishWelcome(int keyIndex) {
    call(library(), "finishWelcome",
         [keyIndex](library::LibraryModel& l) { l.finishWelcome(keyIndex); });
}

} // namespace app
