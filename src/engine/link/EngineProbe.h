#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <functional>

// Is an engine answering on a loopback port?
namespace engine {

// True for the reply errors that stand for an HTTP answer (404, 405, 500 …)
// rather than a failed transport; Qt reports both through QNetworkReply::error.
bool isHttpStatusError(QNetworkReply::NetworkError error);

// The decision on one answer: the transport worked, the HTTP status is above 0
// and the first 4096 bytes of the body (UTF-8, bad sequences replaced) hold
// "Velmorin".
bool isEngineAnswer(bool transportFailed, int httpStatus, const QByteArray& bodyStart);

// GET http://127.0.0.1:<port> on a fresh network manager, no proxy, no cache,
// with a hard time-out. `done` runs once, on context's thread, with the answer;
// a server that answers but whose listening socket belongs to another user does
// not count. Nothing runs when context is destroyed first.
void probeEngine(int port, int timeoutMs, QObject* context, std::function<void(bool)> done);

} // namespace engine
