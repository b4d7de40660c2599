#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <optional>

// Reading the JSON answers of engine actions: pure functions of the body text
// and, where the rule needs it, the HTTP status (0 when no HTTP answer came).
namespace engine {

// The body as a JSON object; nothing when it is not one.
std::optional<QJsonObject> replyObject(const QString& body);

// "ok" holds the Boolean false (a missing or non-Boolean "ok" is no refusal).
bool refused(const QJsonObject& reply);
// "ok" holds the Boolean true.
bool accepted(const QJsonObject& reply);

// The "error" text, when it is one.
std::optional<QString> errorText(const QJsonObject& reply);

// A text field, empty when absent or not text.
QString replyText(const QJsonObject& reply, const QString& key);

// A number as the engine sent it, when it is one.
std::optional<double> numberAt(const QJsonObject& reply, const QString& key);

// A bar number under `key` read with the lenient integer rule (a real is
// rounded, magnitudes beyond 1e9 and non-numbers read as nothing) and
// brought into 0..songBars.
std::optional<qint64> replyBar(const QJsonObject& reply, const QString& key, qint64 songBars);

// The HTTP status means an engine without the action, or the error says so.
bool engineTooOld(int status, const QString& errorText);

// The notice's detail when an action got no HTTP answer at all.
inline constexpr auto noAnswerDetail = "The sound engine did not answer.";

} // namespace engine
