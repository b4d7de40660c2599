#include "app/shell/ClientKeyboardTarget.h"

#include "app/shell/ClientAccess.h"

namespace app {

ClientKeyboardTarget::ClientKeyboardTarget(QObject* client)
    : client_(client) {}

bool ClientKeyboardTarget::flag(const char* path) const {
    return readPath(client_, QString::fromLatin1(path)).toBool();
}

bool ClientKeyboardTarget::pending(const char* path) const {
    return isPresent(readPath(client_, QString::fromLatin1(path)));
}

// Operations live on the client or on its link to the engine.
void ClientKeyboardTarget::call(const char* method) {
    if (!invokeIfPresent(client_, method)) {
        invokeIfPresent(readPath(client_, QStringLiteral("link")).value<QObject*>(), method);
    }
}

void ClientKeyboardTarget::call(const char* method, const QVariant& argument) {
    if (!invokeIfPresent(client_, method, argument)) {
        invokeIfPresent(readPath(client_, QStringLiteral("link")).value<QObject*>(), method,
                        argument);
    }
}

bool ClientKeyboardTarget::summonOpen() const {
    return flag("summon.open");
}
bool ClientKeyboardTarget::summonFieldFocused() const {
    return flag("summon.fieldFocused");
}
bool ClientKeyboardTarget::libraryOpen() const {
    return flag("library.open");
}
bool ClientKeyboardTarget::libraryWelcomeReady() const {
    return readPath(client_, QStringLiteral("library.welcome"))
               .toString()
               .compare(QLatin1String("ready"), Qt::CaseInsensitive) == 0;
}
bool ClientKeyboardTarget::libraryEditOpen() const {
    return pending("library.edit");
}
bool ClientKeyboardTarget::mapConfirmPending() const {
    return pending("mapConfirm");
}
bool ClientKeyboardTarget::reviewActive() const {
    return flag("review.active");
}
bool ClientKeyboardTarget::reviewConfirmPending() const {
    return pending("reviewConfirm");
}
bool ClientKeyboardTarget::atmosConfirmPending() const {
    return pending("atmosConfirm");
}
bool ClientKeyboardTarget::exportMenuOpen() const {
    return flag("exportMenuOpen");
}
bool ClientKeyboardTarget::inputPanelOpen() const {
    return flag("inputPanelOpen");
}
QString ClientKeyboardTarget::recState() const {
    return readPath(client_, QStringLiteral("rec.state")).toString();
}

void ClientKeyboardTarget::press(int keyIndex) {
    call("press", keyIndex);
}
void ClientKeyboardTarget::undo() {
    call("undo");
}
void ClientKeyboardTarget::playPause() {
    call("playPause");
}
void ClientKeyboardTarget::cycleLoop() {
    call("cycleLoop");
}
void ClientKeyboardTarget::hitPad(int pad) {
    call("hitPad", pad);
}
void ClientKeyboardTarget::clearSong() {
    call("clearSong");
}
void ClientKeyboardTarget::atmosNext() {
    call("atmosNext");
}
void ClientKeyboardTarget::atmosOff() {
    call("atmosOff");
}
void ClientKeyboardTarget::cancelAtmosBranch() {
    call("cancelAtmosBranch");
}
void ClientKeyboardTarget::confirmMapBranch() {
    if (!invokeIfPresent(client_, "confirmMapBranch")) {
        call("confirmMapBranch", readPath(client_, QStringLiteral("mapConfirm")));
    }
}
void ClientKeyboardTarget::exitReview() {
    call("exitReview");
}
void ClientKeyboardTarget::toggleYouLane(int lane) {
    call("toggleYouLane", lane);
}
void ClientKeyboardTarget::recKey() {
    call("recKey");
}
void ClientKeyboardTarget::sendRec(const QString& action) {
    call("sendRec", action);
}
void ClientKeyboardTarget::openSummon() {
    call("openSummon");
}
void ClientKeyboardTarget::closeSummon() {
    if (!invokeIfPresent(client_, "closeSummon", false)) {
        call("closeSummon");
    }
}
void ClientKeyboardTarget::summonEscape() {
    call("summonEscape");
}
void ClientKeyboardTarget::summonNow() {
    call("summonNow");
}
void ClientKeyboardTarget::openLibrary() {
    call("openLibrary");
}
void ClientKeyboardTarget::closeLibrary() {
    call("closeLibrary");
}
void ClientKeyboardTarget::libraryEscape() {
    call("libraryEscape");
}
void ClientKeyboardTarget::finishWelcome(int keyIndex) {
    call("finishWelcome", keyIndex);
}
void ClientKeyboardTarget::clearReviewConfirm() {
    if (!invokeIfPresent(client_, "clearReviewConfirm")) {
        writeIfPresent(client_, "reviewConfirm", QVariant());
    }
}
void ClientKeyboardTarget::clearMapConfirm() {
    if (!invokeIfPresent(client_, "clearMapConfirm")) {
        writeIfPresent(client_, "mapConfirm", QVariant());
    }
}
void ClientKeyboardTarget::closeExportMenu() {
    writeIfPresent(client_, "exportMenuOpen", false);
}
void ClientKeyboardTarget::closeInputPanel() {
    writeIfPresent(client_, "inputPanelOpen", false);
}

} // namespace app
