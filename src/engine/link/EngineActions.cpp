/*
 * Posts named actions to the engine, on the port the port_ callback gives at that moment. act, the
 * reply variants and postExport share send, which returns at once and reports through a callback
 * on this object's thread. actWithTimeout instead blocks its caller, so it runs the request on a
 * thread with its own network manager and event loop. Such a thread may outlast the call; it is
 * then kept in lingering_ until it is joined.
 */
#include "engine/link/EngineActions.h"

#include "engine/link/ActionRequest.h"
#include "engine/link/EngineProbe.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <semaphore>

namespace engine {

namespace {

QNetworkAccessManager* makeManager(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    // Requests to the engine on this machine must not go through a proxy set for the system.
    manager->setProxy(QNetworkProxy::NoProxy);
    // Replies delete themselves after finishing, so a request sent without a callback needs no
    // clean-up.
    manager->setAutoDeleteReplies(true);
    return manager;
}

constexpr const char* tooLargeProperty = "velmorinReplyTooLarge";

// The request's own transfer time-out ends it with an abort, which the
// toolkit reports as a cancel: reported here as what it is.
bool endedByItsTimeout(const QNetworkReply* reply) {
    return reply->error() == QNetworkReply::OperationCanceledError ||
           reply->error() == QNetworkReply::TimeoutError;
}

ActionReply readReply(QNetworkReply* reply, int timeoutMs) {
    ActionReply result;
    // Tested first because the abort for an oversized answer also ends as a cancel, which would
    // otherwise be reported as a time-out.
    if (reply->property(tooLargeProperty).toBool()) {
        result.transportFailed = true;
        result.transportError = QStringLiteral("The sound engine's answer was too large.");
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed and can't be read, so its body counts as empty.
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    result.transportFailed = isTransportFailure(reply->error(), result.status);
    if (result.transportFailed) {
        // Nothing else aborts these requests (an answer too large is told above).
        result.transportError =
            endedByItsTimeout(reply) ? noAnswerWithinMessage(timeoutMs) : reply->errorString();
    }
    return result;
}

} // namespace

EngineActions::EngineActions(std::function<std::optional<int>()> port, QObject* parent)
    : QObject(parent)
    , port_(std::move(port))
    , own_(makeManager(this))
    , shared_(makeManager(this))
    , exportTimeoutMs_(exportTimeoutMs) {}

EngineActions::~EngineActions() {
    // A QThread must not be destroyed while it runs. The wait is short, as each thread aborts its
    // request at its deadline.
    for (const std::unique_ptr<QThread>& thread : lingering_) {
        thread->wait();
    }
}

void EngineActions::send(QNetworkAccessManager* manager, const QString& name,
                         const QJsonValue& value, int timeoutMs,
                         std::function<void(const ActionReply&)> done) {
    // Asked anew for each request, so a changed port is used from the next action on.
    const std::optional<int> port = port_();
    if (!port) {
        answerUnreachable(std::move(done));
        return;
    }
    QNetworkReply* reply = manager->post(actionRequest(*port, name, timeoutMs), actionBody(value));
    if (done) {
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > maxReplyBytes && !reply->property(tooLargeProperty).toBool()) {
                // Marked before the abort, because abort emits finished at once and readReply
                // looks for the mark there. The mark also keeps later progress signals from
                // aborting again.
                reply->setProperty(tooLargeProperty, true);
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this,
                [reply, timeoutMs, done = std::move(done)] { done(readReply(reply, timeoutMs)); });
    }
}

void EngineActions::answerUnreachable(std::function<void(const ActionReply&)> done) {
    if (!done) {
        return;
    }
    // Queued so that `done` runs after the caller has returned, as it does for a real reply, and
    // not in the middle of the call.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done)] {
            ActionReply reply;
            reply.transportFailed = true;
            reply.transportError = QStringLiteral("The sound engine is not connected.");
            done(reply);
        },
        Qt::QueuedConnection);
}

void EngineActions::act(const QString& name, const QJsonValue& value) {
    // The port is checked here as well as in send, so that motion is not prolonged for an action
    // that can't go out.
    if (offline_ || !port_()) {
        return;
    }
    if (keepMotion_) {
        keepMotion_(2.0);
    }
    send(own_, name, value, actionTimeoutMs, {});
}

void EngineActions::actWithReply(const QString& name, const QJsonValue& value,
                                 std::function<void(int, const QString&)> done) {
    actWithReplyWithin(name, value, actionTimeoutMs / 1000.0, std::move(done));
}

void EngineActions::actWithReplyWithin(const QString& name, const QJsonValue& value,
                                       double timeoutSeconds,
                                       std::function<void(int, const QString&)> done) {
    // Offline, `done` is not called at all; without a port it is still called, by way of
    // answerUnreachable.
    if (offline_) {
        return;
    }
    // 2.5 seconds becomes 2500 ms. Zero, negative values, not-a-number and a day or more fall back
    // to the usual time-out, which also keeps the conversion within int.
    const int timeoutMs = timeoutSeconds > 0 && timeoutSeconds < 86400
                              ? static_cast<int>(timeoutSeconds * 1000.0)
                              : actionTimeoutMs;
    send(shared_, name, value, timeoutMs, [done = std::move(done)](const ActionReply& reply) {
        if (done) {
            done(reply.status, replyText(reply.body));
        }
    });
}

// Blocks the calling thread for about the given time at most. True means that the engine answered
// 200 without an error before the deadline.
bool EngineActions::actWithTimeout(const QString& name, const QJsonValue& value,
                                   double timeoutSeconds) {
    const std::optional<int> port = port_();
    if (offline_ || !port) {
        return false;
    }
    const int timeoutMs = std::max(0, static_cast<int>(timeoutSeconds * 1000.0));
    // One deadline covers starting the thread, the request and both waits below, so their times
    // don't add up.
    const QDeadlineTimer deadline(timeoutMs);
    struct Shared {
        std::atomic<bool> acknowledged{false};
        std::binary_semaphore finished{0};
    };
    // Owned by both sides, because the thread may still write to it after this call has given up
    // and returned.
    auto shared = std::make_shared<Shared>();
    const QNetworkRequest request = actionRequest(*port, name, timeoutMs);
    const QByteArray body = actionBody(value);

    // The thread ends by itself at the deadline: its own timer aborts the
    // request then.
    std::unique_ptr<QThread> thread(QThread::create([shared, request, body, deadline] {
        // Made inside the thread, since a network manager must be used in the thread it belongs
        // to.
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QEventLoop loop;
        QNetworkReply* reply = manager.post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Uses what is left of the deadline, as starting the thread has already taken some of it.
        QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), reply,
                           [reply] { reply->abort(); });
        // A quit sent before exec has no effect, so entering the loop with a finished reply could
        // wait without end.
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Stored before the semaphore is released, so a caller that acquires it sees the final
        // result.
        shared->acknowledged.store(status == 200 && reply->error() == QNetworkReply::NoError);
        // The reply has to go before its manager, which is destroyed when the thread's function
        // ends.
        delete reply;
        shared->finished.release();
    }));
    thread->setObjectName(QStringLiteral("engine ") + name);
    thread->start();

    const bool done = shared->finished.try_acquire_for(
        std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    // An answer that comes after the deadline counts as none.
    const bool acknowledged = done && shared->acknowledged.load();
    if (!thread->wait(deadline)) {
        // Still winding down: joined once it has finished (it does so at the
        // deadline), or at the latest when this object goes.
        QThread* running = thread.get();
        // finished is emitted from the ending thread itself, which can't wait for its own end.
        // Queuing moves the join to this object's thread, where lingering_ is used.
        connect(
            running, &QThread::finished, this, [this, running] { joinFinished(running); },
            Qt::QueuedConnection);
        lingering_.push_back(std::move(thread));
    }
    return acknowledged;
}

void EngineActions::joinFinished(QThread* thread) {
    const auto it = std::find_if(lingering_.begin(), lingering_.end(),
                                 [thread](const auto& t) { return t.get() == thread; });
    if (it != lingering_.end()) {
        (*it)->wait();
        // Erasing destroys the QThread, so the wait before it is needed: finished is emitted
        // shortly before the thread has really ended.
        lingering_.erase(it);
    }
}

void EngineActions::postExport(const QJsonValue& value,
                               std::function<void(const ActionReply&)> done) {
    // Hands over the whole ActionReply, so the caller can tell a failed transport from an error
    // status. The time-out starts out as ten minutes, against one for ordinary actions.
    send(own_, QStringLiteral("export"), value, exportTimeoutMs_, std::move(done));
}

} // namespace engine
