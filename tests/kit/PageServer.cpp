/*
 * Collects the bytes of each connection until one whole HTTP request is there, logs it, then
 * answers with the page or a WebSocket handshake. The state of a connection lives in dynamic
 * properties on its socket: "buffer" holds an unfinished request, and "upgraded" marks a finished
 * handshake. That mark makes read discard later input and makes writeOnSockets pick the socket.
 * Everything runs on signals, so the owner's event loop must be running.
 */
#include "PageServer.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>

namespace kit {

namespace {

// Names match in any letter case and the first match wins. Only the first colon splits, so "Host:
// localhost:80" gives "localhost:80"; trimming also removes the carriage return.
QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

} // namespace

PageServer::PageServer(QByteArray page, QObject* parent)
    : QObject(parent)
    , page_(std::move(page))
    , server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

quint16 PageServer::listen() {
    return server_->listen(QHostAddress::LocalHost, 0) ? server_->serverPort() : 0;
}

QList<QByteArray> PageServer::requestsStartingWith(const QByteArray& start) const {
    QList<QByteArray> out;
    for (const QByteArray& request : requests_) {
        if (request.startsWith(start)) {
            out << request;
        }
    }
    return out;
}

int PageServer::writeOnSockets(const QByteArray& bytes) {
    int written = 0;
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        // Sockets stay children after they close, so the mark alone is not enough. The count is of
        // sockets, not bytes.
        if (socket->property("upgraded").toBool() &&
            socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(bytes);
            ++written;
        }
    }
    return written;
}

void PageServer::read(QTcpSocket* socket) {
    if (socket->property("upgraded").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QByteArray head = buffer.left(headEnd);
    const qsizetype length = headerValue(head, "Content-Length").toLongLong();
    // With the blank line found at 100 and a Content-Length of 20, 124 bytes are needed. A missing
    // header counts as 0, so the head alone completes the request.
    if (buffer.size() < headEnd + 4 + length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    requests_ << buffer.left(headEnd + 4 + length);
    socket->setProperty("buffer", QByteArray());

    const QByteArray key = headerValue(head, "Sec-WebSocket-Key");
    if (acceptSockets_ && !key.isEmpty()) {
        // The WebSocket standard's proof of handshake: the client computes the same hash from its
        // key and refuses a different answer.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                     QCryptographicHash::Sha1)
                .toBase64();
        socket->setProperty("upgraded", true);
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        return;
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                  QByteArray::number(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_);
    // Closes only once the queued reply has been written.
    socket->disconnectFromHost();
}

} // namespace kit
