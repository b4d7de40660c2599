/*
 * The pieces here meet at a port number. One from freePort can go to Engines::start, which passes
 * it to the simulator script through the environment, and to Client, which gives it to its link.
 * Client then gathers phase changes and dropped messages by signal, for tests to inspect through
 * its fields and small queries. Engines and Client both kill whole process groups when destroyed,
 * so each engine has to lead a group of its own. The file helpers turn a request log into lists of
 * lines.
 */
#pragma once

// Shared by the tests that run the client against the simulated engine: free
// loopback ports, engines started by hand, request logs, and a client with its
// link on short timings.

#include "engine/link/ClientLink.h"
#include "engine/link/PortFile.h"
#include "engine/link/StartupMessage.h"
#include "engine/model/EngineClient.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace rig {

inline QString simRunSh() {
    return qEnvironmentVariable("VELMORIN_ENGINESIM_RUN_SH");
}

// Port 0 lets the system choose an unused port. The listener closes on return, so the number is
// released for an engine to bind, not reserved. Returns 0 when listening fails.
inline int freePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return server.serverPort();
}

// Blocks for at most 200 ms. The probe is a real connection, dropped on return without sending
// anything.
inline bool listening(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(200);
}

// A file that cannot be opened gives the same empty list as an empty one. Blank lines are skipped,
// so a final newline adds no entry.
inline QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

inline QStringList actionLines(const QString& logPath, const QString& action) {
    QStringList out;
    // The closing space keeps an action from matching longer names: "pad" takes "POST /act/pad {}"
    // and yields "{}", but passes over "POST /act/pads {}".
    const QString prefix = QStringLiteral("POST /act/") + action + u' ';
    for (const QString& line : readLines(logPath)) {
        if (line.startsWith(prefix)) {
            out << line.mid(prefix.size());
        }
    }
    return out;
}

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
    }
    if (executable) {
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
}

// Fresh application-support folder for each test: no port file, no error file,
// no logs.
inline void clearSupportFolder() {
    QDir(platform::appSupportFolder()).removeRecursively();
    QDir().mkpath(platform::appSupportFolder());
}

inline engine::LinkTimings fastTimings() {
    engine::LinkTimings t;
    t.probeTimeout = 0.5;
    t.launchWait = 20;
    t.launchPoll = 0.1;
    t.watchdogInterval = 0.25;
    t.relaunchWait = 10;
    t.staleCheckInterval = 0.25;
    return t;
}

// Engines started by hand, each in a process group of its own.
class Engines {
public:
    ~Engines() { stopAll(); }

    // The returned process stays owned by this object and is valid until stopAll. Only the start
    // of bash is waited for, so the port may not be open yet on return.
    QProcess* start(int port, const QStringList& flags) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral("/bin/bash"));
        process->setArguments(QStringList{simRunSh()} + flags);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port));
        env.remove(QStringLiteral("VELMORIN_ENGINESIM_ARGS"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs in the child before bash does. The new session makes bash the leader of a group
        // whose id is its own pid, which stopAll needs to reach the script's children too.
        process->setChildProcessModifier([] { ::setsid(); });
        process->start();
        process->waitForStarted();
        QProcess* raw = process.get();
        processes_.push_back(std::move(process));
        return raw;
    }

    void stopAll() {
        for (auto& process : processes_) {
            // A process that has ended reports pid 0, and kill with 0 would signal the test's own
            // group.
            if (process->state() != QProcess::NotRunning) {
                ::kill(-static_cast<pid_t>(process->processId()), SIGKILL);
                process->waitForFinished(3000);
            }
        }
        processes_.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// A client with its link, configured for a port, recording every phase; on
// the wall clock unless given a time base.
struct Client {
    explicit Client(int port, std::unique_ptr<engine::TimeBase> time = {})
        : client(std::move(time)) {
        // The signal tells only of later changes, so the starting phase is entered by hand as the
        // first element.
        phases.append(client.phase());
        link.link().setConfiguredPort(port);
        link.link().setTimings(fastTimings());
        QObject::connect(&client, &engine::EngineClient::phaseChanged, &client,
                         [this] { phases.append(client.phase()); });
        QObject::connect(&link.link(), &engine::EngineLink::messageDropped, &client,
                         [this] { ++dropped; });
    }
    ~Client() {
        // An engine this client launched ends with the test.
        const qint64 pid = link.link().process().processId();
        // Negated, pid 0 would hit the test's own group and pid 1 every process it may signal.
        if (pid > 1) {
            if (::kill(-static_cast<pid_t>(pid), SIGKILL) != 0) {
                qWarning("engine group %lld: %s (group %d)", pid, strerror(errno),
                         ::getpgid(static_cast<pid_t>(pid)));
            }
            QTRY_VERIFY_WITH_TIMEOUT(!link.link().process().isRunning(), 5000);
        }
    }

    bool live() const { return client.phase().kind() == engine::EnginePhase::Kind::Live; }
    bool failed() const { return client.phase().kind() == engine::EnginePhase::Kind::Failed; }
    QString message() const { return client.phase().message(); }

    // Folds neighbouring phases of one kind: Live, Live, Failed, Live becomes Live, Failed, Live.
    QList<engine::EnginePhase::Kind> kinds() const {
        QList<engine::EnginePhase::Kind> out;
        for (const auto& phase : phases) {
            if (out.isEmpty() || out.last() != phase.kind()) {
                out << phase.kind();
            }
        }
        return out;
    }

    engine::EngineClient client;
    // Built from client, so it must be declared after it; it is then also destroyed first.
    engine::ClientLink link{client};
    QList<engine::EnginePhase> phases;
    int dropped = 0;
};

} // namespace rig
