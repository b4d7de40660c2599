/*
 * Takes a TCP port on the loopback address and leaves the outcome for the client as small text
 * files in one per-user folder. listenOnLoopback() hands back either the port taken or a reason;
 * announcePort() publishes a port and writeEngineError() a reason. Both go through writeText() and
 * appSupportFolder(), so they write to the same place.
 */
#include "PortSetup.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>

namespace enginesim {

namespace {

// QSaveFile writes to a temporary file and renames it on commit(), so a reader polling the path
// never sees half a text. A short write counts as a failure and leaves the old file in place.
bool writeText(const QString& path, const QByteArray& text, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error) {
            *error = path + QStringLiteral(": ") + file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace

QString appSupportFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    const QString folder = base + QStringLiteral("/Velmorin");
    QDir().mkpath(folder);
    return folder;
}

ListenResult listenOnLoopback(QTcpServer& server, int wanted, bool fallback) {
    ListenResult result;
    QString why;
    if (wanted >= 1 && wanted <= 65535) {
        if (server.listen(QHostAddress::LocalHost, static_cast<quint16>(wanted))) {
            result.port = server.serverPort();
            return result;
        }
        why = server.serverError() == QAbstractSocket::AddressInUseError
                  ? QStringLiteral("port %1 is in use by another program").arg(wanted)
                  : QStringLiteral("cannot listen on port %1: %2")
                        .arg(wanted)
                        .arg(server.errorString());
    } else {
        why = QStringLiteral("no usable port was configured");
    }
    // From here on, why keeps the first failure, so the final reason still tells what was wrong
    // with the configured port.
    if (!fallback) {
        result.reason = why;
        return result;
    }
    // Port 0 lets the system pick a free port; it comes from the ephemeral range, which lies
    // inside the 1024-65535 the client accepts from the port file.
    if (server.listen(QHostAddress::LocalHost, 0)) {
        result.port = server.serverPort();
        return result;
    }
    result.reason = QStringLiteral("no free port: ") + why;
    return result;
}

bool announcePort(quint16 port, QString* error) {
    const QString folder = appSupportFolder();
    // The old error goes first, so a client that finds the new port does not also find a stale
    // error.
    QFile::remove(folder + QStringLiteral("/engine-error.txt"));
    return writeText(folder + QStringLiteral("/port"), QByteArray::number(port) + '\n', error);
}

bool writeEngineError(const QString& reason) {
    QString line = reason;
    line.replace(u'\n', u' ');
    return writeText(appSupportFolder() + QStringLiteral("/engine-error.txt"), line.toUtf8() + '\n',
                     nullptr);
}

} // namespace enginesim
