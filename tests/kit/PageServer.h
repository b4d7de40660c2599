#pragma once

// A loopback HTTP server that is not the engine: every request is answered
// with one page and the connection closed. It can also take WebSocket
// upgrades and then stay silent. Each request it got is kept whole (head and
// body), in order of arrival.

#include <QByteArray>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace kit {

class PageServer final : public QObject {
    Q_OBJECT

public:
    explicit PageServer(QByteArray page, QObject* parent = nullptr);

    // Upgrades to a WebSocket succeed (and nothing is ever sent on them).
    void setAcceptSockets(bool accept) { acceptSockets_ = accept; }
    // Starts listening on a free loopback port; the port, or 0.
    quint16 listen();

    // Writes raw bytes (WebSocket frames made by hand) on every upgraded
    // connection; how many took them.
    int writeOnSockets(const QByteArray& bytes);

    const QList<QByteArray>& requests() const { return requests_; }
    // The requests whose first line starts with `start` ("GET /ws", "POST /act/pad").
    QList<QByteArray> requestsStartingWith(const QByteArray& start) const;

private:
    void read(QTcpSocket* socket);

    QByteArray page_;
    bool acceptSockets_ = false;
    QTcpServer* server_;
    QList<QByteArray> requests_;
};

} // namespace kit
