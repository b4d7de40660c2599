/*
 * Sorts an engine answer into success or failure from its status and JSON body, and words the
 * notes for a silent engine or an oversized answer.
 */
#include "library/model/LibraryReply.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace library {

QString engineDidNotAnswer(int status) {
    return QStringLiteral("the sound engine did not answer (%1)").arg(status);
}

QString answerTooLarge(qsizetype bytes) {
    // Rounds up, so 1 byte shows as 1 MB and 1048577 bytes as 2 MB.
    const qsizetype megabytes = (bytes + 1024 * 1024 - 1) / (1024 * 1024);
    return QStringLiteral("the sound engine's answer was too large (%1 MB)").arg(megabytes);
}

LibraryReply readLibraryReply(int status, const QByteArray& body) {
    LibraryReply reply;
    reply.body = body;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        reply.answer = document.object();
    }
    const QJsonValue ok = reply.answer.value(QStringLiteral("ok"));
    // A missing "ok", or one that is not a Boolean, does not refuse: status 200 with an unreadable
    // body passes with an empty answer.
    const bool refused = ok.isBool() && !ok.toBool();
    const bool noAnswer = status <= 0 || status >= 400;
    if (refused || noAnswer) {
        const QJsonValue text = reply.answer.value(QStringLiteral("error"));
        if (text.isString() && !text.toString().trimmed().isEmpty()) {
            reply.failure = text.toString();
        } else {
            reply.failure = engineDidNotAnswer(status);
        }
    }
    return reply;
}

} // namespace library
