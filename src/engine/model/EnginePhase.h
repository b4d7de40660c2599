#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace engine {

// Where the connection to the sound engine stands, as the warming view
// shows it. Two phases are equal when they are the same case with equal
// payloads (seconds for launching, the message for failed).
class EnginePhase {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind)
    Q_PROPERTY(int seconds READ seconds)
    Q_PROPERTY(QString message READ message)

public:
    enum class Kind { Launching, Failed, Probing, Connecting, Live };
    Q_ENUM(Kind)

    EnginePhase() = default;

    static EnginePhase launching(int secondsSinceStart) {
        return EnginePhase(Kind::Launching, secondsSinceStart, {});
    }
    static EnginePhase failed(const QString& message) {
        return EnginePhase(Kind::Failed, 0, message);
    }
    static EnginePhase probing() { return {}; }
    static EnginePhase connecting() { return EnginePhase(Kind::Connecting, 0, {}); }
    static EnginePhase live() { return EnginePhase(Kind::Live, 0, {}); }

    Kind kind() const { return kind_; }
    int seconds() const { return seconds_; }
    QString message() const { return message_; }
    bool isLive() const { return kind_ == Kind::Live; }

    // Payloads are only ever set for their own case, so member-wise
    // equality is the equality of case and payload.
    bool operator==(const EnginePhase&) const = default;

private:
    EnginePhase(Kind kind, int seconds, QString message)
        : kind_(kind)
        , seconds_(seconds)
        , message_(std::move(message)) {}

    Kind kind_ = Kind::Probing;
    int seconds_ = 0;
    QString message_;
};

} // namespace engine

Q_DECLARE_METATYPE(engine::EnginePhase)
