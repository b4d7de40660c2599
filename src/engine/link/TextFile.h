#pragma once

#include <QString>
#include <optional>

namespace engine {

// The whole file as UTF-8 text; nothing when it cannot be read or is not valid UTF-8.
// Files larger than maxBytes are not read.
std::optional<QString> readUtf8File(const QString& path, qint64 maxBytes = 1 << 20);

// At most the first maxBytes of the file as UTF-8 text; a character cut at that
// limit is left out. Nothing when the file cannot be read or is not valid UTF-8.
std::optional<QString> readUtf8Prefix(const QString& path, qint64 maxBytes);

} // namespace engine
