/*
 * Prepares folders closed to other users and writes files whole. privateFolder picks a base, then
 * ensurePrivate creates or checks velmorin and, one by one, the levels below it, so a parent has
 * passed before its child is touched. Callers get a path only if every step succeeded.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The folder at `path` exists (made 0700 when missing), is a folder and not a
// link, belongs to this user and is closed to everyone else.
bool ensurePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR; EEXIST from mkdir does
    // not tell what is there.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    // 0755 & 0077 is 0055, so that folder is set to 0700; 0700 gives 0 and is left alone.
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        return false;
    }
    return true;
}

QString baseFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

} // namespace

std::optional<QString> privateFolder() {
    const QString base = baseFolder();
    if (base.isEmpty() || !QDir().mkpath(base)) {
        return std::nullopt;
    }
    const QString folder = QDir(base).filePath(QStringLiteral("velmorin"));
    if (!ensurePrivate(folder)) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> privateFolder(const QString& relative) {
    std::optional<QString> folder = privateFolder();
    // "a//b/" gives a and b, and an empty `relative` gives velmorin itself; levels already made
    // stay when a later one fails.
    for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (!folder || name == u"." || name == u"..") {
            return std::nullopt;
        }
        folder = QDir(*folder).filePath(name);
        if (!ensurePrivate(*folder)) {
            return std::nullopt;
        }
    }
    return folder;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Until commit() renames the temporary file, the old content stays in place.
    return file.commit();
}

} // namespace platform
