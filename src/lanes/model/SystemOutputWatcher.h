#pragma once

#include "lanes/model/OutputWatcher.h"

#include <QTimer>

class QMediaDevices;

namespace platform {
class PulseDefaults;
class SystemNotificationListener;
} // namespace platform

namespace lanes {

// The system's default output device, read from the sound server itself
// while one answers: a new default is told at once, and the notification
// "com.quillfen.velmorin.output.recheck" asks the server afresh (told with the
// reason "recheck" once it has answered). Where no server answers, the
// default is QtMultimedia's, watched through its device list's change signal
// and read again every few seconds (not every audio backend announces a new
// default). Only a new name is told.
class SystemOutputWatcher final : public OutputWatcher {
    Q_OBJECT

public:
    static constexpr int pollMs = 3000;

    explicit SystemOutputWatcher(QObject* parent = nullptr);
    ~SystemOutputWatcher() override;

    std::optional<QString> defaultOutputName() const override;
    QString source() const override { return source_; }
    void start() override;

private:
    void serverStateChanged();
    void recheck();
    void tellIfNew();
    void setSource(const QString& source);

    platform::PulseDefaults* server_ = nullptr;
    QMediaDevices* devices_ = nullptr;
    platform::SystemNotificationListener* recheck_ = nullptr;
    QTimer poll_;
    std::optional<QString> lastSeen_;
    QString source_;
    bool recheckPending_ = false;
    bool started_ = false;
};

} // namespace lanes
