/*
 * Keeps the socket accepted last as the target of send(), so listen() must run and a client must
 * have connected before the first send().
 */
#include "FakeStream.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace kit {

quint16 FakeStream::listen() {
    server_ =
        new QWebSocketServer(QStringLiteral("stream test"), QWebSocketServer::NonSecureMode, this);
    connect(server_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            latest_ = socket;
            ++connections;
        }
    });
    // Port 0 lets the system choose, so servers running side by side do not collide.
    return server_->listen(QHostAddress::LocalHost, 0) ? server_->serverPort() : 0;
}

void FakeStream::send(const QList<QByteArray>& messages) {
    for (const QByteArray& message : messages) {
        latest_->sendTextMessage(QString::fromUtf8(message));
    }
    latest_->flush();
}

} // namespace kit
