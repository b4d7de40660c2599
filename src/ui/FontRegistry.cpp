/*
 * Finds the application's font files, registers them with Qt and builds a table from file base
 * name to family, style name and weight. registeredFaces drives it: fontFolders lists the
 * candidates, registerFontsFrom takes the first that yields files, and a static keeps the table
 * for the rest of the process. A font that fails is logged and left out, so a lookup must cope
 * with a missing face.
 */
#include "ui/FontRegistry.h"

#include "platform/Folders.h"
#include "ui/TypeSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QtDebug>
#include <algorithm>

namespace ui {

namespace {

QStringList fontFilesIn(const QString& folder) {
    QStringList files;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return files;
    }
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == QLatin1String("ttf") || ext == QLatin1String("otf")) {
            files.append(path);
        }
    }
    // The directory order of the file system is arbitrary; a sorted list keeps
    // every run alike.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

FontRegistration registerFontsFrom(const QStringList& candidateFolders) {
    FontRegistration result;
    QStringList files;
    for (const QString& folder : candidateFolders) {
        files = fontFilesIn(folder);
        if (!files.isEmpty()) {
            result.folder = folder;
            break;
        }
    }
    // The paths are sorted, so when two files share a base name, say in different subfolders, the
    // later path replaces the earlier entry.
    for (const QString& path : files) {
        const QString face = QFileInfo(path).completeBaseName();
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // The database is asked for the family alone; style name and weight come from the file
        // itself, whatever the size given here.
        const QRawFont raw(path, 12.0);
        if (id < 0 || families.isEmpty() || !raw.isValid()) {
            qInfo().noquote()
                << QStringLiteral("Velmorin: font %1 did not register (%2); using the system font")
                       .arg(face, id < 0 ? QStringLiteral("not a usable font file")
                                         : QStringLiteral("?"));
            continue;
        }
        result.faces.insert(face, RegisteredFace{families.first(), raw.styleName(), raw.weight()});
    }
    return result;
}

QStringList fontFolders() {
    QStringList folders;
    const QString resources = platform::resourcesFolder();
    if (!resources.isEmpty()) {
        folders.append(QDir(resources).filePath(QStringLiteral("Fonts")));
    }
    const QString development = QDir::current().filePath(QStringLiteral("Resources/Fonts"));
    if (!folders.contains(development)) {
        folders.append(development);
    }
    return folders;
}

const FaceTable& registeredFaces() {
    // The initialiser runs on the first call, which needs a QGuiApplication because QFontDatabase
    // does; later calls return the same table.
    static const FaceTable faces = [] {
        FaceTable table = registerFontsFrom(fontFolders()).faces;
        qInfo().noquote() << QStringLiteral("Velmorin: type %1, %2 faces registered")
                                 .arg(TypeSet::current().key)
                                 .arg(table.size());
        return table;
    }();
    return faces;
}

} // namespace ui
