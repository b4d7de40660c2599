#pragma once

#include "HttpMessage.h"
#include "Options.h"
#include "RequestLog.h"
#include "Script.h"
#include "Song.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

namespace enginesim {

class HttpConnection;

// The simulated engine's one loopback port: HTTP probe and actions, and the WebSocket on /ws
// that streams a snapshot every interval, either of the simulated song or of a script.
class EngineServer : public QObject {
    Q_OBJECT
public:
    explicit EngineServer(Options options, QObject* parent = nullptr);
    ~EngineServer() override;

    // Opens the request log, loads the script, listens and writes the port file. On failure
    // returns false with a one-line reason (for engine-error.txt).
    bool start(QString* reason);
    quint16 port() const { return port_; }

    // Announces the shutdown when asked to, closes the sockets and then emits finished.
    void shutdown(int status);

signals:
    void finished(int status);

private:
    struct Client {
        QWebSocket* socket = nullptr;
        qint64 sent = 0;
    };

    void onNewConnection();
    void onWebSocket();
    void onUpgrade(HttpConnection* connection, const HttpRequest& head);
    void onRequest(HttpConnection* connection, const HttpRequest& request);
    // Runs the action and answers on connection, when that still exists (it may be null).
    void answerAction(HttpConnection* connection, const QString& name, const HttpRequest& request);
    void tick();
    void sendTo(Client& client, const QByteArray& songMessage);
    void deliver(Client& client, const QByteArray& message);
    QByteArray farewellFor(const Client& client) const;
    QByteArray songMessage() const;
    // The song's snapshot with a log line that makes it one byte longer than the client takes.
    QByteArray oversizeMessage() const;
    QJsonObject engineBlock() const;
    bool stalled() const;
    // Answers a seed recording that has ended.
    void answerFinishedRecording();

    Options options_;
    Song song_;
    Script script_;
    RequestLog requestLog_;
    QTcpServer* tcp_;
    QWebSocketServer* webSockets_;
    QList<Client> clients_;
    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 lastTickMs_ = 0;
    qint64 sentTotal_ = 0;
    int socketsOpened_ = 0;
    quint16 port_ = 0;
    bool shuttingDown_ = false;
    QPointer<HttpConnection> waitingRecording_;
};

} // namespace enginesim
