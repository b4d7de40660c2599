#pragma once

#include "lanes/model/OutputWatcher.h"

#include <QTimer>

class QMediaDevices;

namespace platform {
class SystemNotificationListener;
}

namespace lanes {

// The default output device as QtMultimedia reports it. Not every audio
// backend announces a new default, so besides the device list's change signal
// the default is read again every few seconds; only a new name is told. The
// notification "com.quillfen.velmorin.output.recheck" asks for a reading at
// once, told with the reason "recheck".
class SystemOutputWatcher final : public OutputWatcher {
    Q_OBJECT

public:
    static constexpr int pollMs = 3000;

    explicit SystemOutputWatcher(QObject* parent = nullptr);
    ~SystemOutputWatcher() override;

    std::optional<QString> defaultOutputName() const override;
    void start() override;

private:
    void poll();

    QMediaDevices* devices_ = nullptr;
    platform::SystemNotificationListener* recheck_ = nullptr;
    QTimer poll_;
    std::optional<QString> lastSeen_;
    bool started_ = false;
};

} // namespace lanes
