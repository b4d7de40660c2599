/*
 * Picks the wording at compile time, by platform.
 */
#include "platform/FileManager.h"

namespace platform {

QString fileManagerName() {
#ifdef Q_OS_MACOS
    return QStringLiteral("Finder");
#else
    return QStringLiteral("the file manager");
#endif
}

} // namespace platform
