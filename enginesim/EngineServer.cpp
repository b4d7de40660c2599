/*
 * Serves a simulated engine on one loopback port. Each accepted socket starts in an
 * HttpConnection, which either announces HTTP requests to be answered here or gives the socket up
 * for the WebSocket server, after which it lives in clients_. A ticker advances the song by
 * measured time and offers each client either a fresh snapshot or its next script message. The
 * message counters, per client and in total, decide when a stream is cut, when the engine hangs
 * and which script message is due. start() must succeed before anything is served; shutdown() ends
 * in the finished signal after two timed waits.
 */
#include "EngineServer.h"

#include "HttpConnection.h"
#include "PortSetup.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <utility>

namespace enginesim {

namespace {

constexpr QByteArrayView kJson = "application/json";
// Waited twice in shutdown(), once before the sockets close and once before finished is emitted,
// so an exit takes about 200 ms.
constexpr int kExitGraceMs = 100;
constexpr quint64 kMaxIncomingBytes = 64 * 1024;
// Compared with what a socket still has to write before a new message is added, so the backlog can
// pass this limit by one message.
constexpr qint64 kMaxBacklogBytes = 8 * 1024 * 1024;

const QByteArray& probePage() {
    static const QByteArray page =
        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Velmorin sound engine "
        "(simulated)</title></head>\n<body><h1>Velmorin</h1><p>Simulated sound engine. State "
        "stream on /ws; actions by POST /act/&lt;name&gt; with {\"value\": &hellip;}.</p>"
        "</body></html>\n";
    return page;
}

// Actions of other parts of the product that the simulation accepts without modelling them.
bool isAcknowledgedAction(const QString& name) {
    static const QStringList names{QStringLiteral("atmos"),     QStringLiteral("review"),
                                   QStringLiteral("song"),      QStringLiteral("summon"),
                                   QStringLiteral("configure"), QStringLiteral("seed"),
                                   QStringLiteral("library")};
    return names.contains(name);
}

// Serialises replies and stream messages alike; oversizeMessage() measures and sends with the same
// form, so its byte count holds.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Accepts 1 to 64 ASCII letters, digits, underscores and hyphens. "latency_trim" passes, while
// "a.b" and "a/b" fail at the third test below.
bool isActionName(const QString& name) {
    if (name.isEmpty() || name.size() > 64) {
        return false;
    }
    for (const QChar c : name) {
        // isLetterOrNumber() also accepts letters of other scripts, so the bound of 128 is needed
        // to keep names ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-') {
            return false;
        }
    }
    return true;
}

} // namespace

// Only prepares the state; nothing listens and no timer runs until start(). options_ must stay
// declared before song_ and requestLog_, because members are initialised in order of declaration
// and both read options_ after the parameter has been moved from. The WebSocket server never
// listens itself: it gets its sockets from onUpgrade().
EngineServer::EngineServer(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , song_(options_.seed)
    , requestLog_(options_.requestLog)
    , tcp_(new QTcpServer(this))
    , webSockets_(new QWebSocketServer(QStringLiteral("velmorin-enginesim"),
                                       QWebSocketServer::NonSecureMode, this)) {
    song_.setOutDir(options_.outDir);
    song_.setExportWithoutSeconds(options_.exportWithoutSeconds);
    song_.setExportOverwrite(options_.exportOverwrite);
    song_.files().setSupportFolder(appSupportFolder());
    // With a delay of zero or less the song is ready from the beginning; otherwise start() arms a
    // timer that makes it ready.
    song_.setReady(options_.readyAfterMs <= 0);
    if (options_.bpm > 0) {
        song_.setBpm(options_.bpm);
    }
    if (options_.startStopped) {
        song_.stopTransport();
    }
    song_.setHeldSteps(options_.holdSteps);
    song_.setFreshLabels(options_.freshLabels);
    if (options_.noReviewAtmos) {
        song_.withoutReviewAndAtmos();
    }
    // The empty library wins when a file count is given as well.
    if (options_.libraryEmpty) {
        song_.library().startEmpty();
    } else if (options_.libraryFiles > 0) {
        song_.library().startLarge(options_.libraryFiles);
    }
    if (options_.noRecording != 0) {
        song_.recording().setUnsupported(options_.noRecording);
    }
    if (options_.noInput) {
        song_.recording().audio().clearInput();
    }
    song_.summon().setMissingStatus(options_.noSummon);
    connect(tcp_, &QTcpServer::newConnection, this, &EngineServer::onNewConnection);
    connect(webSockets_, &QWebSocketServer::newConnection, this, &EngineServer::onWebSocket);
    // Lateness of this timer shifts only when snapshots leave; tick() measures the time that
    // really passed, so the song keeps its pace.
    ticker_.setInterval(options_.intervalMs);
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &EngineServer::tick);
}

// The signals are cut before abort(), which would otherwise emit disconnected and make the handler
// remove entries from clients_ during this loop. The socket objects themselves are children of the
// server and are deleted by QObject.
EngineServer::~EngineServer() {
    for (const Client& client : std::as_const(clients_)) {
        client.socket->disconnect(this);
        client.socket->abort();
    }
}

// Each step returns at its first failure with the reason filled in. The port file comes after
// listening, so whoever reads the port from it finds it already open.
bool EngineServer::start(QString* reason) {
    if (!options_.failStart.isEmpty()) {
        *reason = options_.failStart;
        return false;
    }
    if (!options_.requestLog.isEmpty() && !requestLog_.isOpen()) {
        *reason = QStringLiteral("cannot open the request log %1: %2")
                      .arg(options_.requestLog, requestLog_.errorString());
        return false;
    }
    // Without a path the script stays empty, and script_.size() == 0 is the test used throughout
    // for streaming the song. On failure load() has put its own text in reason, which is then
    // prefixed.
    if (!options_.scriptPath.isEmpty() &&
        !script_.load(options_.scriptPath, options_.scriptEnd, reason)) {
        *reason = QStringLiteral("cannot read the script ") + *reason;
        return false;
    }
    const ListenResult listened = listenOnLoopback(*tcp_, options_.port, options_.portFallback);
    if (!listened.port) {
        *reason = listened.reason;
        return false;
    }
    // Taken from the result and not from the options, since the fallback setting lets the two
    // differ.
    port_ = *listened.port;
    QString error;
    if (!announcePort(port_, &error)) {
        *reason = QStringLiteral("cannot write the port file ") + error;
        return false;
    }
    qInfo().noquote() << "velmorin-enginesim listening on 127.0.0.1:" + QString::number(port_)
                      << "seed" << options_.seed
                      << (script_.size() > 0 ? QStringLiteral("script") : QStringLiteral("song"));

    // Started together with the ticker, so the first tick counts from here and not from
    // construction; lastTickMs_ is still 0 then.
    clock_.start();
    ticker_.start();
    if (options_.readyAfterMs > 0) {
        QTimer::singleShot(options_.readyAfterMs, this, [this] { song_.setReady(true); });
    }
    // Zero is a valid delay and exits as soon as the event loop runs; a negative value turns the
    // timed exit off.
    if (options_.exitAfterMs >= 0) {
        QTimer::singleShot(options_.exitAfterMs, this, [this] {
            qInfo().noquote() << "exiting as asked with status" << options_.exitStatus;
            shutdown(options_.exitStatus);
        });
    }
    return true;
}

// True once the messages delivered to all clients together reach the limit; a negative limit never
// stalls and 0 stalls from the start. With a limit of 3 and two song clients, each gets its
// greeting, the first gets one more at the next tick, and the second gets nothing further.
bool EngineServer::stalled() const {
    return options_.stallAfter >= 0 && sentTotal_ >= options_.stallAfter;
}

// One signal may stand for several waiting sockets, so the queue is emptied. Each HttpConnection
// takes over its socket and deletes itself when that disconnects.
void EngineServer::onNewConnection() {
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        auto* connection = new HttpConnection(socket, HttpLimits{}, this);
        connect(connection, &HttpConnection::requestReceived, this,
                [this, connection](const HttpRequest& request) { onRequest(connection, request); });
        connect(connection, &HttpConnection::upgradeRequested, this,
                [this, connection](const HttpRequest& head) { onUpgrade(connection, head); });
    }
}

// Logged before the stall test, so a handshake that gets no answer still shows in the log.
void EngineServer::onUpgrade(HttpConnection* connection, const HttpRequest& head) {
    requestLog_.append(head);
    // The connection keeps its socket here, and as it awaits no response its idle timer aborts it
    // after 30 quiet seconds.
    if (stalled() || shuttingDown_) {
        return; // a hung engine completes no handshake
    }
    // The request bytes are still unread in the socket, which lets the WebSocket server read the
    // handshake itself. The released socket has no parent, so it gets one at once.
    QTcpSocket* socket = connection->releaseSocket();
    socket->setParent(webSockets_);
    webSockets_->handleConnection(socket);
}

// Registers each client whose handshake is done and greets it straight away, without waiting for
// the next tick.
void EngineServer::onWebSocket() {
    while (QWebSocket* socket = webSockets_->nextPendingConnection()) {
        socket->setParent(this);
        // The stream is one-way; a client has no reason to send more than a few bytes.
        socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
        socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
        clients_.append(Client{socket, 0});
        // The client is looked up by its socket because positions in clients_ shift as others
        // leave. deleteLater() is needed since this runs inside a signal of that same socket.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            clients_.removeIf([socket](const Client& client) { return client.socket == socket; });
            socket->deleteLater();
            qInfo().noquote() << "client left," << clients_.size() << "in all";
        });
        qInfo().noquote() << "client connected," << clients_.size() << "in all";
        // Counts every handshake, including those closed at once. With closeFirst at 2, orders 0
        // and 1 are turned away and the third client gets the stream.
        const int order = socketsOpened_++;
        if (options_.closeAfter == 0 || order < options_.closeFirst) {
            // As an engine that is busy, or has as many clients as it takes, would.
            socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                          QStringLiteral("closing as asked"));
            continue;
        }
        // Goes past the checks in sendTo() but still counts as a sent message, so a scripted
        // client continues with the second script message and not the first.
        if (order < options_.oversizeFirst) {
            deliver(clients_.back(), oversizeMessage());
        }
        // Anything the client sends is ignored; the stream is one-way.
        sendTo(clients_.back(), songMessage());
    }
}

QJsonObject EngineServer::engineBlock() const {
    return QJsonObject{{QStringLiteral("pid"), QCoreApplication::applicationPid()},
                       {QStringLiteral("port"), port_},
                       {QStringLiteral("keep_engine"), options_.keepEngine},
                       {QStringLiteral("clients"), static_cast<int>(clients_.size())},
                       {QStringLiteral("shutting_down"), shuttingDown_}};
}

// insert() replaces the value of an existing key, so the engine block built here is the one that
// is sent.
QByteArray EngineServer::songMessage() const {
    QJsonObject snapshot = song_.snapshot();
    snapshot.insert(QStringLiteral("engine"), engineBlock());
    return compact(snapshot);
}

// Measures the message with one empty log line, then fills that line up to the wanted size. Each x
// adds exactly one byte because JSON does not escape it. If bare is 2,000, the line gets
// 33,554,433 - 2,000 = 33,552,433 characters and the message has 33,554,433 bytes, one above the
// limit.
QByteArray EngineServer::oversizeMessage() const {
    constexpr qsizetype kClientLimit = 32 * 1024 * 1024;
    QJsonObject snapshot = song_.snapshot();
    snapshot.insert(QStringLiteral("engine"), engineBlock());
    // The empty string is there so that its quotes and brackets are already part of bare.
    snapshot.insert(QStringLiteral("log"), QJsonArray{QString()});
    const qsizetype bare = compact(snapshot).size();
    snapshot.insert(QStringLiteral("log"),
                    QJsonArray{QString(kClientLimit + 1 - bare, QLatin1Char('x'))});
    return compact(snapshot);
}

// Sends one message unless the engine hangs, the socket is not open, the client has had its quota
// or its backlog is too large. A skipped turn leaves client.sent unchanged.
void EngineServer::sendTo(Client& client, const QByteArray& songMessage) {
    if (stalled() || client.socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (options_.closeAfter >= 0 && client.sent >= options_.closeAfter) {
        return;
    }
    // A client that stops reading misses snapshots instead of piling them up here.
    if (client.socket->bytesToWrite() > kMaxBacklogBytes) {
        return;
    }
    std::optional<QByteArray> message = songMessage;
    // Each client walks the script from its own beginning, by its own counter. A turn skipped for
    // backlog therefore delays a script message, whereas a song snapshot is lost.
    if (script_.size() > 0) {
        message = script_.messageAt(client.sent);
    }
    // The script has no message for this position; the client stays connected and hears nothing.
    if (!message) {
        return;
    }
    deliver(client, *message);
    // Tested again now that the counter has risen: with closeAfter at 3 the close follows the
    // third message directly and not one tick later.
    if (options_.closeAfter >= 0 && client.sent >= options_.closeAfter) {
        client.socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                             QStringLiteral("closing as asked"));
    }
}

// The one place where both counters rise, so the oversized message and the farewell count towards
// the limits too.
void EngineServer::deliver(Client& client, const QByteArray& message) {
    if (options_.binary) {
        client.socket->sendBinaryMessage(message);
    } else {
        client.socket->sendTextMessage(QString::fromUtf8(message));
    }
    ++client.sent;
    ++sentTotal_;
}

// Builds the closing message for one client; shutdown() must have set shuttingDown_ first, or the
// song's message would still deny it.
QByteArray EngineServer::farewellFor(const Client& client) const {
    if (script_.size() == 0) {
        return songMessage(); // its engine block already says shutting_down
    }
    // A scripted stream ends with its last message, now saying that the engine shuts down.
    const QByteArray last = script_.messageAt(std::max<qint64>(client.sent - 1, 0)).value_or("{}");
    // The index above is the last one sent: after 4 messages it is 3, and a client that got none
    // is given message 0. Where the script has no such message, the result holds just the engine
    // block.
    QJsonObject snapshot = QJsonDocument::fromJson(last).object();
    // toObject() returns a copy, so the changed block has to be put back; its other keys are kept.
    QJsonObject engine = snapshot.value(QStringLiteral("engine")).toObject();
    engine.insert(QStringLiteral("shutting_down"), true);
    snapshot.insert(QStringLiteral("engine"), engine);
    return compact(snapshot);
}

// Time moves on and finished recordings are answered even with no clients or while stalled; only
// the streaming stops then.
void EngineServer::tick() {
    const qint64 now = clock_.elapsed();
    // Milliseconds become seconds: ticks at 100 and 150 advance the song by 0.05.
    song_.advance(static_cast<double>(now - lastTickMs_) / 1000.0);
    lastTickMs_ = now;
    answerFinishedRecording();
    if (clients_.isEmpty() || stalled()) {
        return;
    }
    // One snapshot is built per tick and shared by the clients. With a script it stays empty, as
    // sendTo() puts the client's own message in its place.
    const QByteArray message = script_.size() > 0 ? QByteArray() : songMessage();
    for (qsizetype i = 0; i < clients_.size(); ++i) {
        sendTo(clients_[i], message);
    }
}

// Picks the answer by path, first match first. HttpConnection holds back further requests on the
// same connection until respond() is called.
void EngineServer::onRequest(HttpConnection* connection, const HttpRequest& request) {
    requestLog_.append(request);
    // While a response is owed the idle timer does not close the connection, so the client sees a
    // hang and not a disconnect.
    if (stalled()) {
        return; // never answered
    }
    const QByteArray path = request.path();
    if (path == "/") {
        if (request.method != "GET") {
            connection->respond(405, "text/plain; charset=utf-8", "use GET\n");
            return;
        }
        // Tests for null and not for empty, so an empty but set text yields an empty body.
        if (!options_.probeText.isNull()) {
            connection->respond(options_.probeStatus, "text/plain; charset=utf-8",
                                options_.probeText.toUtf8());
            return;
        }
        connection->respond(options_.probeStatus, "text/html; charset=utf-8", probePage());
        return;
    }
    // A valid upgrade that opens a connection never gets here. This answers plain requests, and
    // upgrades sent after an earlier HTTP request on the same connection.
    if (path == "/ws") {
        connection->respond(426, "text/plain; charset=utf-8", "WebSocket upgrade required\n");
        return;
    }
    if (path == "/snapshot" && request.method == "GET") {
        connection->respond(200, kJson, songMessage());
        return;
    }
    if (path.startsWith("/act/")) {
        // Drops the five characters of "/act/"; path() has already removed a query, so
        // "/act/play?x=1" gives "play".
        const QString name = QString::fromUtf8(path.mid(5));
        if (!isActionName(name)) {
            connection->respond(404, kJson,
                                compact({{QStringLiteral("ok"), false},
                                         {QStringLiteral("error"), QStringLiteral("not found")}}));
            return;
        }
        if (request.method != "POST") {
            connection->respond(405, kJson,
                                compact({{QStringLiteral("ok"), false},
                                         {QStringLiteral("error"), QStringLiteral("use POST")}}));
            return;
        }
        // True only if the export will get past the forced outcomes in answerAction(), so a forced
        // failure neither shows rendering nor waits for it. With actionDelayMs 50 and exportMs
        // 2000 an export takes 2050 ms, a refused export 50 ms.
        const bool exporting = name == u"export" && !options_.failActions.contains(name) &&
                               !options_.missingActions.contains(name) &&
                               !options_.refusedActions.contains(name);
        const int delayMs = options_.actionDelayMs + (exporting ? options_.exportMs : 0);
        if (delayMs > 0) {
            if (exporting && options_.exportMs > 0) {
                song_.startRendering();
            }
            // The action runs even when the client has given up waiting; only the answer
            // is then dropped.
            QPointer<HttpConnection> guard(connection);
            // name and request are captured by copy, because the references end with this call.
            QTimer::singleShot(delayMs, this, [this, guard, name, request] {
                answerAction(guard.data(), name, request);
            });
            return;
        }
        answerAction(connection, name, request);
        return;
    }
    connection->respond(404, "text/plain; charset=utf-8", "not found\n");
}

// Checks run in a fixed order: body, forced outcomes, shutdown, the song's own actions, then names
// that are merely acknowledged. With a null connection the action still takes effect and the reply
// is dropped.
void EngineServer::answerAction(HttpConnection* connection, const QString& name,
                                const HttpRequest& request) {
    const auto replyJson = [connection](int status, const QJsonObject& body) {
        if (connection) {
            connection->respond(status, kJson, compact(body));
        }
    };
    // A blank body, or an object without "value", counts as null; a body such as [5] is refused
    // with 400.
    QJsonValue value = QJsonValue::Null;
    if (!request.body.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            replyJson(400, {{QStringLiteral("ok"), false},
                            {QStringLiteral("error"),
                             QStringLiteral("the body must be a JSON object {\"value\": ...}")}});
            return;
        }
        value = document.object().value(QStringLiteral("value"));
        if (value.isUndefined()) {
            value = QJsonValue::Null;
        }
    }
    // The forced outcomes come before any real work, so "shutdown" can be made to fail as well.
    if (options_.missingActions.contains(name)) {
        replyJson(404, {{QStringLiteral("ok"), false},
                        {QStringLiteral("error"), QStringLiteral("unknown action ") + name}});
        return;
    }
    if (const auto refusal = options_.refusedActions.constFind(name);
        refusal != options_.refusedActions.cend()) {
        replyJson(refusal->status,
                  {{QStringLiteral("ok"), false}, {QStringLiteral("error"), refusal->error}});
        return;
    }
    if (options_.failActions.contains(name)) {
        if (connection) {
            connection->respond(500, "text/plain; charset=utf-8",
                                "simulated failure of " + name.toUtf8() + '\n');
        }
        return;
    }
    if (name == u"shutdown") {
        // Written before shutdown() starts, whose first wait gives this reply time to leave.
        replyJson(200, {{QStringLiteral("ok"), true}});
        qInfo().noquote() << "shutdown asked:" << RequestLog::lineFor(request).trimmed();
        shutdown(0);
        return;
    }
    if (const std::optional<ActionReply> reply = song_.act(name, value)) {
        if (reply->deferred) {
            // Answered when it is over (a seed recording).
            waitingRecording_ = connection;
            return;
        }
        qInfo().noquote() << "action" << name << "->" << reply->status;
        replyJson(reply->status, reply->body);
        // Should the action have ended a seed recording, its waiting client is answered now and
        // not at the next tick.
        answerFinishedRecording();
        return;
    }
    // Reached only when the song returned no reply, so a name that the song handles takes
    // precedence.
    if (isAcknowledgedAction(name)) {
        replyJson(200, {{QStringLiteral("ok"), true}});
        return;
    }
    replyJson(404, {{QStringLiteral("ok"), false},
                    {QStringLiteral("error"), QStringLiteral("unknown action ") + name}});
}

// The result is taken even when the waiting client has gone; the QPointer is null then and the
// answer is dropped.
void EngineServer::answerFinishedRecording() {
    if (const std::optional<ActionReply> reply = song_.summon().takeFinishedRecording()) {
        qInfo().noquote() << "seed recording ->" << reply->status;
        if (waitingRecording_) {
            waitingRecording_->respond(reply->status, kJson, compact(reply->body));
        }
        waitingRecording_.clear();
    }
}

void EngineServer::shutdown(int status) {
    // The timed exit and the shutdown action can both arrive here; the first one decides the
    // status.
    if (shuttingDown_) {
        return;
    }
    // Set before the farewells are built, since engineBlock() reports it, and it makes onUpgrade()
    // refuse new streams.
    shuttingDown_ = true;
    ticker_.stop();
    // A non-zero status skips this step.
    if (status == 0) {
        song_.files().engineEnding(song_);
    }
    if (options_.announceShutdown) {
        // Calls deliver() directly, so the stall, quota and backlog limits do not hold back the
        // farewell.
        for (qsizetype i = 0; i < clients_.size(); ++i) {
            if (clients_[i].socket->state() == QAbstractSocket::ConnectedState) {
                deliver(clients_[i], farewellFor(clients_[i]));
            }
        }
    }
    // Stops accepting only; connections already open remain for the replies under way.
    tcp_->close();
    // Give the last reply and messages a moment to leave, then close and finish.
    QTimer::singleShot(kExitGraceMs, this, [this, status] {
        // Works on a copy because a closing socket can emit disconnected, whose handler removes
        // entries from clients_.
        const QList<Client> clients = clients_;
        for (const Client& client : clients) {
            client.socket->flush();
            client.socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                                 QStringLiteral("the engine is shutting down"));
        }
        // The second wait lets the close frames go out before the owner is told that the server is
        // done.
        QTimer::singleShot(kExitGraceMs, this, [this, status] { emit finished(status); });
    });
}

} // namespace enginesim
