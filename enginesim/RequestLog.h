#pragma once

#include <QFile>
#include <QString>

namespace enginesim {

struct HttpRequest;

// One line per request: method, path and the body as compact JSON ("-" without a body).
// Tests read it to see what the client sent.
class RequestLog {
public:
    explicit RequestLog(const QString& path);

    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }
    void append(const HttpRequest& request);

    static QByteArray lineFor(const HttpRequest& request);

private:
    QFile file_;
};

} // namespace enginesim
