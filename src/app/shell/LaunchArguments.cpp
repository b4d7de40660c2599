/*
 * Filters a command line down to song paths in one pass, keeping their order. Paths are only
 * worked out as text: no check is made that a file exists, and duplicates are kept.
 */
#include "app/shell/LaunchArguments.h"

#include <QDir>
#include <QUrl>

namespace app {
namespace {

// Options followed by a value of their own ("--renderer software", the
// snapshot self-test's "--fuzz-snapshots 500 --seed 3 --render-every 10").
bool takesValue(const QString& option) {
    // Only the spaced form matches. "--renderer=software" carries its value with it, so the
    // argument after it is not skipped.
    for (const char* withValue : {"--renderer", "--fuzz-snapshots", "--seed", "--render-every"}) {
        if (option == QLatin1String(withValue)) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList songArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList songs;
    bool optionsEnded = false;
    // Starts at 1 because the first element is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(u'-')) {
            if (takesValue(argument)) {
                ++i;
            }
            continue;
        }
        if (argument.isEmpty()) {
            continue;
        }
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            const bool thisComputer =
                url.host().isEmpty() || url.host() == QLatin1String("localhost");
            if (!url.isLocalFile() || !thisComputer || url.path().isEmpty()) {
                continue;
            }
            // Full decoding turns "%20" back into a space, as the file system expects.
            path = url.path(QUrl::FullyDecoded);
        } else if (argument.contains(QLatin1String("://"))) {
            continue; // a URL of another kind
        }
        // An absolute path ignores the working folder; "x/../b" taken from "/m" becomes "/m/b".
        songs << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    }
    return songs;
}

} // namespace app
