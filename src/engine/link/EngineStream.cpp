/*
 * Splits the stream between a worker, which owns the socket and decodes on its own thread, and
 * EngineStream, which hands results on in the thread it lives in. open() gives every socket a
 * number, the worker tags its reports with it, and reports whose number is not the current one are
 * ignored. Snapshots travel through the shared mailbox, with the posted signal only saying that
 * one is there. The number 0 means that there is no current socket.
 */
#include "engine/link/EngineStream.h"

#include "engine/link/StreamWorker.h"

#include <QMetaObject>

namespace engine {

void StreamWorker::open(quint64 socket, const QUrl& url) {
    // The old socket is disconnected from this object before abort(), whose disconnected signal
    // would otherwise be reported as a failure.
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    id_ = socket;
    failedReported_ = false;
    auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = ws;
    // A message over the limit is refused as its frames arrive, never gathered
    // whole first: the socket closes, and the link reconnects as after any failure.
    ws->setMaxAllowedIncomingMessageSize(maxSnapshotMessageBytes);
    ws->setMaxAllowedIncomingFrameSize(maxSnapshotMessageBytes);
    ws->setProxy(QNetworkProxy::NoProxy);
    connect(ws, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { handleMessage(socket, text.toUtf8()); });
    connect(ws, &QWebSocket::binaryMessageReceived, this,
            [this, socket](const QByteArray& bytes) { handleMessage(socket, bytes); });
    connect(ws, &QWebSocket::connected, this, [this, socket] { emit opened(socket); });
    // One broken connection can raise both error and disconnected. Both lead to fail(), which lets
    // only the first through for each socket.
    connect(ws, &QWebSocket::disconnected, this, [this, socket] { fail(socket); });
    connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) { fail(socket); });
    ws->open(url);
}

void StreamWorker::handleMessage(quint64 socket, const QByteArray& bytes) {
    if (socket != id_) {
        return;
    }
    std::shared_ptr<const Snapshot> snapshot;
    // A message that is too large, a missing decoder and a decoder that returns null all end in
    // the dropped signal below.
    if (bytes.size() <= maxSnapshotMessageBytes && decoder_) {
        snapshot = decoder_(bytes);
    }
    if (snapshot) {
        if (mailbox_->put(socket, std::move(snapshot))) {
            emit posted();
        }
    } else {
        emit dropped(socket);
    }
}

void StreamWorker::fail(quint64 socket) {
    if (socket != id_ || failedReported_) {
        return;
    }
    failedReported_ = true;
    emit failed(socket);
}

void StreamWorker::closeGoingAway() {
    if (socket_ == nullptr) {
        return;
    }
    // Disconnecting first keeps this deliberate close from being reported as a failure; flush()
    // then pushes the close frame out before the waiting caller goes on.
    socket_->disconnect(this);
    socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
    socket_->flush();
}

EngineStream::EngineStream(SnapshotDecoder decoder, QObject* parent)
    : QObject(parent)
    , mailbox_(std::make_shared<SnapshotMailbox>())
    , worker_(new StreamWorker(std::move(decoder), mailbox_)) {
    thread_.setObjectName(QStringLiteral("engine stream"));
    // The worker has no parent, as an object with one cannot change threads. It is deleted through
    // the thread's finished signal instead.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &StreamWorker::posted, this, &EngineStream::onPosted, Qt::QueuedConnection);
    connect(worker_, &StreamWorker::opened, this, &EngineStream::onOpened, Qt::QueuedConnection);
    connect(worker_, &StreamWorker::dropped, this, &EngineStream::onDropped, Qt::QueuedConnection);
    connect(worker_, &StreamWorker::failed, this, &EngineStream::onFailed, Qt::QueuedConnection);
    thread_.start();
}

EngineStream::~EngineStream() {
    // The thread has to end before thread_ is destroyed, hence the wait after quit().
    thread_.quit();
    thread_.wait();
}

void EngineStream::open(const QUrl& url) {
    // The number changes here, before the worker acts, so reports of the earlier socket that are
    // already queued no longer match. After two calls the current number is 2, and a late
    // opened(1) is ignored.
    current_ = next_++;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, socket = current_, url] { worker->open(socket, url); });
}

void EngineStream::closeGoingAway() {
    if (current_ == 0) {
        return;
    }
    // Cleared first, so that reports still queued are ignored. The call blocks until the worker
    // has run it, after any open() queued earlier, and would deadlock if made from the worker
    // thread.
    current_ = 0;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->closeGoingAway(); }, Qt::BlockingQueuedConnection);
}

void EngineStream::onPosted() {
    std::optional<SnapshotMailbox::Letter> letter = mailbox_->take();
    if (!letter || letter->socket != current_ || !letter->snapshot) {
        return;
    }
    emit snapshot(std::move(letter->snapshot));
}

void EngineStream::onOpened(quint64 socket) {
    if (socket == current_) {
        emit opened();
    }
}

void EngineStream::onDropped(quint64 socket) {
    if (socket == current_) {
        emit dropped();
    }
}

void EngineStream::onFailed(quint64 socket) {
    if (socket != current_) {
        return;
    }
    // Cleared before the signal, so a slot that calls open() at once keeps its new number.
    current_ = 0;
    emit failed();
}

} // namespace engine
