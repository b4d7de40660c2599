/*
 * Builds the texts shown when the engine fails to start, stops answering or finds its port taken.
 * engineStartupMessage checks the error file's age, reads its beginning and hands the text to
 * startupMessageForText, which swaps known errors for fixed messages and passes other text on. The
 * remaining functions return fixed sentences, some filled in with a port, a setting or a folder.
 */
#include "engine/link/StartupMessage.h"

#include "engine/link/TextFile.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace engine {

QString engineErrorFilePath() {
    return QDir(platform::appSupportFolder()).filePath(QStringLiteral("engine-error.txt"));
}

std::optional<QString> startupMessageForText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (trimmed.startsWith(QStringLiteral("engine runtime not found"))) {
        return missingEngineMessage();
    }
    // The first phrase must open the text, while the second may stand anywhere in it, for example
    // after a port number.
    if (trimmed.startsWith(QStringLiteral("no free port")) ||
        trimmed.contains(QStringLiteral("is in use by another program"))) {
        return noFreePortMessage();
    }
    if (trimmed.size() <= startupMessageShownLimit) {
        return trimmed;
    }
    qsizetype cut = startupMessageShownLimit;
    // QString counts UTF-16 units. If unit 300 is the first half of a surrogate pair, the cut
    // moves to 299 so the pair is dropped whole instead of split.
    if (trimmed.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    // Trimmed again so that no space is left before the ellipsis.
    return trimmed.left(cut).trimmed() + QChar(0x2026);
}

std::optional<QString> engineStartupMessage(const QString& path,
                                            const std::optional<QDateTime>& writtenSince) {
    if (writtenSince) {
        const QDateTime modified = QFileInfo(path).lastModified();
        // File times can be coarser than the clock; allow the same second.
        if (!modified.isValid() || modified < writtenSince->addMSecs(-1000)) {
            return std::nullopt;
        }
    }
    // A prefix read still gives a message for a file over the limit, where readUtf8File would
    // refuse one larger than its maximum.
    const auto text = readUtf8Prefix(path, engineErrorFileReadLimit);
    if (!text) {
        return std::nullopt;
    }
    return startupMessageForText(*text);
}

QString missingEngineMessage() {
    return QStringLiteral(
        "The sound engine is missing from this copy of Velmorin. Please reinstall it.");
}

QString noFreePortMessage() {
    return QStringLiteral("The sound engine could not find a free port on this computer. Quit "
                          "any other copy of Velmorin, then press RELAUNCH.");
}

QString engineLogFolderForDisplay() {
    return platform::displayPath(
        QDir(platform::appSupportFolder()).filePath(QStringLiteral("logs")));
}

// The 40 seconds are written into the sentence, not taken from a constant, so the text does not
// follow a changed wait.
QString notStartedInTimeMessage() {
    return QStringLiteral("The sound engine did not start within 40 seconds. Press RELAUNCH. If "
                          "it happens again, the log is in %1.")
        .arg(engineLogFolderForDisplay());
}

QString stoppedAnsweringMessage() {
    return QStringLiteral("The sound engine stopped answering. RELAUNCH starts it again. If it "
                          "happens again, the log is in %1.")
        .arg(engineLogFolderForDisplay());
}

QString portTakenMessage(int port) {
    // Each arg call fills the lowest-numbered marker left, so the calls must keep this order:
    // port, setting name, settings file.
    return QStringLiteral("Port %1 is taken by another program that is not the Velmorin sound "
                          "engine. Quit that program to free the port, or give Velmorin another "
                          "one: start it with VELMORIN_PORT set to a free port, or set %2 in "
                          "%3. Then press RELAUNCH.")
        .arg(port)
        .arg(QLatin1String(platform::keys::port))
        .arg(platform::displayPath(platform::userDefaults()->fileName()));
}

QString shutDownMessage() {
    return QStringLiteral("The sound engine shut down. RELAUNCH starts it again.");
}

} // namespace engine
