#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace enginesim {

// One HTTP/1.x request as read off the wire. Header names are kept in lower case.
struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QByteArray version; // "HTTP/1.0" or "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(QByteArrayView lowerName) const;
    // The path of the target without its query.
    QByteArray path() const;
    bool keepAlive() const;
    bool isWebSocketUpgrade() const;

    bool operator==(const HttpRequest&) const = default;
};

struct HttpLimits {
    qsizetype maxHead = 16 * 1024;
    qsizetype maxBody = 4 * 1024 * 1024;
};

enum class HttpParse {
    Incomplete,  // wait for more bytes
    Complete,    // request and consumed are set
    BadRequest,  // 400: the bytes are not an HTTP request
    TooLarge,    // 431 or 413: head or body over the limits
    Unsupported, // 501: a transfer coding this server does not read
};

struct HttpParseResult {
    HttpParse status = HttpParse::Incomplete;
    HttpRequest request;
    qsizetype consumed = 0; // bytes of the buffer the request took
};

// Reads the request line and headers only; consumed is the length of the head.
HttpParseResult parseHttpHead(QByteArrayView buffer, const HttpLimits& limits = {});

// Reads one whole request (head and Content-Length body) from the start of buffer.
HttpParseResult parseHttpRequest(QByteArrayView buffer, const HttpLimits& limits = {});

// A complete response with Content-Length; the connection header follows keepAlive.
QByteArray httpResponse(int status, QByteArrayView contentType, QByteArrayView body,
                        bool keepAlive);

QByteArray httpReason(int status);

} // namespace enginesim
