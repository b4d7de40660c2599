#include "engine/link/EngineScript.h"

#include "engine/link/TextFile.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace engine {

namespace {

bool itemExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString expandHome(const QString& path, const QString& home) {
    if (path == QStringLiteral("~")) {
        return home;
    }
    if (path.startsWith(QStringLiteral("~/"))) {
        return QDir(home).filePath(path.mid(2));
    }
    return path;
}

// The engine folder of the tree the executable lives in (build or install):
// <tree>/share/velmorin/engine/run.sh, with the executable in <tree>/bin.
QString ownEngineScript(const QString& applicationFolder) {
    return QDir::cleanPath(
        QDir(applicationFolder)
            .absoluteFilePath(QStringLiteral("../share/velmorin/engine/run.sh")));
}

QString ownShareFolder(const QString& applicationFolder) {
    if (applicationFolder.isEmpty()) {
        return {};
    }
    const QDir share(QDir(applicationFolder).absoluteFilePath(QStringLiteral("../share/velmorin")));
    return share.exists() ? share.canonicalPath() : QString();
}

EngineScript findEngineScript(const ScriptLookup& lookup) {
    if (itemExists(lookup.runShVariable)) {
        return {lookup.runShVariable, true};
    }

    const bool haveResources =
        !lookup.resourcesFolder.isEmpty() && QFileInfo(lookup.resourcesFolder).isDir();
    const QDir resources(lookup.resourcesFolder);
    if (haveResources && itemExists(resources.filePath(QStringLiteral("engine/run.sh"))) &&
        itemExists(resources.filePath(QStringLiteral("engine/python/bin/python3")))) {
        return {resources.filePath(QStringLiteral("engine/run.sh")), false};
    }

    // A run from the build tree takes the engine built into that tree, and never
    // looks above it: the folders around a build are not ours.
    if (lookup.runFromBuildTree && !lookup.applicationFolder.isEmpty()) {
        const QString built = ownEngineScript(lookup.applicationFolder);
        if (itemExists(built)) {
            return {built, true};
        }
    }

    if (!lookup.appSupportFolder.isEmpty()) {
        const auto locator =
            readUtf8File(QDir(lookup.appSupportFolder).filePath(QStringLiteral("engine.path")));
        const QString folder = locator ? locator->trimmed() : QString();
        if (!folder.isEmpty()) {
            const QString script =
                QDir(expandHome(folder, lookup.homeFolder)).filePath(QStringLiteral("run.sh"));
            if (itemExists(script)) {
                return {script, true};
            }
        }
    }

    if (haveResources) {
        return {resources.filePath(QStringLiteral("engine/run.sh")), false};
    }
    // Never a bare "run.sh": that would be whatever the working folder holds.
    return {ownEngineScript(lookup.applicationFolder.isEmpty() ? QStringLiteral(".")
                                                               : lookup.applicationFolder),
            false};
}

} // namespace

// A relative path is checked from the working folder, and the launch runs
// from the script's own folder: it is handed on made absolute, from where it
// was checked.
EngineScript locateEngineScript(const ScriptLookup& lookup) {
    EngineScript found = findEngineScript(lookup);
    found.path = QFileInfo(found.path).absoluteFilePath();
    return found;
}

bool isBuildTreeFolder(const QString& applicationFolder) {
    return !applicationFolder.isEmpty() &&
           QFileInfo::exists(QDir(applicationFolder).filePath(QStringLiteral("../CMakeCache.txt")));
}

ScriptLookup defaultScriptLookup() {
    ScriptLookup lookup;
    lookup.runShVariable = qEnvironmentVariable("VELMORIN_RUN_SH");
    if (QCoreApplication::instance() != nullptr) {
        lookup.applicationFolder = QCoreApplication::applicationDirPath();
    }
    // Only the application's own resources hold its engine, never a folder
    // found through the working folder.
    lookup.resourcesFolder = ownShareFolder(lookup.applicationFolder);
    lookup.runFromBuildTree = isBuildTreeFolder(lookup.applicationFolder);
    lookup.appSupportFolder = platform::appSupportFolder();
    lookup.homeFolder = QDir::homePath();
    return lookup;
}

} // namespace engine
