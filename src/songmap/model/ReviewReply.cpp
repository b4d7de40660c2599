/*
 * Sorts engine replies into verdicts that callers act on, with no side effects. The general check
 * separates an engine that is too old from silence and from a refusal, while the check for a press
 * after a branch also recognises refusals that only mean the branch is still landing.
 */
#include "songmap/model/ReviewReply.h"

#include <QJsonValue>

namespace songmap {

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
    // An error status is a refusal even if the body says "ok" is true. Below 400 only a boolean
    // false refuses; a missing "ok" counts as success.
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
    // Attempts 0 to 15 may ask for another try; attempt 16 falls through and shows the error text.
    if (attempt <= maxBranchRetryAttempt && landing) {
        return {Kind::Retry, {}};
    }
    if (!error.isEmpty()) {
        return {Kind::Toast, error};
    }
    return {Kind::Done, {}};
}

} // namespace songmap
