#pragma once

#include "engine/link/EngineStream.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>

namespace engine {

// Lives on the stream's thread: owns the socket, gathers its messages and
// decodes them there.
class StreamWorker final : public QObject {
    Q_OBJECT

public:
    explicit StreamWorker(SnapshotDecoder decoder)
        : decoder_(std::move(decoder)) {}

    void open(quint64 socket, const QUrl& url);
    void closeGoingAway();

signals:
    void decoded(quint64 socket, std::shared_ptr<const engine::Snapshot> snapshot);
    void dropped(quint64 socket);
    void failed(quint64 socket);

private:
    void handleMessage(quint64 socket, const QByteArray& bytes);
    void fail(quint64 socket);

    SnapshotDecoder decoder_;
    QPointer<QWebSocket> socket_;
    quint64 id_ = 0;
    bool failedReported_ = false;
};

} // namespace engine
