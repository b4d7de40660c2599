/*
 * Turns the bytes of one socket into requests and writes the replies back in order. Bytes are
 * peeked at until the first head is complete; then the socket is either offered for upgrade or
 * read into buffer_ and parsed. awaitingResponse_ holds the parser after each request until
 * respond() lets it continue, and closing_ ends all parsing.
 */
#include "HttpConnection.h"

#include <QTcpSocket>

namespace enginesim {

namespace {
constexpr int kIdleMs = 30000;
}

HttpConnection::HttpConnection(QTcpSocket* socket, HttpLimits limits, QObject* parent)
    : QObject(parent)
    , socket_(socket)
    , limits_(limits) {
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleMs);
    // A request still waiting for its answer is never timed out, however long the action takes.
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (!awaitingResponse_) {
            socket_->abort();
            deleteLater();
        }
    });
    idle_.start();
}

void HttpConnection::onReadyRead() {
    if (closing_) {
        socket_->readAll(); // drain and ignore what follows an error
        return;
    }
    idle_.start();
    if (sniffing_) {
        sniff();
        return;
    }
    buffer_ += socket_->readAll();
    processBuffer();
}

void HttpConnection::sniff() {
    // One byte over the limit is enough for the parser to report TooLarge; peeking at only maxHead
    // bytes would leave an endless head Incomplete for good.
    const QByteArray head = socket_->peek(limits_.maxHead + 1);
    const HttpParseResult parsed = parseHttpHead(head, limits_);
    if (parsed.status == HttpParse::Incomplete) {
        return;
    }
    if (parsed.status == HttpParse::Complete && parsed.request.isWebSocketUpgrade() &&
        parsed.request.path() == "/ws") {
        // The receiver may call releaseSocket() during this signal, which nulls socket_, so
        // nothing may touch the socket afterwards.
        emit upgradeRequested(parsed.request);
        return;
    }
    sniffing_ = false;
    buffer_ += socket_->readAll();
    processBuffer();
}

void HttpConnection::processBuffer() {
    while (!awaitingResponse_ && !closing_) {
        const HttpParseResult parsed = parseHttpRequest(buffer_, limits_);
        switch (parsed.status) {
        case HttpParse::Incomplete:
            askForBody();
            return;
        case HttpParse::BadRequest:
            fail(400);
            return;
        case HttpParse::TooLarge:
            // Without a blank line the head itself is too long (431); otherwise it is reported as
            // the content (413).
            fail(buffer_.indexOf("\r\n\r\n") < 0 ? 431 : 413);
            return;
        case HttpParse::Unsupported:
            fail(501);
            return;
        case HttpParse::Complete:
            break;
        }
        // The buffer and flags are updated before the signal, because respond() may be called
        // inside it and enters processBuffer() again.
        buffer_.remove(0, parsed.consumed);
        awaitingResponse_ = true;
        continueSent_ = false;
        keepAlive_ = parsed.request.keepAlive();
        emit requestReceived(parsed.request);
    }
}

void HttpConnection::askForBody() {
    // A client that waits for "100 Continue" before sending its body gets it once per request.
    if (continueSent_) {
        return;
    }
    const HttpParseResult head = parseHttpHead(buffer_, limits_);
    if (head.status == HttpParse::Complete &&
        head.request.header("expect").toLower() == "100-continue") {
        continueSent_ = true;
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
}

void HttpConnection::respond(int status, QByteArrayView contentType, QByteArrayView body) {
    // Drops a second answer, or one that comes after an error.
    if (!awaitingResponse_ || closing_) {
        return;
    }
    awaitingResponse_ = false;
    socket_->write(httpResponse(status, contentType, body, keepAlive_));
    idle_.start();
    if (!keepAlive_) {
        closeLater();
        return;
    }
    // Pipelined requests may already be in the buffer, and no new readyRead would announce them.
    processBuffer();
}

void HttpConnection::fail(int status) {
    closing_ = true;
    buffer_.clear();
    const QByteArray body = QByteArray::number(status) + ' ' + httpReason(status) + '\n';
    socket_->write(httpResponse(status, "text/plain; charset=utf-8", body, false));
    closeLater();
}

void HttpConnection::closeLater() {
    closing_ = true;
    // Half-close after the reply is written; disconnected then deletes this object.
    socket_->disconnectFromHost();
}

// Signals are cut first so that the socket no longer reaches this object. The caller owns the
// returned socket; deletion is deferred because this runs inside upgradeRequested.
QTcpSocket* HttpConnection::releaseSocket() {
    QTcpSocket* socket = socket_;
    socket->disconnect(this);
    idle_.stop();
    socket->setParent(nullptr);
    socket_ = nullptr;
    deleteLater();
    return socket;
}

} // namespace enginesim
