#pragma once

namespace app {

// The private URL scheme the help pages are served through.
inline constexpr auto helpScheme = "velmorin-help";
inline constexpr auto helpHost = "local";

// Makes the scheme known to the web engine. Must run before the application
// object exists (the web engine reads its scheme list once, at start).
void registerHelpScheme();

} // namespace app
