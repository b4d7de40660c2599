#pragma once

// The engine's end of the snapshot stream: a WebSocket server on a free
// loopback port that sends the messages a test gives it on its newest
// connection. Put it on a thread of its own to keep it sending while the test
// holds up the main thread.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <atomic>

class QWebSocket;
class QWebSocketServer;

namespace kit {

class FakeStream final : public QObject {
    Q_OBJECT

public:
    // Starts listening; the port, or 0 when none could be had.
    quint16 listen();
    // Sends each message on the newest connection.
    void send(const QList<QByteArray>& messages);

    std::atomic<int> connections{0};

private:
    QWebSocketServer* server_ = nullptr;
    QWebSocket* latest_ = nullptr;
};

} // namespace kit
