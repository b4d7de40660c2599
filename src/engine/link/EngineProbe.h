#pragma once

#include "engine/link/ListenerOwner.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <functional>

// Is an engine answering on a loopback port?
namespace engine {

// Whether a request did not complete as an HTTP answer. Qt reports error
// statuses (400, 404, 418, 500 …) through QNetworkReply::error like failed
// transports, with codes that vary by status: a status above 0 with such a
// code is an answer, with its body. A request cut short (its time-out, a
// connection closed before the body ended) is no answer, whatever had arrived.
bool isTransportFailure(QNetworkReply::NetworkError error, int httpStatus);

// The decision on one answer: the transport worked, the HTTP status is above 0
// and the first 4096 bytes of the body (UTF-8, bad sequences replaced) hold
// "Velmorin".
bool isEngineAnswer(bool transportFailed, int httpStatus, const QByteArray& bodyStart);

// GET http://127.0.0.1:<port> on a fresh network manager, no proxy, no cache,
// with a hard time-out. `done` runs once, on context's thread, with the answer;
// a server that answers but whose listening socket belongs to another user (as
// `owner` tells) does not count. Nothing runs when context is destroyed first.
using ListenerOwnerCheck = std::function<ListenerCheck(int port)>;
void probeEngine(int port, int timeoutMs, QObject* context, std::function<void(bool)> done,
                 ListenerOwnerCheck owner = &checkLocalListener);

} // namespace engine
