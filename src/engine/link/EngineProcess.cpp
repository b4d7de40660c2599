/*
 * Runs the engine's script as a child process and tracks it through two guarded pointers, one for
 * a launch whose start is not reported yet and one for the engine that last started. launch()
 * wires the handlers and sets the first pointer; the started signal moves the handle to the second
 * through adopt(). A handle is deleted later once its start fails or its process ends, and the
 * pointers then read null. terminate() signals the process group of the current engine alone.
 */
#include "engine/link/EngineProcess.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <unistd.h>

namespace engine {

QString engineLogFilePath() {
    return QDir(platform::appSupportFolder()).filePath(QStringLiteral("logs/server.log"));
}

EngineProcess::EngineProcess(QObject* parent)
    : QObject(parent) {}

EngineProcess::~EngineProcess() {
    for (QObject* child : children()) {
        auto* process = qobject_cast<QProcess*>(child);
        if (process != nullptr && process->state() != QProcess::NotRunning) {
            // Let the handle go on purpose: its destructor would kill the engine.
            process->disconnect();
            process->setParent(nullptr);
        }
    }
}

void EngineProcess::launch(const EngineScript& script, const QProcessEnvironment& environment,
                           const QString& logFile) {
    auto* process = new QProcess(this);
    process->setProgram(QString::fromLatin1(engineShell));
    process->setArguments({script.path});
    process->setWorkingDirectory(QFileInfo(script.path).absolutePath());
    process->setProcessEnvironment(environment);
    // A session and process group of its own: the termination request at quit
    // reaches whatever run.sh started, and the terminal's signals do not.
    process->setChildProcessModifier([] { ::setsid(); });

    QDir().mkpath(QFileInfo(logFile).absolutePath());
    QFile log(logFile);
    // Opening with Truncate empties the old log and tests that the file can be written. The child
    // then gets the file in Append mode, since QProcess would truncate it again by default, and
    // the merged channels put error output into the same file.
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        log.close();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(logFile, QIODevice::Append);
    } else {
        process->setProcessChannelMode(QProcess::ForwardedChannels);
    }

    connect(process, &QProcess::started, this, [this, process] { adopt(process); });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, path = script.path](QProcess::ProcessError error) {
                // A crash is followed by finished, which cleans up there. A failed start never
                // emits finished, so this handler has to release the handle itself.
                if (error != QProcess::FailedToStart) {
                    return;
                }
                const QString reason = process->errorString();
                // A later launch may have taken over starting_ by now, and its pointer must stay.
                if (starting_ == process) {
                    starting_ = nullptr;
                }
                process->deleteLater();
                emit launchFailed(QStringLiteral("Could not start %1: %2").arg(path, reason));
            });
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus) {
                process->deleteLater();
                emit ended(exitCode);
            });
    // Set before start(), which can report a failure before it returns; the handler above then
    // finds the pointer it has to clear.
    starting_ = process;
    process->start();
}

void EngineProcess::adopt(QProcess* process) {
    // A previous engine keeps running; its handle stays until it ends.
    current_ = process;
    if (starting_ == process) {
        starting_ = nullptr;
    }
}

bool EngineProcess::isStarting() const {
    return starting_ != nullptr && starting_->state() == QProcess::Starting;
}

// The state is checked as well as the pointer, because a finished handle lives on until its
// deferred deletion.
bool EngineProcess::isRunning() const {
    return current_ != nullptr && current_->state() == QProcess::Running;
}

qint64 EngineProcess::processId() const {
    return isRunning() ? current_->processId() : 0;
}

bool EngineProcess::terminate() {
    if (isStarting()) {
        // Reports the start (or the failure) at once, through the handlers above.
        starting_->waitForStarted(startWaitMs);
    }
    if (!isRunning()) {
        return false;
    }
    const auto group = static_cast<pid_t>(current_->processId());
    // kill() with 0 would signal the caller's own group and with -1 every process it may signal,
    // so neither id may get through.
    if (group <= 1) {
        return false;
    }
    // The negative id addresses the whole group; its number equals the shell's process id because
    // setsid() made the shell the group's leader.
    return ::kill(-group, SIGTERM) == 0;
}

} // namespace engine
