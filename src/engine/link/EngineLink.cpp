/*
 * Drives the engine connection as a chain of timed tasks and callbacks: candidate ports are
 * probed, a launch follows when none answers, and an accepted probe leads to opening the socket. A
 * socket failure normally hands over to a watchdog, which goes on probing until an engine answers
 * or the application quits. Phases and the stopped and stale states go to the host, whose phase
 * and connection state are also read back to choose the next step. The run number silences
 * callbacks left over from an older connect-or-launch chain, and the quitting flag does the same
 * for the watchdog.
 */
#include "engine/link/EngineLink.h"

#include "engine/link/EngineEnvironment.h"
#include "engine/link/EnginePort.h"
#include "engine/link/EngineProbe.h"
#include "engine/link/PortFile.h"
#include "engine/link/StartupMessage.h"

#include <QJsonObject>
#include <cmath>

namespace engine {

namespace {

// Rounds down, so 2.9 gives 2; zero and negative times give 0.
int wholeSeconds(double seconds) {
    return seconds > 0 ? static_cast<int>(std::floor(seconds)) : 0;
}

// Rounds to the nearest millisecond, so 1.2 gives 1200; a negative time gives 0.
int toMs(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * 1000.0)));
}

} // namespace

// The lambda given to the actions reads acceptedPort_ at each call, so requests follow every
// acceptance and reset without being told.
EngineLink::EngineLink(LinkHost& host, TimeBase& time, SnapshotDecoder decoder, QObject* parent)
    : QObject(parent)
    , host_(host)
    , time_(time)
    , lookup_(&defaultScriptLookup)
    , quitEngineWithApp_([] { return true; })
    , ownerCheck_(&checkLocalListener)
    , process_(new EngineProcess(this))
    , stream_(new EngineStream(std::move(decoder), this))
    , actions_(new EngineActions([this] { return acceptedPort_; }, this))
    , configuredPort_(configuredEnginePort())
    , portRule_(enginePortRule())
    , currentPort_(configuredPort_)
    , createdWallTime_(QDateTime::currentDateTime()) {
    connect(process_, &EngineProcess::launchFailed, this, &EngineLink::failPhase);
    // Handed over as a task of its own, like any report from the process.
    connect(process_, &EngineProcess::ended, this, &EngineLink::engineProcessEnded,
            Qt::QueuedConnection);
    connect(stream_, &EngineStream::snapshot, this,
            [this](const std::shared_ptr<const Snapshot>& snapshot) {
                host_.applySnapshot(*snapshot);
            });
    // Tells handleSocketFailure that a server did take this socket, so its later loss does not
    // count as a refusal.
    connect(stream_, &EngineStream::opened, this, [this] {
        socketOpened_ = true;
        refusedSockets_ = 0;
    });
    connect(stream_, &EngineStream::dropped, this, &EngineLink::messageDropped);
    connect(stream_, &EngineStream::failed, this, &EngineLink::handleSocketFailure);
}

EngineLink::~EngineLink() = default;

// currentPort_ moves too, so that a launch made before any probe also uses the new port.
void EngineLink::setConfiguredPort(int port) {
    configuredPort_ = port;
    currentPort_ = port;
}

void EngineLink::failPhase(const QString& message) {
    host_.setPhase(EnginePhase::failed(message));
}

// Without notBefore an AnyFree window gets nothing, so connectOrLaunch probes its configured port
// alone; launchWaitStep passes the launch time and can then follow the file.
std::optional<int> EngineLink::sharedPortFile(const std::optional<QDateTime>& notBefore) const {
    if (portRule_ == PortRule::Own || (portRule_ == PortRule::AnyFree && !notBefore)) {
        return std::nullopt;
    }
    return readPortFile(portFilePath(), notBefore);
}

void EngineLink::probe(int port, std::function<void(bool)> done) {
    probeEngine(port, toMs(timings_.probeTimeout), this, std::move(done), ownerCheck_);
}

void EngineLink::start() {
    if (started_) {
        return;
    }
    started_ = true;
    time_.schedule(0, *this, [this] { connectOrLaunch(); });
    time_.schedule(timings_.staleCheckInterval, *this, [this] { staleCheck(); });
}

// With a threshold of 1.5 s, an anchor 1.6 s old is stale and one exactly 1.5 s old is not;
// without a connection the flag is cleared. Each check schedules the next, so a second call from
// elsewhere would add a second endless series.
void EngineLink::staleCheck() {
    const bool stale =
        host_.connected() && time_.now() - host_.clockAnchorTime() > timings_.staleThreshold;
    host_.setStale(stale);
    time_.schedule(timings_.staleCheckInterval, *this, [this] { staleCheck(); });
}

void EngineLink::connectOrLaunch() {
    // From here on, callbacks of an earlier chain see a different number and return, so two chains
    // cannot both launch or open a socket.
    const quint64 run = ++run_;
    acceptedPort_.reset();
    refusedSockets_ = 0;
    host_.setPhase(EnginePhase::probing());
    QList<int> candidates{configuredPort_};
    const auto filePort = sharedPortFile(std::nullopt);
    // A file naming the configured port would only repeat the same probe.
    if (filePort && *filePort != configuredPort_) {
        candidates.append(*filePort);
    }
    probeCandidates(candidates, 0, run);
}

// Probes one port at a time: with 8777 and 9001, the second is tried only after the first has
// failed, and running past the end starts the launch. The run is checked again inside the callback
// because a new chain or a quit can begin while the probe is out.
void EngineLink::probeCandidates(QList<int> candidates, qsizetype index, quint64 run) {
    if (run != run_) {
        return;
    }
    if (index >= candidates.size()) {
        startLaunchWait(run);
        return;
    }
    // Set before the probe, since connectSocket takes the accepted port from here.
    currentPort_ = candidates[index];
    probe(currentPort_, [this, candidates, index, run](bool answered) {
        if (run != run_) {
            return;
        }
        if (answered) {
            connectSocket();
        } else {
            probeCandidates(candidates, index + 1, run);
        }
    });
}

void EngineLink::startLaunchWait(quint64 run) {
    if (quitBegun()) {
        return;
    }
    // The last candidate may have left the port file's port here; the engine is launched with the
    // configured one.
    currentPort_ = configuredPort_;
    launchEngine();
    waitStart_ = time_.now();
    launchWaitStep(run);
}

// One round of waiting for the launched engine. The next round is scheduled only after the probe
// has reported, so probes do not overlap; by default rounds are 0.5 s apart plus the time the
// probe took.
void EngineLink::launchWaitStep(quint64 run) {
    if (run != run_) {
        return;
    }
    const double waited = time_.now() - waitStart_;
    if (waited >= timings_.launchWait) {
        failPhase(notStartedInTimeMessage());
        return;
    }
    // A failed launch or an early end of the process has already set its message; going on would
    // replace it with the launching phase.
    if (host_.phase().kind() == EnginePhase::Kind::Failed) {
        return;
    }
    host_.setPhase(EnginePhase::launching(wholeSeconds(waited)));
    // The launch time rules out a file left by an earlier engine. Moving currentPort_ makes both
    // this probe and the socket follow the port the engine took.
    const auto filePort = sharedPortFile(launchWallTime_);
    if (filePort && *filePort != currentPort_) {
        currentPort_ = *filePort;
    }
    probe(currentPort_, [this, run](bool answered) {
        if (run != run_) {
            return;
        }
        if (answered) {
            connectSocket();
            return;
        }
        time_.schedule(timings_.launchPoll, *this, [this, run] { launchWaitStep(run); });
    });
}

void EngineLink::launchEngine() {
    // A quit under way launches nothing: at will-terminate the process might
    // still be starting, or not even made, and would outlive the window.
    if (quitBegun()) {
        return;
    }
    const EngineScript script = locateEngineScript(lookup_());
    // Taken before the process starts, so that files the new engine writes count as newer than the
    // launch.
    launchWallTime_ = QDateTime::currentDateTime();
    const bool keepEngine = !quitEngineWithApp_();
    process_->launch(script,
                     engineEnvironment(QProcessEnvironment::systemEnvironment(), currentPort_,
                                       script.development, keepEngine, portRule_ != PortRule::Own),
                     engineLogFilePath());
}

// Called only once a probe has accepted the engine on the current port.
void EngineLink::connectSocket() {
    // From here until the next reset, the actions have a port to send to.
    acceptedPort_ = currentPort_;
    // Cleared before the open; a value left from the previous socket would hide a refusal of this
    // one.
    socketOpened_ = false;
    host_.setPhase(EnginePhase::connecting());
    stream_->open(engineSocketUrl(currentPort_));
}

void EngineLink::handleSocketFailure() {
    // Whatever answers on the port next has to pass the probe again.
    acceptedPort_.reset();
    host_.connectionLost();
    // A watchdog is already at work, and a second one would double the probes and the counts.
    if (reconnecting_) {
        return;
    }
    // A server that opens the stream is the engine, whatever it does next
    // (closes it while busy or at its client limit, restarts, sends a message
    // over the limit): the watchdog finds it again. One that passes the probe
    // but never takes the stream would keep the window connecting for ever:
    // after a few tries, say what holds the port.
    refusedSockets_ = socketOpened_ ? 0 : refusedSockets_ + 1;
    // With a limit of 3, sockets that never open count 1, 2, 3, and the third fails the phase
    // without starting a watchdog. One opened socket in between puts the count back to 0.
    if (refusedSockets_ >= refusedSocketsBeforePortTaken) {
        refusedSockets_ = 0;
        failPhase(portTakenMessage(currentPort_));
        return;
    }
    reconnecting_ = true;
    // Read at the moment of failure and carried through all ticks of this watchdog.
    const bool shuttingDown = host_.engineAnnouncedShutdown();
    time_.schedule(0, *this, [this, shuttingDown] { startWatchdog(shuttingDown); });
}

void EngineLink::startWatchdog(bool shuttingDown) {
    time_.schedule(timings_.watchdogInterval, *this,
                   [this, shuttingDown] { watchdogTick(1, shuttingDown); });
}

// count numbers the ticks since the failure. Outside a relaunch, the engine is declared stopped at
// tick 3, or already at tick 1 when it had announced its shutdown. Probing goes on afterwards, so
// an engine that comes back later is still found.
void EngineLink::watchdogTick(int count, bool shuttingDown) {
    if (quitting_) {
        return;
    }
    // An engine relaunched on request may have had to take the fallback port.
    if (relaunchAt_ && relaunchWallTime_) {
        const auto filePort = sharedPortFile(relaunchWallTime_);
        if (filePort && *filePort != currentPort_) {
            currentPort_ = *filePort;
        }
    }
    probe(currentPort_, [this, count, shuttingDown](bool answered) {
        if (quitting_) {
            return;
        }
        if (answered) {
            // Must be false before the new socket opens, or its failure would not start another
            // watchdog.
            reconnecting_ = false;
            relaunchAt_.reset();
            relaunchWallTime_.reset();
            host_.setEngineStopped(false);
            connectSocket();
            return;
        }
        // Nothing answers on the port now: no one else holds it.
        refusedSockets_ = 0;
        if (!relaunchAt_) {
            if (count == 3 || (count == 1 && shuttingDown)) {
                declareStopped(shuttingDown);
            }
        } else {
            // Whole seconds are compared with "greater than", so a relaunchWait of 40 gives up
            // once 41 s have passed, not at 40.9.
            const int seconds = wholeSeconds(time_.now() - *relaunchAt_);
            // A failure message already showing is kept while the wait goes on.
            if (host_.phase().kind() != EnginePhase::Kind::Failed) {
                host_.setPhase(EnginePhase::launching(seconds));
            }
            if (seconds > timings_.relaunchWait) {
                relaunchAt_.reset();
                relaunchWallTime_.reset();
                declareStopped(false);
            }
        }
        time_.schedule(timings_.watchdogInterval, *this,
                       [this, count, shuttingDown] { watchdogTick(count + 1, shuttingDown); });
    });
}

// A message from the error file goes before the general texts, even after an announced shutdown.
void EngineLink::declareStopped(bool shuttingDown) {
    host_.setEngineStopped(true);
    host_.noteEngineDeath();
    const auto message = currentStartupMessage();
    failPhase(message ? *message : shuttingDown ? shutDownMessage() : stoppedAnsweringMessage());
}

std::optional<QString> EngineLink::currentStartupMessage() const {
    return engineStartupMessage(engineErrorFilePath(),
                                launchWallTime_.isValid() ? launchWallTime_ : createdWallTime_);
}

void EngineLink::engineProcessEnded(int status) {
    if (quitting_ || status == 0) {
        return;
    }
    const auto message = currentStartupMessage();
    // Other statuses without a message are not reported here; the launch wait or the watchdog
    // notices the silence. Status 127 is reported as a missing engine even when no message was
    // written.
    if (status != 127 && !message) {
        return;
    }
    host_.setEngineStopped(true);
    // Ends the timing of a relaunch; a running watchdog then merely keeps probing.
    relaunchAt_.reset();
    relaunchWallTime_.reset();
    failPhase(message ? *message : missingEngineMessage());
}

void EngineLink::relaunch() {
    host_.setEngineStopped(false);
    host_.noteEngineDeath();
    host_.setPhase(EnginePhase::launching(0));
    if (host_.connected()) {
        return;
    }
    // With neither a socket nor a watchdog nothing would look for the engine, so the whole chain
    // starts again. Otherwise the watchdog finds it, and only the launch is needed here.
    if (!stream_->hasSocket() && !reconnecting_) {
        time_.schedule(0, *this, [this] { connectOrLaunch(); });
        return;
    }
    // The first time measures the wait on the link's clock; the second is compared with the port
    // file's age, which needs a calendar time.
    relaunchAt_ = time_.now();
    relaunchWallTime_ = QDateTime::currentDateTime();
    launchEngine();
}

bool EngineLink::engineEndsWithWindow() const {
    // An engine that other windows use too keeps running for them.
    return quitEngineWithApp_() && host_.engineClients() <= 1;
}

void EngineLink::handleWillTerminate() {
    // Runs once, however many observers of the application's end call it.
    if (quitting_) {
        return;
    }
    // Both are set before the blocking request below, so probe callbacks that arrive later change
    // nothing.
    quitting_ = true;
    ++run_;
    const bool quitEngine = engineEndsWithWindow();
    bool acknowledged = false;
    // Blocks for at most shutdownTimeout. Without a connection nothing is sent, acknowledged stays
    // false, and the process is terminated below instead.
    if (quitEngine && host_.connected()) {
        QJsonObject why;
        why.insert(QStringLiteral("why"), QStringLiteral("app quit"));
        acknowledged =
            actions_->actWithTimeout(QStringLiteral("shutdown"), why, timings_.shutdownTimeout);
    }
    if (stream_->hasSocket()) {
        stream_->closeGoingAway();
    }
    if (quitEngine && !acknowledged) {
        process_->terminate(); // the launched engine, starting or running
    }
}

void EngineLink::handleSuddenEnd() {
    // After will-terminate the engine has been dealt with already.
    if (quitting_) {
        return;
    }
    // Also makes a later handleWillTerminate return at once.
    quitting_ = true;
    ++run_;
    if (engineEndsWithWindow()) {
        process_->terminate(); // the launched engine, starting or running
    }
}

} // namespace engine
