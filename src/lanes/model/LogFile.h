#pragma once

#include <QString>

namespace lanes {

// Appends one line (a line feed is added) to a log file, creating the file
// and its folders when they are missing. A file that cannot be opened for
// appending is left exactly as it is; errors are otherwise ignored.
void appendLogLine(const QString& path, const QString& line);

// The current time as the logs write it: ISO 8601 in UTC, whole seconds,
// with a trailing "Z".
QString logTimeNow();

} // namespace lanes
