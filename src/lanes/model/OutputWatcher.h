#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace lanes {

// Where the output follow reads the system's default output device and hears
// that it may have changed. The system watcher (the sound server, else
// QtMultimedia, and the "com.quillfen.velmorin.output.recheck" notification)
// is one; tests use their own; a build without QtMultimedia on a machine
// without a sound server simply has no default device.
class OutputWatcher : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The name of the default output device, or nothing when there is none.
    virtual std::optional<QString> defaultOutputName() const = 0;
    // Starts watching; changes are told from then on.
    virtual void start() = 0;
    // Where the default is read now, for the log ("the sound server
    // (pulseaudio 16.1)"); empty until that is known.
    virtual QString source() const { return {}; }

signals:
    // The default may be another device now: "default changed", or "recheck"
    // when some process asked for the default to be read again.
    void defaultMayHaveChanged(const QString& reason);
    void sourceChanged();
};

// A watcher that never sees a device.
class NoOutputWatcher final : public OutputWatcher {
    Q_OBJECT

public:
    using OutputWatcher::OutputWatcher;
    std::optional<QString> defaultOutputName() const override { return std::nullopt; }
    void start() override {}
};

// The system's watcher where this build can read the default output device,
// else one that never sees a device.
std::unique_ptr<OutputWatcher> makeSystemOutputWatcher();

} // namespace lanes
