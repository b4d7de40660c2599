#pragma once

#include "HttpMessage.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace enginesim {

// One accepted TCP connection. It first peeks at the request head, leaving the bytes unread,
// so that a WebSocket upgrade for /ws can be handed over untouched; every other connection is
// read as HTTP/1.1, one request at a time (keep-alive and pipelining included).
class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpLimits limits, QObject* parent);

    // Answers the request last announced by requestReceived; may be called later, or never
    // (the connection then waits, as a hung engine would).
    void respond(int status, QByteArrayView contentType, QByteArrayView body);

    // Hands the socket back out for the WebSocket server; this object deletes itself.
    QTcpSocket* releaseSocket();

signals:
    void requestReceived(const enginesim::HttpRequest& request);
    void upgradeRequested(const enginesim::HttpRequest& head);

private:
    void onReadyRead();
    void sniff();
    void processBuffer();
    void askForBody();
    void fail(int status);
    void closeLater();

    QTcpSocket* socket_;
    HttpLimits limits_;
    QByteArray buffer_;
    QTimer idle_;
    bool sniffing_ = true;
    bool awaitingResponse_ = false;
    bool keepAlive_ = true;
    bool closing_ = false;
    bool continueSent_ = false;
};

} // namespace enginesim
