/*
 * Turns the raw answer to an export into optional fields, then decides which export state follows
 * from them. A field that is missing or of the wrong kind stays unset, so the second step works
 * only with what the reply really carried. When a reply has both a path and a message, the path
 * wins and the export counts as done.
 */
#include "engine/link/ExportReply.h"

#include "engine/link/ActionRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace engine {

ExportReply parseExportReply(const ActionReply& reply) {
    ExportReply result;
    const QString bodyText = replyText(reply.body);
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    // A body that is not a JSON object becomes an empty object, so the lookups below find nothing
    // and only the message can be set.
    const QJsonObject object = document.isObject() ? document.object() : QJsonObject();

    if (const QJsonValue path = object.value(QStringLiteral("path")); path.isString()) {
        result.path = path.toString();
    }
    if (const QJsonValue seconds = object.value(QStringLiteral("seconds")); seconds.isDouble()) {
        result.seconds = seconds.toDouble();
    }
    if (const QJsonValue stems = object.value(QStringLiteral("stems")); stems.isArray()) {
        QStringList names;
        // One entry that is not text discards the whole list: ["drums", 3] leaves stems unset,
        // while an empty array gives an empty list.
        bool allText = true;
        for (const QJsonValue& stem : stems.toArray()) {
            allText = allText && stem.isString();
            names.append(stem.toString());
        }
        if (allText) {
            result.stems = names;
        }
    }
    if (const QJsonValue folder = object.value(QStringLiteral("folder")); folder.isString()) {
        result.folder = folder.toString();
    }

    const QJsonValue error = object.value(QStringLiteral("error"));
    if (reply.transportFailed) {
        result.message = reply.transportError;
    } else if (error.isString()) {
        result.message = error.toString();
    } else if (reply.status >= 400) {
        // The body goes in last, so a "%1" inside it is left as it stands.
        result.message = QStringLiteral("HTTP %1: %2").arg(reply.status).arg(bodyText.left(160));
    }
    return result;
}

std::optional<ExportUI>
exportAfterReply(const ExportUI& current, const ExportReply& reply,
                 const std::function<std::optional<double>(const QString&)>& fileSeconds) {
    if (reply.path) {
        // The same path means the result is already shown, except while rendering: a new export to
        // the same file must still move on to Done.
        if (current.state != ExportUI::State::Rendering && current.path == reply.path) {
            return std::nullopt;
        }
        ExportUI next;
        next.state = ExportUI::State::Done;
        next.path = reply.path;
        // fileSeconds is called only when the reply has no length. Stems and folder fall back to
        // those of the current state.
        next.seconds = reply.seconds ? reply.seconds : fileSeconds(*reply.path);
        next.stems = reply.stems ? reply.stems : current.stems;
        next.folder = reply.folder ? reply.folder : current.folder;
        return next;
    }
    if (reply.message) {
        // A failure already shown keeps its own error text.
        if (current.state == ExportUI::State::Failed) {
            return std::nullopt;
        }
        ExportUI next;
        next.state = ExportUI::State::Failed;
        next.error = reply.message;
        return next;
    }
    return std::nullopt;
}

} // namespace engine
