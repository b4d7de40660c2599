#pragma once

#include "engine/link/EngineScript.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <memory>
#include <optional>
#include <vector>

// The engine process this client launched: start-up, its log, its end, and the
// termination request at quit.
namespace engine {

class EngineProcess final : public QObject {
    Q_OBJECT

public:
    explicit EngineProcess(QObject* parent = nullptr);
    // Engines still running are left running: a QProcess handle would kill
    // its child when destroyed, so running handles are let go instead.
    ~EngineProcess() override;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Starts "/bin/bash <script>" in the script's folder, in a process group of
    // its own, with its output going to a freshly emptied logFile (the folder is
    // made first; when the file cannot be opened the output is not redirected).
    // A start that fails is reported through launchFailed with "Could not start
    // <script>: <reason>"; the process handled before stays the current one.
    void launch(const EngineScript& script, const QProcessEnvironment& environment,
                const QString& logFile);

    // The launched engine's process is still running.
    bool isRunning() const;
    // A launch has made its process, whose start is not reported yet.
    bool isStarting() const;
    // Sends SIGTERM to the launched engine's process group when it still runs.
    // A launch still starting is first seen through its start (for at most
    // startWaitMs), so that the group it makes for itself exists.
    bool terminate();
    // The process id of the current launched engine, or 0.
    qint64 processId() const;

signals:
    void launchFailed(const QString& message);
    // The launched engine ended with this status (the exit code, or the signal
    // number for an engine that was killed). Delivered on this object's thread.
    void ended(int status);

private:
    void adopt(QProcess* process);

    QPointer<QProcess> current_;
    // The latest launch until its start is reported (or fails).
    QPointer<QProcess> starting_;
};

// The engine log: appSupportFolder()/logs/server.log.
QString engineLogFilePath();

// How long a termination request waits for a launch still starting: the
// fork is made, only the start of the shell is not reported yet.
inline constexpr int startWaitMs = 3000;

// The program that runs the engine's script.
inline constexpr auto engineShell = "/bin/bash";

} // namespace engine
