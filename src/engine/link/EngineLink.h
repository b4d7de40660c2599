#pragma once

#include "engine/link/EngineActions.h"
#include "engine/link/EnginePort.h"
#include "engine/link/EngineProbe.h"
#include "engine/link/EngineProcess.h"
#include "engine/link/EngineScript.h"
#include "engine/link/EngineStream.h"
#include "engine/model/LinkHost.h"
#include "engine/model/TimeBase.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

// Finding or launching the engine, keeping the one socket to it, watching it
// come back after a failure, relaunching it, and letting it go at quit.
namespace engine {

// Every wait of the link, in seconds; tests shorten them.
struct LinkTimings {
    double probeTimeout = 1.0;
    double launchWait = 40.0;
    double launchPoll = 0.5;
    double watchdogInterval = 1.0;
    double relaunchWait = 40.0;
    double staleThreshold = 1.5;
    double staleCheckInterval = 0.5;
    double shutdownTimeout = 1.2;
};

// Sockets in a row that no server opened, each right after a probe that
// passed: what answers on the port looks like the engine but does not take
// its stream, so it is something else.
inline constexpr int refusedSocketsBeforePortTaken = 3;

class EngineLink final : public QObject {
    Q_OBJECT

public:
    EngineLink(LinkHost& host, TimeBase& time, SnapshotDecoder decoder, QObject* parent = nullptr);
    ~EngineLink() override;
    EngineLink(const EngineLink&) = delete;
    EngineLink& operator=(const EngineLink&) = delete;

    // Set-up, before start.
    void setTimings(const LinkTimings& timings) { timings_ = timings; }
    const LinkTimings& timings() const { return timings_; }
    void setConfiguredPort(int port);
    // How this window keeps to its port (enginePortRule, by default).
    void setPortRule(PortRule rule) { portRule_ = rule; }
    void setScriptLookup(std::function<ScriptLookup()> lookup) { lookup_ = std::move(lookup); }
    // Who owns a port's listener, asked by every probe (the system's socket
    // tables unless a test says otherwise).
    void setListenerOwnerCheck(ListenerOwnerCheck check) { ownerCheck_ = std::move(check); }
    // The "quit the engine with the application" preference, read at each launch
    // and at quit. On when nothing is set.
    void setQuitEngineWithApp(std::function<bool()> preference) {
        quitEngineWithApp_ = std::move(preference);
    }

    // The port being probed, or that of the engine found.
    int currentPort() const { return currentPort_; }

    EngineActions& actions() { return *actions_; }
    EngineProcess& process() { return *process_; }

    // Starts connect-or-launch and the stale check; effective once.
    void start();
    void connectOrLaunch();
    void launchEngine();
    // RELAUNCH: leaves the stopped state and finds or starts the engine again.
    void relaunch();
    // The launched engine ended with this status.
    void engineProcessEnded(int status);
    // The quit is confirmed and the application is on its way out: nothing is
    // launched from now on (probes and the socket go on until it ends).
    void beginQuit() { quitBegun_ = true; }
    // The application is about to end (effective once).
    void handleWillTerminate();
    // The process ends at once, without its will-terminate (the display is
    // gone): the engine this window launched is told to end, as at
    // will-terminate, but nothing is sent to it and nothing waits.
    void handleSuddenEnd();

    bool started() const { return started_; }
    bool quitting() const { return quitting_; }
    bool reconnecting() const { return reconnecting_; }
    bool hasSocket() const { return stream_->hasSocket(); }

    // The message from the engine error file, counting only a file written since
    // the last launch (or, for an engine this client did not launch, since the
    // link was made).
    std::optional<QString> currentStartupMessage() const;

signals:
    // A message of the current socket was dropped (did not decode, or too large).
    void messageDropped();

private:
    void probe(int port, std::function<void(bool)> done);
    // The port file's port (not older than `notBefore`): never for a window on
    // a port of its own, and for one on any free port only when written since
    // its own launch (`notBefore` given).
    std::optional<int> sharedPortFile(const std::optional<QDateTime>& notBefore) const;
    void probeCandidates(QList<int> candidates, qsizetype index, quint64 run);
    void startLaunchWait(quint64 run);
    void launchWaitStep(quint64 run);
    void connectSocket();
    void handleSocketFailure();
    void startWatchdog(bool shuttingDown);
    void watchdogTick(int count, bool shuttingDown);
    void declareStopped(bool shuttingDown);
    void staleCheck();
    void failPhase(const QString& message);
    // The engine goes with this window at quit: the preference is on and no
    // other window uses it.
    bool engineEndsWithWindow() const;
    // A quit is confirmed or under way: nothing is launched.
    bool quitBegun() const { return quitBegun_ || quitting_; }

    LinkHost& host_;
    TimeBase& time_;
    LinkTimings timings_;
    std::function<ScriptLookup()> lookup_;
    std::function<bool()> quitEngineWithApp_;
    ListenerOwnerCheck ownerCheck_;
    EngineProcess* process_;
    EngineStream* stream_;
    EngineActions* actions_;

    int configuredPort_;
    PortRule portRule_;
    int currentPort_;
    std::optional<int> acceptedPort_;
    bool socketOpened_ = false;
    int refusedSockets_ = 0;
    bool started_ = false;
    bool quitBegun_ = false;
    bool quitting_ = false;
    bool reconnecting_ = false;
    std::optional<double> relaunchAt_;
    std::optional<QDateTime> relaunchWallTime_;
    QDateTime launchWallTime_;
    QDateTime createdWallTime_;
    double waitStart_ = 0;
    quint64 run_ = 0;
};

} // namespace engine
