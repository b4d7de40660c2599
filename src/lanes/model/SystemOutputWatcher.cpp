#include "lanes/model/SystemOutputWatcher.h"

#include "platform/SystemNotification.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace lanes {

SystemOutputWatcher::SystemOutputWatcher(QObject* parent)
    : OutputWatcher(parent) {
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &SystemOutputWatcher::poll);
}

SystemOutputWatcher::~SystemOutputWatcher() = default;

std::optional<QString> SystemOutputWatcher::defaultOutputName() const {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || device.description().isEmpty()) {
        return std::nullopt;
    }
    return device.description();
}

void SystemOutputWatcher::start() {
    if (started_) {
        return;
    }
    started_ = true;
    lastSeen_ = defaultOutputName();
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &SystemOutputWatcher::poll);
    recheck_ = new platform::SystemNotificationListener(
        QStringLiteral("com.quillfen.velmorin.output.recheck"), this);
    connect(recheck_, &platform::SystemNotificationListener::posted, this,
            [this] { emit defaultMayHaveChanged(QStringLiteral("recheck")); });
    poll_.start();
}

void SystemOutputWatcher::poll() {
    const std::optional<QString> name = defaultOutputName();
    if (name == lastSeen_) {
        return;
    }
    lastSeen_ = name;
    if (name) {
        emit defaultMayHaveChanged(QStringLiteral("default changed"));
    }
}

} // namespace lanes
