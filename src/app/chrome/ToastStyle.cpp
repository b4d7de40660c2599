/*
 * Maps a toast's kind to its icon, colour and Reveal offer, and supplies the row height and the
 * Reveal tooltip.
 */
#include "app/chrome/ToastStyle.h"

#include "platform/FileManager.h"
#include "ui/Colors.h"

namespace app {

ToastStyle toastStyle(engine::Toast::Kind kind) {
    switch (kind) {
    case engine::Toast::Kind::Exported:
        return {QStringLiteral("checkmark.circle.fill"), ui::color24(ui::rgb::teal), true};
    case engine::Toast::Kind::Failed:
        return {QStringLiteral("exclamationmark.triangle.fill"), ui::color24(ui::rgb::red), false};
    // Notice leaves the switch for the shared return below, which also gives a value outside the
    // enumerators the amber info look.
    case engine::Toast::Kind::Notice:
        break;
    }
    return {QStringLiteral("info.circle.fill"), ui::color24(ui::rgb::amber), false};
}

double toastRowHeight(const QString& detail) {
    return detail.isEmpty() ? 44.0 : 54.0;
}

QString revealTooltip(bool folder) {
    return (folder ? QStringLiteral("Open the folder in ") : QStringLiteral("Show the file in ")) +
           platform::fileManagerName();
}

} // namespace app
