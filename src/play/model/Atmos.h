#pragma once

#include "engine/wire/AtmosWire.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace songmap {
class ListeningBack;
} // namespace songmap

namespace play {

class MockAtmosControl;

// ATMOS: the sustained texture the engine plays behind the song. The player
// turns it on, moves to the next texture or turns it off; while listening
// back a change would rewrite the song from there, so it waits for a branch
// confirmation and is sent after the branch. Everything runs on the main
// thread; replies and delayed sends hold the feature weakly. Sends that
// follow a branch carry the listening-back retry generation and are dropped
// once it has moved on (CLEAR, a key press, a new listening or a return).
class Atmos final : public QObject {
    Q_OBJECT

    Q_PROPERTY(QVariant atmos READ atmosValue NOTIFY atmosChanged)
    Q_PROPERTY(bool atmosSupported READ atmosSupported NOTIFY atmosSupportedChanged)
    Q_PROPERTY(QVariant atmosConfirm READ atmosConfirmValue NOTIFY atmosConfirmChanged)
    Q_PROPERTY(QVariant atmosSent READ atmosSentValue NOTIFY atmosSentChanged)
    Q_PROPERTY(int branchDiscards READ branchDiscards NOTIFY branchDiscardsChanged)

public:
    // The request in flight and when it was sent. Compared by the op and time.
    struct Sent {
        QString op;
        double at = 0;
        bool operator==(const Sent&) const = default;
    };

    Atmos(engine::EngineClient& client, songmap::ListeningBack& review, QObject* parent = nullptr);
    ~Atmos() override;

    // The simulation; absent means it sits in its state 0. Not owned.
    void setMockAtmos(MockAtmosControl* mock);

    // ---- Observed state ------------------------------------------------------

    const std::optional<engine::AtmosWire>& atmos() const { return atmos_; }
    bool atmosSupported() const { return atmosSupported_; }
    const std::optional<QString>& atmosConfirm() const { return atmosConfirm_; }
    const std::optional<Sent>& atmosSent() const { return atmosSent_; }
    // The committed steps a branch at the listening bar erases: the engine's
    // count when it sends one, else the map's steps after that bar. Follows
    // listening back and the map, whichever arrives last.
    int branchDiscards() const { return branchDiscards_; }

    QVariant atmosValue() const;
    QVariant atmosConfirmValue() const;
    QVariant atmosSentValue() const;

    // ---- Operations ----------------------------------------------------------

    // A: confirms whatever waits, else on (nothing plays) or next.
    Q_INVOKABLE void atmosNext();
    // ⌥A: confirms a waiting "off", else turns a playing texture off.
    Q_INVOKABLE void atmosOff();
    // "on", "next" or "off": asks for confirmation while listening back,
    // else goes to the simulation or the engine.
    Q_INVOKABLE void requestAtmos(const QString& op);
    Q_INVOKABLE void confirmAtmosBranch();
    Q_INVOKABLE void cancelAtmosBranch();
    Q_INVOKABLE QString textureCaption(const QVariant& fit, const QString& kind) const;

    void applyAtmosSnapshot(const engine::Snapshot& snapshot);
    void mergeAtmos();
    // A send that follows a confirmed branch (retrying) carries the
    // generation of that branch; attempt counts its retries from 0.
    void sendAtmos(const QString& op, bool retrying, int attempt, quint64 generation);
    void handleAtmosReply(int status, const QString& body, bool retrying, int attempt,
                          const QString& op, quint64 generation);
    void announceAtmos(const QString& op, const QJsonObject& reply);
    void mockAtmosRequest(const QString& op);

signals:
    void atmosChanged();
    void atmosSupportedChanged();
    void atmosConfirmChanged();
    void atmosSentChanged();
    void branchDiscardsChanged();

private:
    void setAtmos(std::optional<engine::AtmosWire> atmos);
    void setAtmosSupported(bool supported);
    void setAtmosConfirm(std::optional<QString> op);
    void setAtmosSent(std::optional<Sent> sent);
    void countDiscards();
    int mockState() const;
    void toast(const QString& title, const QString& detail, double seconds);
    bool generationCurrent(quint64 generation) const;

    engine::EngineClient& client_;
    QPointer<songmap::ListeningBack> review_;
    MockAtmosControl* mock_ = nullptr;

    std::optional<engine::AtmosWire> atmos_;
    bool atmosSupported_ = false;
    std::optional<QString> atmosConfirm_;
    std::optional<Sent> atmosSent_;
    int branchDiscards_ = 0;
    std::optional<engine::AtmosWire> serverAtmos_;
};

} // namespace play
