#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace platform {

// The system's default audio output and input as the sound server itself
// reports them (PulseAudio, whose protocol PipeWire desktops serve too). The
// output is named by the server's description of its default sink, the name
// the toolkit and the sound engine give the device; the input by the default
// source's own name, which the toolkit uses as the device's id. The server is
// asked on a thread of its client library; every answer is handed to the
// thread this object lives on. Subscribed to the server's changes, so a new
// default is known at once. The server is the one the client library finds
// (PULSE_SERVER, the user's runtime folder) and is never started here; one
// that does not answer, or goes away, is asked again every few seconds.
class PulseDefaults final : public QObject {
    Q_OBJECT

public:
    static constexpr int retryMs = 3000;

    enum class State { Connecting, Available, Unavailable };

    explicit PulseDefaults(QObject* parent = nullptr);
    ~PulseDefaults() override;

    // Connects to the server; from then on the defaults are kept current.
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
    // While available: the default input's id, nothing when there is none.
    const std::optional<QString>& defaultInputId() const { return input_; }

    // Reads the defaults afresh; `refreshed` follows with the answer. False
    // (and nothing follows) while the server is not available.
    bool refresh();

signals:
    void stateChanged();
    // The server's default output is another device now (or none).
    void defaultOutputChanged();
    // The answer to refresh(): the defaults as the server has them now.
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
    std::optional<QString> input_;
    bool started_ = false;
};

} // namespace platform
