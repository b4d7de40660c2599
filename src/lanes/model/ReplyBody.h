#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Reading the JSON answers of engine actions.
namespace lanes {

// The body as a JSON object; nothing when it is not one.
std::optional<QJsonObject> replyObject(const QString& body);

// "ok" holds the Boolean false (a missing or non-Boolean "ok" is no refusal).
bool refused(const QJsonObject& reply);
// "ok" holds the Boolean true.
bool accepted(const QJsonObject& reply);

// The "error" text, when it is one.
std::optional<QString> errorText(const QJsonObject& reply);

// A number as the engine sent it, when it is one.
std::optional<double> numberAt(const QJsonObject& reply, const QString& key);

} // namespace lanes
