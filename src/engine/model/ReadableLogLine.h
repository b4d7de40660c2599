#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace engine {

// One engine log line rewritten for the player (clock times, tempo echoes
// and developer-only lines go, engine jargon becomes plain words), or
// nothing when the line is not for the player.
std::optional<QString> readableLogLine(const QString& line);

// The newest line of a log (oldest first) that survives readableLogLine,
// rewritten; empty text when none does.
QString lastReadableLogLine(const QList<QString>& log);

} // namespace engine
