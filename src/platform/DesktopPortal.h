#pragma once

#include <QString>

// The desktop's portal (xdg-desktop-portal), which gives the desktop's own
// open and save dialogs where one runs.
namespace platform {

inline constexpr auto desktopPortalService = "org.freedesktop.portal.Desktop";
// The platform theme that asks the portal for Qt's file dialogs.
inline constexpr auto desktopPortalTheme = "xdgdesktopportal";

// Whether the portal answers on the session bus: its name is owned, or the
// bus can start it. False without a session bus.
bool desktopPortalAvailable();

// Whether a file dialog should be the platform's own: not when the platform
// theme in force (`platformTheme`, QT_QPA_PLATFORMTHEME) is the portal's and
// no portal answers (`portalAvailable`), where that dialog would never show;
// Qt's own widget dialog stands in then. Any other theme decides for itself.
bool useNativeFileDialog(const QString& platformTheme, bool portalAvailable);

} // namespace platform
