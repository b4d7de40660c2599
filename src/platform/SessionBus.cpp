/*
 * Turns a connection name into a QDBusConnection, with the shared session bus for an empty name.
 */
#include "platform/SessionBus.h"

namespace platform {

QDBusConnection sessionBusNamed(const QString& name) {
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace platform
