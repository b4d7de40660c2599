/*
 * Asks the session bus about the portal and, separately, decides from that answer and the theme
 * name which file dialog to use. The decision makes no bus call itself.
 */
#include "platform/DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace platform {

bool desktopPortalAvailable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    const QString name = QString::fromLatin1(desktopPortalService);
    QDBusConnectionInterface* interface = bus.interface();
    // A failed reply reads as false here, so the check goes on to the startable names.
    if (interface->isServiceRegistered(name).value()) {
        return true;
    }
    const QDBusReply<QStringList> startable = interface->activatableServiceNames();
    return startable.isValid() && startable.value().contains(name);
}

bool useNativeFileDialog(const QString& platformTheme, bool portalAvailable) {
    if (platformTheme.trimmed() == QLatin1String(desktopPortalTheme)) {
        return portalAvailable;
    }
    return true;
}

} // namespace platform
