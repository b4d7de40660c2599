#pragma once

// A PulseAudio server of the test's own, with three outputs that play
// nothing, "Simulated Speakers" (the default at start), "Simulated Headphones"
// and "usb audio interface" (sinks "speakers", "headphones", "usb"), and two
// silent inputs, "Simulated Microphone" (the default) and "USB Microphone"
// (sources "microphone", "usbmic"). It listens on a socket in a folder of its own;
// this process is pointed at it (PULSE_SERVER, a client configuration without
// autospawn) for as long as the rig lives, so nothing else finds it and no
// server is ever spawned. It ends with the test process.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

namespace pulse {

class PrivateServer {
public:
    PrivateServer()
        : folder_(QDir::tempPath() + QStringLiteral("/velmorin-pulse-XXXXXX")) {
        for (const char* name : variables) {
            saved_.append(qgetenv(name));
            set_.append(qEnvironmentVariableIsSet(name));
        }
    }

    ~PrivateServer() {
        stop();
        for (qsizetype i = 0; i < saved_.size(); ++i) {
            if (set_[i]) {
                qputenv(variables[i], saved_[i]);
            } else {
                qunsetenv(variables[i]);
            }
        }
    }

    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Starts the server (again, after stop()) and waits until it answers;
    // false, with the reason, when this machine cannot run one.
    bool start(QString* reason) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            *reason = QStringLiteral("no pulseaudio and pactl here (Debian's pulseaudio and "
                                     "pulseaudio-utils; scripts/install-deps installs them)");
            return false;
        }
        if (!folder_.isValid()) {
            *reason = QStringLiteral("no folder for the sound server");
            return false;
        }
        writeFile(QStringLiteral("client.conf"), "autospawn = no\n");
        writeFile(QStringLiteral("server.pa"),
                  "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                      socket().toUtf8() + "\n" + sink("speakers", "\"Simulated\\ Speakers\"") +
                      sink("headphones", "\"Simulated\\ Headphones\"") +
                      sink("usb", "\"usb\\ audio\\ interface\"") +
                      source("microphone", "\"Simulated\\ Microphone\"") +
                      source("usbmic", "\"USB\\ Microphone\"") +
                      "set-default-sink speakers\nset-default-source microphone\n");
        qputenv("PULSE_SERVER", address().toUtf8());
        qputenv("PULSE_CLIENTCONFIG", path(QStringLiteral("client.conf")).toUtf8());
        qputenv("PULSE_RUNTIME_PATH", folder_.path().toUtf8());

        // Not a system-wide server: as root it only warns that it runs as root.
        server_.setProgram(program);
        server_.setArguments(
            {QStringLiteral("-n"), QStringLiteral("-F"), path(QStringLiteral("server.pa")),
             QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm"),
             QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
             QStringLiteral("--no-cpu-limit"), QStringLiteral("--log-target=stderr"),
             QStringLiteral("--log-level=error")});
        server_.setProcessEnvironment(environment());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server_.start();
        if (!server_.waitForStarted(5000)) {
            *reason = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
            return false;
        }
        if (!QTest::qWaitFor(
                [this] {
                    return server_.state() != QProcess::Running ||
                           pactl({QStringLiteral("info")}) == 0;
                },
                20000) ||
            server_.state() != QProcess::Running) {
            *reason = QStringLiteral("pulseaudio did not answer: ") +
                      QString::fromLocal8Bit(server_.readAll()).trimmed();
            stop();
            return false;
        }
        return true;
    }

    void stop() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(3000);
            }
        }
    }

    // Makes a sink ("speakers", "headphones", "usb") the server's default.
    bool setDefaultSink(const QString& sink) {
        return pactl({QStringLiteral("set-default-sink"), sink}) == 0;
    }

    // Makes a source ("microphone", "usbmic") the server's default.
    bool setDefaultSource(const QString& source) {
        return pactl({QStringLiteral("set-default-source"), source}) == 0;
    }

    // Runs pactl against this server; its exit status, and its output in
    // `output` when given.
    int pactl(const QStringList& arguments, QString* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(3000);
            return -1;
        }
        if (output != nullptr) {
            *output = QString::fromUtf8(process.readAllStandardOutput());
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    static constexpr const char* variables[] = {"PULSE_SERVER", "PULSE_CLIENTCONFIG",
                                                "PULSE_RUNTIME_PATH"};

    static QByteArray sink(const QByteArray& name, const QByteArray& description) {
        return "load-module module-null-sink sink_name=" + name +
               " sink_properties=device.description=" + description + "\n";
    }
    static QByteArray source(const QByteArray& name, const QByteArray& description) {
        return "load-module module-null-source source_name=" + name +
               " description=" + description + "\n";
    }

    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QString socket() const { return path(QStringLiteral("native")); }
    QString address() const { return QStringLiteral("unix:") + socket(); }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
        }
    }

    // The server and pactl keep to the rig's folder: their home and runtime
    // folders are in it.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder_.path());
        env.insert(QStringLiteral("PULSE_SERVER"), address());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), path(QStringLiteral("client.conf")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    QTemporaryDir folder_;
    QProcess server_;
    QList<QByteArray> saved_;
    QList<bool> set_;
};

} // namespace pulse
