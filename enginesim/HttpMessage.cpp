/*
 * Parses HTTP/1.x requests from a byte buffer and formats responses, keeping no state between
 * calls. parseHttpRequest() builds on parseHttpHead() and adds the body; both start from the first
 * byte each time, so a caller that gets Incomplete repeats the call with more data. On Complete,
 * consumed tells how many bytes to drop before parsing the next request.
 */
#include "HttpMessage.h"

namespace enginesim {

namespace {

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const char c : text) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

// Visible ASCII, spaces and tabs, and bytes of UTF-8 sequences; no other control bytes.
bool isFieldValue(QByteArrayView text) {
    // Compared as unsigned, because where char is signed the bytes from 0x80 up would be negative
    // and fail as control characters.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool isTarget(QByteArrayView text) {
    if (text.isEmpty() || text.front() != '/') {
        return false;
    }
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) {
            return false;
        }
    }
    return true;
}

// The parts are lower-cased but token is not, so callers must pass it in lower case. "keep-alive,
// Upgrade" contains "upgrade".
bool containsToken(QByteArrayView list, QByteArrayView token) {
    for (const QByteArray& part : list.toByteArray().split(',')) {
        if (part.trimmed().toLower() == token) {
            return true;
        }
    }
    return false;
}

HttpParseResult failed(HttpParse status) {
    HttpParseResult result;
    result.status = status;
    return result;
}

} // namespace

// Returns the first match; a missing header and an empty one look the same. lowerName must be
// lower case, as the parser stores names that way.
QByteArray HttpRequest::header(QByteArrayView lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) {
            return value;
        }
    }
    return {};
}

QByteArray HttpRequest::path() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// The default depends on the version: HTTP/1.0 closes unless asked to stay open, HTTP/1.1 stays
// open unless asked to close.
bool HttpRequest::keepAlive() const {
    const QByteArray connection = header("connection");
    if (version == "HTTP/1.0") {
        return containsToken(connection, "keep-alive");
    }
    return !containsToken(connection, "close");
}

bool HttpRequest::isWebSocketUpgrade() const {
    return method == "GET" && containsToken(header("connection"), "upgrade") &&
           header("upgrade").trimmed().toLower() == "websocket";
}

HttpParseResult parseHttpHead(QByteArrayView buffer, const HttpLimits& limits) {
    // Tolerate empty lines before the request line, as HTTP/1.1 asks servers to.
    qsizetype start = 0;
    while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n') {
        start += 2;
    }
    const qsizetype end = buffer.indexOf(QByteArrayView("\r\n\r\n"), start);
    if (end < 0) {
        // More data could still complete the head, until the limit is passed without a blank line.
        if (buffer.size() > limits.maxHead) {
            return failed(HttpParse::TooLarge);
        }
        return failed(HttpParse::Incomplete);
    }
    // The limit covers the blank line and any skipped empty lines: with maxHead 100, an end of 97
    // makes 101 and is refused.
    if (end + 4 > limits.maxHead) {
        return failed(HttpParse::TooLarge);
    }

    // The slice leaves out the final CRLF, so its last line has no '\r'. "GET / HTTP/1.1\r\nHost:
    // x" splits into "GET / HTTP/1.1\r" and "Host: x", which is why the last line is exempt from
    // the test below.
    const QList<QByteArray> lines = buffer.sliced(start, end - start).toByteArray().split('\n');
    HttpParseResult result;
    HttpRequest& request = result.request;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r') && i + 1 < lines.size()) {
            return failed(HttpParse::BadRequest); // a bare LF inside the head
        }
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (i == 0) {
            // Splits at every single space, so a doubled space gives a fourth part and the line is
            // refused.
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3 || !isToken(parts[0]) || !isTarget(parts[1]) ||
                (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
                return failed(HttpParse::BadRequest);
            }
            request.method = parts[0];
            request.target = parts[1];
            request.version = parts[2];
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Covers both a missing colon and an empty name. A space before the colon, or an indented
        // continuation line, fails the token test further down.
        if (colon <= 0) {
            return failed(HttpParse::BadRequest);
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name) || !isFieldValue(value)) {
            return failed(HttpParse::BadRequest);
        }
        request.headers.append({name.toLower(), value});
    }
    if (request.method.isEmpty()) {
        return failed(HttpParse::BadRequest);
    }
    result.status = HttpParse::Complete;
    // Counted from the start of the buffer, including skipped empty lines and the closing blank
    // line.
    result.consumed = end + 4;
    return result;
}

HttpParseResult parseHttpRequest(QByteArrayView buffer, const HttpLimits& limits) {
    HttpParseResult result = parseHttpHead(buffer, limits);
    if (result.status != HttpParse::Complete) {
        return result;
    }
    HttpRequest& request = result.request;
    // Bodies are framed by Content-Length alone, so any transfer coding is refused.
    if (!request.header("transfer-encoding").isEmpty()) {
        return failed(HttpParse::Unsupported);
    }
    qsizetype length = 0;
    int lengthHeaders = 0;
    for (const auto& [name, value] : request.headers) {
        if (name != "content-length") {
            continue;
        }
        ++lengthHeaders;
        // At most 12 digits, so the conversion below cannot overflow 64 bits.
        if (value.isEmpty() || value.size() > 12) {
            return failed(value.size() > 12 ? HttpParse::TooLarge : HttpParse::BadRequest);
        }
        for (const char c : value) {
            if (c < '0' || c > '9') {
                return failed(HttpParse::BadRequest);
            }
        }
        length = static_cast<qsizetype>(value.toLongLong());
    }
    // Repeated lengths are refused even if they agree, so only one value can set where the body
    // ends.
    if (lengthHeaders > 1) {
        return failed(HttpParse::BadRequest);
    }
    // Tested before the body has arrived, so a length over the limit is refused without buffering
    // it.
    if (length > limits.maxBody) {
        return failed(HttpParse::TooLarge);
    }
    if (buffer.size() - result.consumed < length) {
        return failed(HttpParse::Incomplete);
    }
    request.body = buffer.sliced(result.consumed, length).toByteArray();
    // With a head of 80 bytes and a body of 20 this becomes 100, where a pipelined request would
    // begin.
    result.consumed += length;
    return result;
}

QByteArray httpReason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 426:
        return "Upgrade Required";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    // Statuses can come from the options, so an unlisted code still gets a phrase.
    default:
        return "Status";
    }
}

// Content-Length is the byte count of body, which lets a client on a kept connection find the end
// of the reply. The 160 reserved bytes are just an estimate for the head; the buffer grows if
// needed.
QByteArray httpResponse(int status, QByteArrayView contentType, QByteArrayView body,
                        bool keepAlive) {
    QByteArray out;
    out.reserve(160 + body.size());
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReason(status) + "\r\n";
    out += "Server: velmorin-enginesim\r\n";
    out += "Content-Type: ";
    out += contentType;
    out += "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

} // namespace enginesim
