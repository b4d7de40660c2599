/*
 * Works out the program's folders and finds resources in them. Each folder is kept in a
 * function-local static, so its first call fixes the answer for the whole process and later
 * changes to the environment go unnoticed.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString computeAppSupportFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Velmorin"));
}

QString computeLogsFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG specification says relative paths must be ignored, so these fall back as an unset
    // variable does.
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    }
    return QDir(state).filePath(QStringLiteral("Velmorin/logs"));
}

QString computeMusicFolder() {
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty()) {
        music = QDir::home().filePath(QStringLiteral("Music"));
    }
    return QDir(music).filePath(QStringLiteral("Velmorin"));
}

QString computeResourcesFolder() {
    // applicationDirPath needs an application object. A first call made before one exists settles
    // on the current directory's "Resources" for good.
    if (QCoreApplication::instance() != nullptr) {
        const QDir share(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/velmorin"));
        if (share.exists()) {
            // Resolves the ".." and any symbolic links.
            return share.canonicalPath();
        }
    }
    return QDir::current().filePath(QStringLiteral("Resources"));
}

} // namespace

QString appSupportFolder() {
    static const QString folder = computeAppSupportFolder();
    return folder;
}

QString logsFolder() {
    static const QString folder = computeLogsFolder();
    return folder;
}

QString musicFolder() {
    static const QString folder = computeMusicFolder();
    return folder;
}

QString resourcesFolder() {
    static const QString folder = computeResourcesFolder();
    return folder;
}

QString resourcePath(const QString& relative) {
    const QString inResources = QDir(resourcesFolder()).filePath(relative);
    if (QFileInfo::exists(inResources)) {
        return inResources;
    }
    // The current directory is read anew at each call, so this can differ from the kept resources
    // folder.
    const QString inCwd = QDir::current().filePath(QStringLiteral("Resources/") + relative);
    if (QFileInfo::exists(inCwd)) {
        return inCwd;
    }
    return {};
}

QString displayPath(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home) {
        return QStringLiteral("~");
    }
    // The slash keeps a sibling such as /home/me2 from being shortened when home is /home/me.
    if (path.startsWith(home + QLatin1Char('/'))) {
        return QStringLiteral("~") + path.mid(home.size());
    }
    return path;
}

} // namespace platform
