/*
 * Points Qt at the desktop's own file dialogs through an environment variable, with the decision
 * kept in a function that depends only on its arguments.
 */
#include "app/shell/DesktopDialogs.h"

#include <QFileInfo>
#include <QLibraryInfo>

namespace app {

QString desktopDialogsTheme(const QProcessEnvironment& environment, bool pluginInstalled) {
    if (!pluginInstalled || !environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty() ||
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).isEmpty()) {
        return {};
    }
    return QStringLiteral("xdgdesktopportal");
}

void preferDesktopDialogs() {
    const bool installed =
        QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                          QStringLiteral("/platformthemes/libqxdgdesktopportal.so"));
    // An empty result leaves the variable untouched, so a theme the user chose is never
    // overwritten.
    const QString theme = desktopDialogsTheme(QProcessEnvironment::systemEnvironment(), installed);
    if (!theme.isEmpty()) {
        qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
    }
}

} // namespace app
