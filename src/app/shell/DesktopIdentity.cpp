/*
 * Sets the application-wide desktop file name and icon from one id, so windows need not set their
 * own.
 */
#include "app/shell/DesktopIdentity.h"

#include "platform/SingleInstance.h"

#include <QGuiApplication>
#include <QIcon>

namespace app {

void applyDesktopIdentity() {
    const QString id = QLatin1String(platform::applicationId);
    QGuiApplication::setDesktopFileName(id);
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(id, QIcon(QStringLiteral(":/velmorin/icons/com.quillfen.Velmorin.svg"))));
}

} // namespace app
