#include "songmap/model/ReviewReply.h"

#include "engine/wire/Lenient.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>

namespace songmap {

std::optional<QJsonObject> replyObject(const QString& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

QString replyText(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<qint64> replyBar(const QJsonObject& reply, const QString& key, qint64 songBars) {
    const QJsonValue value = reply.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const std::optional<qint64> bar = engine::wire::roundedInt(value.toDouble());
    if (!bar) {
        return std::nullopt;
    }
    return std::clamp<qint64>(*bar, 0, std::max<qint64>(songBars, 0));
}

bool engineTooOld(int status, const QString& errorText) {
    return status == 404 || status == 405 || errorText.startsWith(QLatin1String("unknown action"));
}

ReviewReplyVerdict checkReviewReply(int status, const QString& body) {
    using Kind = ReviewReplyVerdict::Kind;
    const std::optional<QJsonObject> reply = replyObject(body);
    const QString error = reply ? replyText(*reply, QStringLiteral("error")) : QString();
    if (engineTooOld(status, error)) {
        return {Kind::TooOld, {}};
    }
    if (status == 0) {
        return {Kind::NoAnswer, QString::fromUtf8(noAnswerDetail)};
    }
    if (status < 400) {
        const QJsonValue ok = reply ? reply->value(QStringLiteral("ok")) : QJsonValue();
        if (!ok.isBool() || ok.toBool()) {
            return {Kind::Done, {}};
        }
    }
    return {Kind::Refused,
            error.isEmpty() ? QStringLiteral("HTTP ") + QString::number(status) : error};
}

PressRetryVerdict pressAfterBranchVerdict(int status, const QString& body, int attempt) {
    using Kind = PressRetryVerdict::Kind;
    if (status == 0) {
        return {Kind::Toast, QString::fromUtf8(noAnswerDetail)};
    }
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply) {
        return {Kind::Done, {}};
    }
    const QJsonValue ok = reply->value(QStringLiteral("ok"));
    if (!ok.isBool() || ok.toBool()) {
        return {Kind::Done, {}};
    }
    const QString error = replyText(*reply, QStringLiteral("error"));
    const bool landing =
        reply->contains(QStringLiteral("needs")) || error.contains(QLatin1String("seek")) ||
        error.contains(QLatin1String("landing")) || error.contains(QLatin1String("review"));
    if (attempt <= maxBranchRetryAttempt && landing) {
        return {Kind::Retry, {}};
    }
    if (!error.isEmpty()) {
        return {Kind::Toast, error};
    }
    return {Kind::Done, {}};
}

} // namespace songmap
