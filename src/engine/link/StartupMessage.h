#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The messages the player sees when the engine cannot start or stops answering.
namespace engine {

// appSupportFolder()/engine-error.txt, written by an engine that cannot start.
QString engineErrorFilePath();

// Only the start of the engine error file is read, and only the start of an
// unknown text is shown, so a runaway file cannot flood the window.
inline constexpr qint64 engineErrorFileReadLimit = 4096;   // bytes
inline constexpr qsizetype startupMessageShownLimit = 300; // characters, before "…"

// The message for the trimmed text of the engine error file, or nothing for an
// empty text. Unknown text is shown as it is, cut at startupMessageShownLimit.
std::optional<QString> startupMessageForText(const QString& text);

// The message from the first engineErrorFileReadLimit bytes of the engine error
// file. With writtenSince, a file last modified
// before that time belongs to an earlier engine and gives nothing.
std::optional<QString> engineStartupMessage(const QString& path,
                                            const std::optional<QDateTime>& writtenSince);

QString missingEngineMessage();
QString noFreePortMessage();
QString notStartedInTimeMessage();
QString stoppedAnsweringMessage();
QString shutDownMessage();
// Something answers on the port like the engine but gives no engine stream.
QString portTakenMessage(int port);

// The engine's log folder as the player should look for it ("~/.local/share/Velmorin/logs").
QString engineLogFolderForDisplay();

} // namespace engine
