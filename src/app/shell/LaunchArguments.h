#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The songs named on the command line ("velmorin FILE…", and what a launcher
// passes for an opened file): every argument after the program that is not
// an option nor the value of an option that takes one, as an absolute local
// path (relative ones taken from `workingFolder`; a file: URL as its path).
// After "--" every argument is a song. URLs of other schemes are left out.
QStringList songArguments(const QStringList& arguments, const QString& workingFolder);

} // namespace app
