/*
 * Chooses how an exported path is shown and carries out the desktop side. revealStep only decides;
 * SystemDesktop acts, asking the file manager over D-Bus and falling back to xdg-open on a folder.
 * The D-Bus call is asynchronous, so openFolder and showFile can return before its outcome is
 * known.
 */
#include "engine/link/Reveal.h"

#include "engine/wire/BlockReading.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace engine {

// An existing folder is opened directly even if the engine could reveal it, while for a file the
// engine comes first. A folder request without a path follows the file rules: AskEngine if
// possible, otherwise Nothing.
RevealStep revealStep(const std::optional<QString>& path, bool folder, bool engineCanReveal,
                      bool folderExists) {
    if (folder && path) {
        if (folderExists) {
            return RevealStep::OpenFolder;
        }
        return engineCanReveal ? RevealStep::AskEngine : RevealStep::FolderNotFound;
    }
    if (engineCanReveal) {
        return RevealStep::AskEngine;
    }
    return path ? RevealStep::ShowFile : RevealStep::Nothing;
}

namespace {

void openWithXdg(const QString& folder) {
    // Only ever a folder, and as an absolute path so it cannot read as an option.
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {absolute});
    }
}

// Asks the file manager without waiting for it; when it cannot be reached or
// refuses, the folder is opened instead.
void callFileManager(const QString& method, const QString& path, const QString& fallbackFolder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithXdg(fallbackFolder);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    // The file manager methods take a list of URIs and a startup id, so the single path is wrapped
    // in a list.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent and deletes itself when finished. The 5000 ms timeout ends as an
    // error, so a silent file manager also leads to the fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, fallbackFolder] {
                         if (watcher->isError()) {
                             openWithXdg(fallbackFolder);
                         }
                         watcher->deleteLater();
                     });
}

} // namespace

void SystemDesktop::openFolder(const QString& folder) {
    callFileManager(QStringLiteral("ShowFolders"), folder, folder);
}

void SystemDesktop::showFile(const QString& file) {
    // The path is made absolute first, so a bare file name still yields a real parent folder.
    callFileManager(QStringLiteral("ShowItems"), file,
                    blocks::deletingLastPathComponent(QFileInfo(file).absoluteFilePath()));
}

} // namespace engine
