#pragma once

namespace app {

// Names the application for the desktop by its id (platform::applicationId,
// also its icon's name and its name on the session bus): the launcher entry it belongs to
// (the window manager groups its windows under that entry) and the windows'
// icon, from the icon theme when the icon is installed, else the SVG built in.
void applyDesktopIdentity();

} // namespace app
