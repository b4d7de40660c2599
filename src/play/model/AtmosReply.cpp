/*
 * Sorts an engine reply into a verdict, and words the notice for a change the engine took.
 * atmosReplyVerdict tests status and body in a fixed order and the first match wins; an Announce
 * verdict carries the reply object in the form atmosAnnouncement reads. Nothing is remembered
 * between calls, so the caller supplies the attempt count and whether a texture is playing.
 */
#include "play/model/AtmosReply.h"

#include "engine/wire/DecimalText.h"
#include "engine/wire/ReplyBody.h"

#include <QJsonValue>
#include <QStringList>

namespace play {

namespace {
constexpr double offSeconds = 3;
constexpr double changeSeconds = 3.5;
} // namespace

std::optional<QString> textureCaption(std::optional<double> fit, const QString& kind) {
    // With no fit and an empty kind the result is nullopt, not an empty string, so
    // atmosAnnouncement adds no blank part between its separators.
    if (!fit || kind == QLatin1String("noise")) {
        return kind.isEmpty() ? std::nullopt : std::optional<QString>(kind);
    }
    QString caption = QStringLiteral("fit ") + engine::wire::twoDecimals(*fit);
    if (!kind.isEmpty()) {
        caption += QStringLiteral(" · ") + kind;
    }
    return caption;
}

AtmosReplyVerdict atmosReplyVerdict(int status, const QString& body, bool retrying, int attempt) {
    using Kind = AtmosReplyVerdict::Kind;
    const std::optional<QJsonObject> reply = engine::replyObject(body);
    QString error;
    if (reply) {
        // A string under "error" wins even when it is empty; "reason" is read only when "error" is
        // absent or not a string.
        const QJsonValue errorValue = reply->value(QStringLiteral("error"));
        const QJsonValue reason = reply->value(QStringLiteral("reason"));
        error = errorValue.isString() ? errorValue.toString()
                : reason.isString()   ? reason.toString()
                                      : QString();
    }
    if (engine::engineTooOld(status, error)) {
        return {Kind::TooOld, {}, {}};
    }
    // Has to come before the status < 400 test below, which 0 would pass, so a request without an
    // answer would be announced as done.
    if (status == 0) {
        return {Kind::NoAnswer, QString::fromUtf8(engine::noAnswerDetail), {}};
    }
    const QString httpStatus = QStringLiteral("HTTP ") + QString::number(status);
    // Attempts 0 to 15 may end in Retry; from 16 on the same reply becomes AskBranch or Refused.
    const bool mayRetry = retrying && attempt <= maxAtmosRetryAttempt;
    if (reply && !reply->isEmpty()) {
        const QJsonValue ok = reply->value(QStringLiteral("ok"));
        // The body decides here whatever the status, so a 200 with "ok": false is still a refusal.
        // A missing "ok", or one that is not a boolean, falls through to the status.
        if (ok.isBool() && !ok.toBool()) {
            const QJsonValue needs = reply->value(QStringLiteral("needs"));
            if (needs.isString() && needs.toString() == QLatin1String("branch")) {
                return {mayRetry ? Kind::Retry : Kind::AskBranch, {}, {}};
            }
            // These matches are case-sensitive and count only after a confirmed branch; on an
            // ordinary send the same text is shown as a refusal.
            if (mayRetry && (error.contains(QLatin1String("seek")) ||
                             error.contains(QLatin1String("landing")) ||
                             error.contains(QLatin1String("review")))) {
                return {Kind::Retry, {}, {}};
            }
            return {Kind::Refused, error.isEmpty() ? httpStatus : error, {}};
        }
    }
    if (status < 400) {
        // Without a reply object a status below 400 still counts as taken, and the verdict carries
        // an empty object.
        if (!reply) {
            return {Kind::Announce, {}, {}};
        }
        const QJsonValue unchanged = reply->value(QStringLiteral("unchanged"));
        if (!reply->isEmpty() && unchanged.isBool() && unchanged.toBool()) {
            return {Kind::Unchanged, {}, {}};
        }
        return {Kind::Announce, {}, *reply};
    }
    return {Kind::HttpError, httpStatus, {}};
}

std::optional<AtmosNotice> atmosAnnouncement(const QString& op, const QJsonObject& reply,
                                             bool texturePlaying, qint64 songBars) {
    const std::optional<qint64> atBar = engine::replyBar(reply, QStringLiteral("at_bar"), songBars);
    // The reply counts bars from 0 and the player from 1: at_bar 8 reads "bar 9".
    const QString barText =
        atBar ? QStringLiteral("bar ") + QString::number(*atBar + 1) : QString();
    if (op == QLatin1String("off")) {
        QString detail = QStringLiteral("fades out over 2 bars");
        if (atBar) {
            detail += QStringLiteral(" from ") + barText;
        }
        return AtmosNotice{QStringLiteral("ATMOS off"), detail, offSeconds};
    }
    const QString name = engine::replyText(reply, QStringLiteral("name"));
    // Only "off" can be announced without a name; other ops stay silent.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const QString pack = engine::replyText(reply, QStringLiteral("pack"));
    const QJsonValue fitValue = reply.value(QStringLiteral("fit"));
    const std::optional<double> fit =
        fitValue.isDouble() ? std::optional<double>(fitValue.toDouble()) : std::nullopt;
    const QString kind = engine::replyText(reply, QStringLiteral("kind"));

    const bool next = op == QLatin1String("next");
    // Absent parts leave no stray separator. With no pack, fit 0.82, kind "pitched" and at_bar 8,
    // a "next" over a playing texture reads "fit 0.82 · pitched · lands on bar 9"; otherwise the
    // last part is "from bar 9".
    QStringList parts;
    if (!pack.isEmpty()) {
        parts << pack;
    }
    if (const auto caption = textureCaption(fit, kind)) {
        parts << *caption;
    }
    if (atBar) {
        parts << ((texturePlaying && next) ? QStringLiteral("lands on ")
                                           : QStringLiteral("from ")) +
                     barText;
    }
    const QString title =
        (next && texturePlaying ? QStringLiteral("ATMOS next · ") : QStringLiteral("ATMOS · ")) +
        name;
    return AtmosNotice{title, parts.join(QStringLiteral(" · ")), changeSeconds};
}

} // namespace play
