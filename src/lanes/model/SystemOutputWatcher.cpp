/*
 * Reports the default output from the sound server while that is available and from QtMultimedia
 * otherwise. Timer ticks, server changes and device list changes go through tellIfNew(), which
 * compares with lastSeen_, while a recheck asked for from outside is answered with a signal even
 * when the name is the same. lastSeen_ is updated before the signal goes out, so the next poll
 * does not tell the same change again.
 */
#include "lanes/model/SystemOutputWatcher.h"

#include "platform/PulseDefaults.h"
#include "platform/SystemNotification.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace lanes {

namespace {

std::optional<QString> toolkitDefaultOutput() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // The description is the name handed out, so a device without one counts as none.
    if (device.isNull() || device.description().isEmpty()) {
        return std::nullopt;
    }
    return device.description();
}

} // namespace

SystemOutputWatcher::SystemOutputWatcher(QObject* parent)
    : OutputWatcher(parent)
    , server_(new platform::PulseDefaults(this)) {
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &SystemOutputWatcher::tellIfNew);
    connect(server_, &platform::PulseDefaults::stateChanged, this,
            &SystemOutputWatcher::serverStateChanged);
    connect(server_, &platform::PulseDefaults::defaultOutputChanged, this,
            &SystemOutputWatcher::tellIfNew);
    // Answers a recheck that recheck() left pending with the server.
    connect(server_, &platform::PulseDefaults::refreshed, this, [this] {
        recheckPending_ = false;
        lastSeen_ = defaultOutputName();
        emit defaultMayHaveChanged(QStringLiteral("recheck"));
    });
}

SystemOutputWatcher::~SystemOutputWatcher() = default;

std::optional<QString> SystemOutputWatcher::defaultOutputName() const {
    if (server_->state() == platform::PulseDefaults::State::Available) {
        return server_->defaultOutputName();
    }
    return toolkitDefaultOutput();
}

void SystemOutputWatcher::start() {
    if (started_) {
        return;
    }
    started_ = true;
    // Until the server answers, the toolkit's reading stands.
    lastSeen_ = defaultOutputName();
    // Started after the first reading, so that what the server reports is compared with it.
    server_->start();
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &SystemOutputWatcher::tellIfNew);
    recheck_ = new platform::SystemNotificationListener(
        QStringLiteral("com.quillfen.velmorin.output.recheck"), this);
    connect(recheck_, &platform::SystemNotificationListener::posted, this,
            &SystemOutputWatcher::recheck);
    poll_.start();
}

void SystemOutputWatcher::serverStateChanged() {
    switch (server_->state()) {
    case platform::PulseDefaults::State::Available:
        setSource(QStringLiteral("the sound server (") + server_->serverName() + u')');
        break;
    case platform::PulseDefaults::State::Unavailable:
        setSource(QStringLiteral("QtMultimedia (no sound server: ") + server_->failure() + u')');
        break;
    case platform::PulseDefaults::State::Connecting:
        // No answer yet, so the source text and a pending recheck stay as they are.
        return;
    }
    if (recheckPending_) {
        // The server went away before it answered: the toolkit answers.
        recheckPending_ = false;
        lastSeen_ = defaultOutputName();
        emit defaultMayHaveChanged(QStringLiteral("recheck"));
        return;
    }
    tellIfNew();
}

void SystemOutputWatcher::recheck() {
    // When the server takes the request, the signal waits for its refreshed or for a settled
    // state; otherwise the current reading answers at once.
    if (server_->refresh()) {
        recheckPending_ = true;
        return;
    }
    lastSeen_ = defaultOutputName();
    emit defaultMayHaveChanged(QStringLiteral("recheck"));
}

void SystemOutputWatcher::tellIfNew() {
    const std::optional<QString> name = defaultOutputName();
    if (name == lastSeen_) {
        return;
    }
    lastSeen_ = name;
    // Losing the default is remembered but not told. A device that goes and comes back under the
    // same name is therefore told once, on its return.
    if (name) {
        emit defaultMayHaveChanged(QStringLiteral("default changed"));
    }
}

void SystemOutputWatcher::setSource(const QString& source) {
    if (source_ == source) {
        return;
    }
    source_ = source;
    emit sourceChanged();
}

} // namespace lanes
