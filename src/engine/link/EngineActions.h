#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QThread;

// The three senders of engine actions, all building the same request
// (ActionRequest.h), and the export request with its long time-out.
namespace engine {

// What came back for a request: the HTTP status (0 without an HTTP answer),
// the body, and the transport failure when there was one (every HTTP status,
// 400 and 404 included, is an answer, not a transport failure).
struct ActionReply {
    int status = 0;
    QByteArray body;
    bool transportFailed = false;
    QString transportError;
};

class EngineActions final : public QObject {
    Q_OBJECT

public:
    // port: the port of the engine the probe accepted as ours, read when each
    // request is built; nothing while no engine is accepted, and then no request
    // leaves: a sender waiting for an answer gets none (status 0), as from an
    // engine that is not there.
    explicit EngineActions(std::function<std::optional<int>()> port, QObject* parent = nullptr);
    ~EngineActions() override;
    EngineActions(const EngineActions&) = delete;
    EngineActions& operator=(const EngineActions&) = delete;

    // While offline, no sender builds or sends anything (the snapshot self-test
    // runs a client that must never reach an engine). Export is not gated.
    void setOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }

    // Called by act before it sends: how long the surface should keep animating.
    void setKeepMotion(std::function<void(double)> keepMotion) {
        keepMotion_ = std::move(keepMotion);
    }

    // Fire and forget, on this object's own network manager.
    void act(const QString& name, const QJsonValue& value = QJsonValue());

    // On a second, shared network manager; `done` runs once on this object's
    // thread with the status (0 without an answer) and the body text ("" when
    // absent or not UTF-8). HTTP error statuses arrive like any other.
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int status, const QString& body)> done);
    // The same, waiting up to `timeoutSeconds` for the answer.
    void actWithReplyWithin(const QString& name, const QJsonValue& value, double timeoutSeconds,
                            std::function<void(int status, const QString& body)> done);

    // Blocks the calling thread for at most timeoutSeconds. The request runs on a
    // thread of its own with its own network manager, so a busy or blocked
    // calling thread cannot hold it up. True only for HTTP status 200 in time.
    // A thread still ending when the time is up is joined once it has ended,
    // or when this object is destroyed.
    bool actWithTimeout(const QString& name, const QJsonValue& value, double timeoutSeconds);

    // The export time-out (600 s); tests shorten it.
    void setExportTimeoutMs(int timeoutMs) { exportTimeoutMs_ = timeoutMs; }

    // POST /act/export with a 600 s time-out on the own network manager; not
    // gated by the offline switch. `done` runs on this object's thread.
    void postExport(const QJsonValue& value, std::function<void(const ActionReply&)> done);

private:
    void joinFinished(QThread* thread);
    void send(QNetworkAccessManager* manager, const QString& name, const QJsonValue& value,
              int timeoutMs, std::function<void(const ActionReply&)> done);
    // No accepted engine: `done` gets a transport failure, as a later task.
    void answerUnreachable(std::function<void(const ActionReply&)> done);

    std::function<std::optional<int>()> port_;
    std::function<void(double)> keepMotion_;
    QNetworkAccessManager* own_;
    QNetworkAccessManager* shared_;
    bool offline_ = false;
    int exportTimeoutMs_;
    std::vector<std::unique_ptr<QThread>> lingering_;
};

} // namespace engine
