#pragma once

#include <QString>
#include <optional>

namespace engine {

// The whole file as UTF-8 text; nothing when it cannot be read or is not valid UTF-8.
// Files larger than maxBytes are not read.
std::optional<QString> readUtf8File(const QString& path, qint64 maxBytes = 1 << 20);

} // namespace engine
