/*
 * Writes each request as one text line to a file that is opened for appending when the log is
 * built, and that stays closed, so that requests are dropped, when the path is empty or the open
 * fails.
 */
#include "RequestLog.h"

#include "HttpMessage.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace enginesim {

RequestLog::RequestLog(const QString& path)
    : file_(path) {
    if (!path.isEmpty()) {
        file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
}

QByteArray RequestLog::lineFor(const HttpRequest& request) {
    QByteArray body = "-";
    if (!request.body.isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        if (error.error == QJsonParseError::NoError) {
            body = document.toJson(QJsonDocument::Compact);
        } else {
            // Not JSON: keep it on one line so every request stays one line.
            body = request.body;
            // Backslashes are doubled first, otherwise the ones added for \r and \n would be
            // doubled too.
            body.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n");
        }
    }
    return request.method + ' ' + request.path() + ' ' + body + '\n';
}

void RequestLog::append(const HttpRequest& request) {
    if (!file_.isOpen()) {
        return;
    }
    file_.write(lineFor(request));
    // Flushing after every line lets a reader see the request while the log is still open.
    file_.flush();
}

} // namespace enginesim
