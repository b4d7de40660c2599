/*
 * Reads action replies with Qt's JSON classes, separately from the simdjson decoders. A caller
 * parses the body once with replyObject and passes the object to the other readers, which test a
 * value's type before using it, so a wrong type reads like a missing key.
 */
#include "engine/wire/ReplyBody.h"

#include "engine/wire/Lenient.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>

namespace engine {

std::optional<QJsonObject> replyObject(const QString& body) {
    // Text that fails to parse gives a null document, so it ends in the same empty result as a
    // top-level array.
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Not the opposite of accepted(): for a missing "ok" or the number 1, both return false.
bool refused(const QJsonObject& reply) {
    const QJsonValue ok = reply.value(QStringLiteral("ok"));
    return ok.isBool() && !ok.toBool();
}

bool accepted(const QJsonObject& reply) {
    const QJsonValue ok = reply.value(QStringLiteral("ok"));
    return ok.isBool() && ok.toBool();
}

std::optional<QString> errorText(const QJsonObject& reply) {
    const QJsonValue error = reply.value(QStringLiteral("error"));
    if (!error.isString()) {
        return std::nullopt;
    }
    return error.toString();
}

QString replyText(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<double> numberAt(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<qint64> replyBar(const QJsonObject& reply, const QString& key, qint64 songBars) {
    const QJsonValue value = reply.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const std::optional<qint64> bar = wire::roundedInt(value.toDouble());
    if (!bar) {
        return std::nullopt;
    }
    // std::clamp needs its lower bound not to exceed the upper, hence the inner max. With 32 bars,
    // 40.6 rounds to 41 and becomes 32; with a negative `songBars` the result is 0.
    return std::clamp<qint64>(*bar, 0, std::max<qint64>(songBars, 0));
}

bool engineTooOld(int status, const QString& errorText) {
    // The prefix test is case-sensitive and works with any status. Status 0 alone does not count
    // as too old.
    return status == 404 || status == 405 || errorText.startsWith(QLatin1String("unknown action"));
}

} // namespace engine
