#pragma once

#include "engine/link/EngineStream.h"
#include "engine/link/SnapshotMailbox.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>

namespace engine {

// Lives on the stream's thread: owns the socket, gathers its messages and
// decodes them there. Decoded snapshots go into the mailbox; `posted` tells
// the stream that the mailbox, empty until then, holds one.
class StreamWorker final : public QObject {
    Q_OBJECT

public:
    StreamWorker(SnapshotDecoder decoder, std::shared_ptr<SnapshotMailbox> mailbox)
        : decoder_(std::move(decoder))
        , mailbox_(std::move(mailbox)) {}

    void open(quint64 socket, const QUrl& url);
    void closeGoingAway();

signals:
    void posted();
    // The socket's opening handshake completed.
    void opened(quint64 socket);
    void dropped(quint64 socket);
    void failed(quint64 socket);

private:
    void handleMessage(quint64 socket, const QByteArray& bytes);
    void fail(quint64 socket);

    SnapshotDecoder decoder_;
    std::shared_ptr<SnapshotMailbox> mailbox_;
    QPointer<QWebSocket> socket_;
    quint64 id_ = 0;
    bool failedReported_ = false;
};

} // namespace engine
