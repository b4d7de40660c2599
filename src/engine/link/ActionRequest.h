#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>

// The one request format of every engine action.
namespace engine {

inline constexpr int actionTimeoutMs = 60 * 1000;
inline constexpr int exportTimeoutMs = 600 * 1000;
// The longest answer body taken from the engine; a longer one is cut off as
// it arrives and reported as a failed request (status 0).
inline constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;

// POST http://127.0.0.1:<port>/act/<name>, "Content-Type: application/json",
// with the given time-out.
QNetworkRequest actionRequest(int port, const QString& name, int timeoutMs);

// {"value": V}, written compactly; an undefined value is written as null.
QByteArray actionBody(const QJsonValue& value);

// What a request that its own time-out ended reports: "The sound engine did
// not answer within 10 minutes." (whole minutes, else seconds).
QString noAnswerWithinMessage(int timeoutMs);

// The reply body as text: "" when there is none or it is not UTF-8.
QString replyText(const QByteArray& body);

} // namespace engine
