#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The port file the engine writes once it listens: one decimal port number.
namespace engine {

// appSupportFolder()/port.
QString portFilePath();

// The port in the file at path, or nothing when the file is missing, unreadable,
// not UTF-8, empty, not a whole number or outside 1024..65535. With notOlderThan,
// a file modified more than one second before that time is left from an earlier
// engine and reads as nothing.
std::optional<int> readPortFile(const QString& path,
                                const std::optional<QDateTime>& notOlderThan = std::nullopt);

} // namespace engine
