#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace app {

// The platform theme that gives the desktop's own file dialogs: Qt's XDG
// portal theme, which asks the desktop's portal for the dialog and, where no
// portal answers, keeps the desktop's usual theme and dialogs. Chosen on a
// desktop session (XDG_CURRENT_DESKTOP set) when the user has not chosen a
// theme (QT_QPA_PLATFORMTHEME) and the theme's plugin is installed
// (`pluginInstalled`); empty otherwise, and Qt's own dialog is used.
QString desktopDialogsTheme(const QProcessEnvironment& environment, bool pluginInstalled);

// Sets QT_QPA_PLATFORMTHEME to that theme; before the application object.
void preferDesktopDialogs();

} // namespace app
