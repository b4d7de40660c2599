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

} // namespace

EngineScript locateEngineScript(const ScriptLookup& lookup) {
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

    if (lookup.runFromBuildTree && !lookup.applicationFolder.isEmpty()) {
        const QString checkout = QDir::cleanPath(
            QDir(lookup.applicationFolder).filePath(QStringLiteral("../../run.sh")));
        if (itemExists(checkout)) {
            return {checkout, true};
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
    return {QStringLiteral("run.sh"), false};
}

bool isBuildTreeFolder(const QString& applicationFolder) {
    return !applicationFolder.isEmpty() &&
           QFileInfo::exists(QDir(applicationFolder).filePath(QStringLiteral("../CMakeCache.txt")));
}

ScriptLookup defaultScriptLookup() {
    ScriptLookup lookup;
    lookup.runShVariable = qEnvironmentVariable("VELMORIN_RUN_SH");
    lookup.resourcesFolder = platform::resourcesFolder();
    if (QCoreApplication::instance() != nullptr) {
        lookup.applicationFolder = QCoreApplication::applicationDirPath();
    }
    lookup.runFromBuildTree = isBuildTreeFolder(lookup.applicationFolder);
    lookup.appSupportFolder = platform::appSupportFolder();
    lookup.homeFolder = QDir::homePath();
    return lookup;
}

} // namespace engine
