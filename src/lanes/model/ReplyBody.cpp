/*
 * Reads engine replies strictly by JSON type: a value of the wrong type counts as absent and is
 * not converted. replyObject() comes first, and the other functions read the object it gives.
 */
#include "lanes/model/ReplyBody.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace lanes {

std::optional<QJsonObject> replyObject(const QString& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    // Valid JSON that is an array, such as [1], is turned down like broken text.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool refused(const QJsonObject& reply) {
    const QJsonValue ok = reply.value(QStringLiteral("ok"));
    // toBool() gives false for a missing value too, so without the type test {} would read as a
    // refusal.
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

std::optional<double> numberAt(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    // Without this test a missing key would read as 0.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace lanes
