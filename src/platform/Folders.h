#pragma once

#include <QString>

// Where Velmorin keeps its files on this platform. Each folder is worked out
// once, on first use, from the environment of the process (tests point HOME
// and the XDG variables at a temporary folder before the first call).
namespace platform {

// ~/.local/share/Velmorin: the engine's port file, engine.path, engine-error.txt
// and the engine's own logs/server.log live here.
QString appSupportFolder();

// $XDG_STATE_HOME/Velmorin/logs: our diagnostic log files.
QString logsFolder();

// ~/Music/Velmorin: the default folder for exports and songs.
QString musicFolder();

// The shipped resources (Fonts, Art, Help, engine/run.sh): <prefix>/share/velmorin
// beside the executable's bin folder; for a run from elsewhere, "Resources"
// under the current directory.
QString resourcesFolder();

// A resource file by its path under the resources folder, falling back to
// "Resources/<relative>" under the current directory; empty when neither exists.
QString resourcePath(const QString& relative);

// Writes a path for the player: the home folder shown as "~".
QString displayPath(const QString& path);

} // namespace platform
