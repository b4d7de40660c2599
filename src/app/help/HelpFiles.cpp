#include "app/help/HelpFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>

namespace app {

QByteArray helpMimeType(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    struct Entry {
        const char* extension;
        const char* type;
    };
    static constexpr Entry table[] = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"txt", "text/plain; charset=utf-8"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff2", "font/woff2"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
    };
    for (const Entry& entry : table) {
        if (extension == QLatin1String(entry.extension)) {
            return entry.type;
        }
    }
    return "application/octet-stream";
}

HelpFiles::HelpFiles(const QString& root, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_root(QFileInfo(root).canonicalFilePath()) {}

QString HelpFiles::resolve(const QString& requestPath) const {
    if (m_root.isEmpty() || requestPath.contains(QChar(0))) {
        return {};
    }
    const QString inside = m_root + QLatin1Char('/');
    // The request path is always taken below the root, so an absolute path
    // names a file inside it; "." and ".." are resolved before the check.
    const QString joined = QDir::cleanPath(inside + requestPath);
    if (!joined.startsWith(inside)) {
        return {};
    }
    // A symbolic link inside may still lead out: check the real place too.
    const QFileInfo real(QFileInfo(joined).canonicalFilePath());
    if (real.filePath().isEmpty() || !real.filePath().startsWith(inside) || !real.isFile()) {
        return {};
    }
    return real.filePath();
}

std::optional<HelpFileAnswer> HelpFiles::answer(const QUrl& url) const {
    if (!url.isValid() || url.isEmpty()) {
        return std::nullopt;
    }
    const QString requestPath = url.path(QUrl::FullyDecoded);
    const QString file = resolve(requestPath);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    QFile reader(file);
    if (!reader.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    HelpFileAnswer result;
    result.body = reader.readAll();
    if (reader.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    result.contentType = helpMimeType(QDir::cleanPath(requestPath));
    result.headers = {
        {"Content-Type", result.contentType},
        {"Content-Length", QByteArray::number(result.body.size())},
        {"Cache-Control", "no-store"},
    };
    return result;
}

void HelpFiles::requestStarted(QWebEngineUrlRequestJob* job) {
    const std::optional<HelpFileAnswer> found = answer(job->requestUrl());
    if (!found) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The web engine takes the type and the bytes from here; the profile the
    // help window uses keeps no cache, so nothing of a page is stored.
    auto* body = new QBuffer(job);
    body->setData(found->body);
    body->open(QIODevice::ReadOnly);
    job->reply(found->contentType, body);
}

} // namespace app
