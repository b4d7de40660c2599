#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace platform {

// The system's default audio devices as the sound server itself reports them
// (PulseAudio, whose protocol PipeWire desktops serve too). The server is the
// one the client library finds (PULSE_SERVER, the user's runtime folder); it
// is never started here.

// The default output, named by the server's description of its default
// sink: the name the toolkit and the sound engine give the device. The server
// is asked on a thread of its client library; every answer is handed to the
// thread this object lives on. Subscribed to the server's changes, so a new
// default is known at once. A server that does not answer, or goes away, is
// asked again every few seconds.
class PulseDefaults final : public QObject {
    Q_OBJECT

public:
    static constexpr int retryMs = 3000;

    enum class State { Connecting, Available, Unavailable };

    explicit PulseDefaults(QObject* parent = nullptr);
    ~PulseDefaults() override;

    // Connects to the server; from then on the default is kept current.
    void start();

    // Available once the server has answered the first reading.
    State state() const { return state_; }
    // The server's name and version ("pulseaudio 16.1") while available.
    const QString& serverName() const { return serverName_; }
    // Why the server is unavailable ("Connection refused").
    const QString& failure() const { return failure_; }
    // While available: the default output's name, nothing when the server
    // has no default output (or it has no description).
    const std::optional<QString>& defaultOutputName() const { return output_; }

    // Reads the default afresh; `refreshed` follows with the answer. False
    // (and nothing follows) while the server is not available.
    bool refresh();

signals:
    void stateChanged();
    // The server's default output is another device now (or none).
    void defaultOutputChanged();
    // The answer to refresh(): the default as the server has it now.
    void refreshed();

private:
    struct Connection;
    struct Reading;

    void connectToServer();
    void received(quint64 generation, const Reading& reading);
    void lost(quint64 generation, const QString& why);
    void setState(State state);

    std::unique_ptr<Connection> connection_;
    quint64 generation_ = 0;
    QTimer retry_;
    State state_ = State::Connecting;
    QString serverName_;
    QString failure_;
    std::optional<QString> output_;
    bool started_ = false;
};

// The server's default input as it is now: the name of its default source,
// which the toolkit uses as the input device's id. Nothing when no server
// answers within `waitMs` or it has no default input. Waits for the server:
// never on the main thread.
std::optional<QString> readDefaultInputId(int waitMs);

} // namespace platform
