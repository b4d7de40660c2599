/*
 * Polls the client's clock and plan on a timer and keeps the formatted text, announcing it only
 * when it differs from the last one. Both setters go through follow, which runs the timer only
 * while the readout is active and has a client.
 */
#include "summon/view/PlayingReadout.h"

#include "engine/model/EngineClient.h"
#include "summon/view/PanelTexts.h"

namespace summon {

namespace {

constexpr int readEveryMs = 250;

} // namespace

PlayingReadout::PlayingReadout(QObject* parent)
    : QObject(parent) {
    timer_.setInterval(readEveryMs);
    connect(&timer_, &QTimer::timeout, this, &PlayingReadout::read);
}

engine::EngineClient* PlayingReadout::client() const {
    return client_;
}

void PlayingReadout::setClient(engine::EngineClient* client) {
    if (client != client_) {
        client_ = client;
        emit clientChanged();
        follow();
    }
}

void PlayingReadout::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        emit activeChanged();
        follow();
    }
}

// Reads once at the start so the text is current before the first timeout. Stopping leaves the
// last text in place.
void PlayingReadout::follow() {
    if (active_ && client_) {
        timer_.start();
        read();
    } else {
        timer_.stop();
    }
}

void PlayingReadout::read() {
    if (!client_) {
        return;
    }
    const QString text =
        readoutText(client_->clock().barPosition(client_->now()), client_->map().plan);
    // Several reads can fall within one beat, so the comparison spares listeners signals that
    // carry no change.
    if (text != text_) {
        text_ = text;
        emit textChanged();
    }
}

} // namespace summon
