#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <optional>
#include <utility>

namespace app {

// The Content-Type a help file is served with, from its extension compared
// lower-cased; "application/octet-stream" for any extension not in the table.
QByteArray helpMimeType(const QString& fileName);

// One answered help request: the file's bytes and the header fields that go with them.
struct HelpFileAnswer {
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // Content-Type, Content-Length, Cache-Control
    bool operator==(const HelpFileAnswer&) const = default;
};

// Serves the help scheme from the resources folder, and from nothing outside
// it: a request is answered only when the file it names, with every "..",
// encoding and symbolic link resolved, is a regular file inside the root.
// Everything else fails as a missing file.
class HelpFiles : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    // root: the resources folder that holds Help (made canonical here).
    explicit HelpFiles(const QString& root, QObject* parent = nullptr);

    const QString& root() const { return m_root; }

    // The canonical path of the file a request path names, or empty when the
    // path leads outside the root or to anything that is not a readable file.
    QString resolve(const QString& requestPath) const;

    // The answer to a request for url, or nothing when it must fail.
    std::optional<HelpFileAnswer> answer(const QUrl& url) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_root;
};

} // namespace app
