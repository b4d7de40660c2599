/*
 * Asks a loopback port over HTTP whether an engine is there. The start of the body is collected as
 * it arrives, and the finished reply is judged in turn by its transport, its text and the owner of
 * the listening socket. The owner is looked up only for an answer that already reads like the
 * engine's. Time-outs end in the same finished handler, so there is one path to the result.
 */
#include "engine/link/EngineProbe.h"

#include "engine/link/EnginePort.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace engine {

namespace {

constexpr qsizetype bodyWindow = 4096;

} // namespace

bool isTransportFailure(QNetworkReply::NetworkError error, int httpStatus) {
    // Errors of the connection itself (1-99: refused, closed early, timed out,
    // cancelled …) cut the request short even when the status line had come;
    // Qt never reports an HTTP status with one of them.
    const bool connectionError = error >= QNetworkReply::ConnectionRefusedError &&
                                 error <= QNetworkReply::UnknownNetworkError;
    // A 404 with its error code is an answer, while another error with status 0 is a failure. No
    // error with status 0 passes here and is refused by isEngineAnswer.
    return connectionError || (error != QNetworkReply::NoError && httpStatus <= 0);
}

bool isEngineAnswer(bool transportFailed, int httpStatus, const QByteArray& bodyStart) {
    if (transportFailed || httpStatus <= 0) {
        return false;
    }
    // The limit counts bytes, so a name starting at byte 4090 is cut off and not found.
    return QString::fromUtf8(bodyStart.left(bodyWindow)).contains(QLatin1String("Velmorin"));
}

void probeEngine(int port, int timeoutMs, QObject* context, std::function<void(bool)> done,
                 ListenerOwnerCheck owner) {
    // The manager is a child of context and the receiver of the reply's signals, so destroying
    // context drops the callbacks.
    auto* manager = new QNetworkAccessManager(context);
    manager->setProxy(QNetworkProxy::NoProxy);
    manager->setAutoDeleteReplies(false);

    QNetworkRequest request(engineBaseUrl(port));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->get(request);

    auto body = std::make_shared<QByteArray>();
    // Bytes beyond the window are still read but thrown away, so body never exceeds 4096 bytes.
    QObject::connect(reply, &QNetworkReply::readyRead, manager, [reply, body] {
        const QByteArray chunk = reply->readAll();
        if (body->size() < bodyWindow) {
            body->append(chunk.left(bodyWindow - body->size()));
        }
    });
    // The transfer time-out only counts silence; this one bounds the whole probe.
    QTimer::singleShot(timeoutMs, reply, [reply] { reply->abort(); });
    // An abort by the timer also emits finished, with a cancellation error, so done then gets
    // false.
    QObject::connect(
        reply, &QNetworkReply::finished, manager,
        [manager, reply, body, port, done = std::move(done), owner = std::move(owner)] {
            // An aborted reply is already closed and cannot be read.
            const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
            if (body->size() < bodyWindow) {
                body->append(rest.left(bodyWindow - body->size()));
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool transportFailed = isTransportFailure(reply->error(), status);
            bool answer = isEngineAnswer(transportFailed, status, *body);
            if (answer) {
                const ListenerCheck check = owner ? owner(port) : checkLocalListener(port);
                // An owner that cannot be determined does not overrule the answer.
                answer = check == ListenerCheck::SameUser || check == ListenerCheck::Unknown;
            }
            // Deletion is deferred because the reply is still emitting the signal that runs this
            // code.
            reply->deleteLater();
            manager->deleteLater();
            done(answer);
        });
}

} // namespace engine
