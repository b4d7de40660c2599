/*
 * Combines the window's visibility with the client's wish for motion into one flag, recomputed
 * whenever either input changes, and signals real changes.
 */
#include "app/shell/WindowState.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"

namespace app {

namespace {

// How long the surface keeps moving when the window is seen again.
constexpr double shownAgainSeconds = 1.0;

} // namespace

WindowState::WindowState(QObject* parent)
    : QObject(parent) {}

void WindowState::follow(engine::EngineClient* client) {
    // The old client's connection goes first, so that its signals no longer trigger a refresh
    // here.
    disconnect(wanted_);
    client_ = client;
    if (client != nullptr) {
        wanted_ = connect(client, &engine::EngineClient::motionWantedChanged, this,
                          &WindowState::refreshMotion);
    }
    refreshMotion();
}

void WindowState::setWindowVisible(bool visible) {
    if (!engine::publishIfChanged(this, windowVisible_, visible,
                                  &WindowState::windowVisibleChanged)) {
        return;
    }
    // Asked for before the refresh below, so that the client's answer already takes the request
    // into account. A repeated "visible" returns above and does not extend the motion.
    if (visible && client_ != nullptr) {
        client_->keepMotion(shownAgainSeconds);
    }
    refreshMotion();
}

void WindowState::setExportMenuOpen(bool open) {
    engine::publishIfChanged(this, exportMenuOpen_, open, &WindowState::exportMenuOpenChanged);
}

void WindowState::refreshMotion() {
    const bool wanted = client_ == nullptr || client_->motionWanted();
    engine::publishIfChanged(this, motion_, windowVisible_ && wanted, &WindowState::motionChanged);
}

} // namespace app
