#pragma once

#include <QString>
#include <optional>

class QTcpServer;

namespace enginesim {

// The folder the client reads the port file and the error file from:
// <generic data location>/Velmorin, created when missing.
QString appSupportFolder();

struct ListenResult {
    std::optional<quint16> port; // the port actually taken
    QString reason;              // one line for engine-error.txt when no port was taken
};

// Listens on 127.0.0.1:wanted; when that fails and fallback is on, on a free port instead.
// wanted 0 means that no usable port was configured.
ListenResult listenOnLoopback(QTcpServer& server, int wanted, bool fallback);

// Writes the port file ("port", decimal text) and removes a stale engine-error.txt.
bool announcePort(quint16 port, QString* error);

// Writes engine-error.txt with one line.
bool writeEngineError(const QString& reason);

} // namespace enginesim
