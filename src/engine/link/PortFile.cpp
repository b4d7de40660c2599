/*
 * Finds and reads the engine's port file, giving an empty result whenever a step fails.
 */
#include "engine/link/PortFile.h"

#include "engine/link/EnginePort.h"
#include "engine/link/TextFile.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace engine {

QString portFilePath() {
    return QDir(platform::appSupportFolder()).filePath(QStringLiteral("port"));
}

std::optional<int> readPortFile(const QString& path, const std::optional<QDateTime>& notOlderThan) {
    const auto text = readUtf8File(path);
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const auto value = parseDecimalInteger(trimmed);
    if (!value || *value < 1024 || *value > 65535) {
        return std::nullopt;
    }
    if (notOlderThan) {
        const QDateTime modified = QFileInfo(path).lastModified();
        // An unknown modification time is let through. With a limit of 12:00:10.000, a file
        // stamped 12:00:09.000 is accepted and one stamped 12:00:08.999 is not.
        if (modified.isValid() && modified < notOlderThan->addMSecs(-1000)) {
            return std::nullopt;
        }
    }
    return static_cast<int>(*value);
}

} // namespace engine
