#pragma once

#include "lanes/model/OutputUI.h"
#include "lanes/model/RecRecords.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace lanes {

class MockRecorder;
class OutputWatcher;

// The audio devices: the input the engine records from and its monitoring
// (mirrored from every snapshot, changed by the input panel), and the output
// the engine plays through. By default the engine follows the system's
// default output; the user may pin it to one device instead (remembered as
// "VelmorinOutputPin" and applied again on every connection). Every output
// decision is written to output-follow.log in the logs folder.
class Devices final : public QObject {
    Q_OBJECT
    Q_PROPERTY(lanes::OutputUI output READ output NOTIFY outputChanged)
    Q_PROPERTY(lanes::InputUI input READ input NOTIFY inputChanged)

public:
    static constexpr double followRepeatAfter = 10; // an unanswered follow request blocks repeats
    static constexpr double toastSeconds = 5;

    struct Hooks {
        // Remembers the chosen input for this list of inputs (the preferences
        // store's input memory); no name forgets it.
        std::function<void(const std::optional<QString>& name, const QStringList& inputs)>
            rememberInput;
    };

    struct FollowRequest {
        QString name;
        double at = 0;
    };

    // `watcher`: where the system's default output is read (owned).
    Devices(engine::EngineClient& client, std::unique_ptr<OutputWatcher> watcher,
            QObject* parent = nullptr);
    ~Devices() override;

    Hooks& hooks() { return hooks_; }
    void setMock(MockRecorder* mock) { mock_ = mock; }
    // The engine port written into each log line.
    void setEnginePort(std::function<int()> port) { enginePort_ = std::move(port); }
    QString outputLogPath() const;

    // ---- Output ------------------------------------------------------------------

    // Once per run: reads the pin and the default device, starts watching.
    Q_INVOKABLE void startOutputFollow();
    // Pins the engine to a device, or (no name) follows the default again.
    void setOutputPin(const std::optional<QString>& name);
    // From QML: a name, or null to follow the default.
    Q_INVOKABLE void setOutputPinValue(const QVariant& name);
    // Every snapshot: mirrors the engine's output and, once per connection,
    // applies the pin or the following again.
    void checkOutputOnSnapshot(const engine::Snapshot& snapshot);
    void outputDefaultChanged(const QString& name, const QString& reason);
    // Asks the engine to follow the default onto `name` (not twice within 10 s).
    void sendAudioDevice(const QString& name);
    void handleFollowReply(int status, const QString& body, const QString& name);
    // Names of one device as two sides write them: equal ignoring case, or
    // one containing the other. A match that is not exact is logged.
    bool deviceNamesMatch(const std::optional<QString>& a, const std::optional<QString>& b);
    void appendOutputLog(const QString& message);
    // The socket failed: the next connection checks the output again.
    void connectionLost() { outputConnectChecked = false; }

    // ---- Input ---------------------------------------------------------------------

    // Every snapshot: the input state the engine reports.
    void applyInputSnapshot(const engine::Snapshot& snapshot);
    void setAudioInput(const std::optional<QString>& name);
    // From QML: a name, or null for no input.
    Q_INVOKABLE void setAudioInputValue(const QVariant& name);
    Q_INVOKABLE void setMonitor(bool on);

    // ---- State -----------------------------------------------------------------------

    const OutputUI& output() const { return output_; }
    void setOutput(const OutputUI& output);
    const InputUI& input() const { return input_; }
    void setInput(const InputUI& input);

    bool outputConnectChecked = false;
    std::optional<FollowRequest> followInFlight;
    std::optional<QString> lastOutputDevice;

signals:
    void outputChanged();
    void inputChanged();

private:
    void readDefaultAndTell(const QString& reason);
    void setSystemDefault(const std::optional<QString>& name);

    engine::EngineClient& client_;
    std::unique_ptr<OutputWatcher> watcher_;
    Hooks hooks_;
    MockRecorder* mock_ = nullptr;
    std::function<int()> enginePort_;
    OutputUI output_;
    InputUI input_;
    bool following_ = false;
};

} // namespace lanes
