#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <QUrl>
#include <functional>
#include <memory>

// The one WebSocket on which the engine streams its state.
namespace engine {

struct Snapshot;

// One message into a snapshot, or nothing when it does not decode. Runs on the
// stream's worker thread, so it must touch no shared state.
using SnapshotDecoder = std::function<std::shared_ptr<const Snapshot>(const QByteArray&)>;

// The largest message taken; the socket refuses a larger one as it arrives
// (and closes).
inline constexpr qint64 maxSnapshotMessageBytes = 32 * 1024 * 1024;

class SnapshotMailbox;
class StreamWorker;

// Owns a worker thread on which the socket lives and each message is decoded.
// Decoded snapshots come back to this object's thread in the order they were
// received, and only those of the current socket are handed on. When this
// thread falls behind, only the newest snapshot waits for it: the states in
// between are skipped, never replayed late.
class EngineStream final : public QObject {
    Q_OBJECT

public:
    explicit EngineStream(SnapshotDecoder decoder, QObject* parent = nullptr);
    ~EngineStream() override;
    EngineStream(const EngineStream&) = delete;
    EngineStream& operator=(const EngineStream&) = delete;

    // Opens a socket to url; it becomes the current one, and any earlier socket
    // is dropped (its late messages are never handed on).
    void open(const QUrl& url);
    // A socket exists (opening, open, or not yet reported as failed).
    bool hasSocket() const { return current_ != 0; }
    // Closes the current socket with code 1001 (going away), waiting until the
    // close frame has been handed to the network. For the quit path.
    void closeGoingAway();

signals:
    // A decoded snapshot of the current socket.
    void snapshot(std::shared_ptr<const engine::Snapshot> snapshot);
    // The current socket's opening handshake completed: a WebSocket server
    // took it.
    void opened();
    // A message of the current socket that did not decode (it is dropped).
    void dropped();
    // The current socket failed or closed; it is no longer current.
    void failed();

private:
    void onPosted();
    void onOpened(quint64 socket);
    void onDropped(quint64 socket);
    void onFailed(quint64 socket);

    QThread thread_;
    std::shared_ptr<SnapshotMailbox> mailbox_;
    StreamWorker* worker_;
    quint64 next_ = 1;
    quint64 current_ = 0;
};

} // namespace engine
