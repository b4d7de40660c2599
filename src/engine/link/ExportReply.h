#pragma once

#include "engine/link/EngineActions.h"
#include "engine/model/ExportUI.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The export reply and the one notice per export result.
namespace engine {

struct ExportReply {
    std::optional<QString> path;
    std::optional<double> seconds;
    std::optional<QStringList> stems;
    std::optional<QString> folder;
    std::optional<QString> message;
    bool operator==(const ExportReply&) const = default;
};

// Reads what the engine answered to "export": the reply object's "path",
// "seconds", "stems" and "folder" when of the right kind, and the message: the
// transport error, else the reply's "error" text, else for a status of 400 or
// more "HTTP <status>: " and the first 160 characters of the body.
ExportReply parseExportReply(const ActionReply& reply);

// The export state after a reply; nullopt when the reply changes nothing (no path
// and no message, or a result the snapshot already reported). fileSeconds gives
// the length of the exported file when the reply carries none.
std::optional<ExportUI>
exportAfterReply(const ExportUI& current, const ExportReply& reply,
                 const std::function<std::optional<double>(const QString&)>& fileSeconds);

// Whether a reply leads to an announcement (it carried a path or a message).
inline bool exportReplyAnnounces(const ExportReply& reply) {
    return reply.path.has_value() || reply.message.has_value();
}

} // namespace engine
