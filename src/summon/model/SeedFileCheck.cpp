/*
 * Accepts a file as a seed only if it is a readable local file whose content is recognised as
 * audio, checking the cheap conditions before the content.
 */
#include "summon/model/SeedFileCheck.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>

namespace summon {

bool acceptableSeedFile(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile()) {
        return false;
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile() || !info.isReadable()) {
        return false;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    if (type.name().startsWith(QLatin1String("audio/"))) {
        return true;
    }
    // Some audio formats have a type name outside "audio/" but inherit from one inside it, so the
    // parents count too.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [](const QString& parent) {
        return parent.startsWith(QLatin1String("audio/"));
    });
}

} // namespace summon
