#include "app/chrome/ToastStyle.h"

#include "app/theme/Colors.h"
#include "platform/FileManager.h"

namespace app {

ToastStyle toastStyle(engine::Toast::Kind kind) {
    switch (kind) {
    case engine::Toast::Kind::Exported:
        return {QStringLiteral("checkmark.circle.fill"), color24(rgb::teal), true};
    case engine::Toast::Kind::Failed:
        return {QStringLiteral("exclamationmark.triangle.fill"), color24(rgb::red), false};
    case engine::Toast::Kind::Notice:
        break;
    }
    return {QStringLiteral("info.circle.fill"), color24(rgb::amber), false};
}

double toastRowHeight(const QString& detail) {
    return detail.isEmpty() ? 44.0 : 54.0;
}

QString revealTooltip(bool folder) {
    return (folder ? QStringLiteral("Open the folder in ") : QStringLiteral("Show the file in ")) +
           platform::fileManagerName();
}

} // namespace app
