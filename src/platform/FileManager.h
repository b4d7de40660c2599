#pragma once

#include <QString>

namespace platform {

// What the user calls the program that shows files and folders, as it reads
// after "in": "Finder" on macOS, "the file manager" elsewhere.
QString fileManagerName();

} // namespace platform
