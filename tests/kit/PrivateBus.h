#pragma once

// A D-Bus session bus of the test's own: a dbus-daemon started for the test
// and named in DBUS_SESSION_BUS_ADDRESS before anything opens the session bus.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace bus {

class PrivateBus {
public:
    // Starts the daemon; false (with the reason) when this machine has none.
    bool start(QString* reason) {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            *reason = QStringLiteral("no dbus-daemon on this machine");
            return false;
        }
        process_.setProgram(daemon);
        process_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        process_.start();
        if (!process_.waitForStarted(5000)) {
            *reason = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        QByteArray line;
        while (!line.contains('\n') && process_.waitForReadyRead(5000)) {
            line += process_.readAllStandardOutput();
        }
        const QByteArray address = line.trimmed();
        if (address.isEmpty()) {
            *reason = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }
    ~PrivateBus() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

private:
    QProcess process_;
};

} // namespace bus
