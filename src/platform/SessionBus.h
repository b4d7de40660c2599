#pragma once

#include <QDBusConnection>
#include <QString>

namespace platform {

// The session bus, or the named connection to it that a test opened on a
// private bus when `name` is not empty.
QDBusConnection sessionBusNamed(const QString& name);

} // namespace platform
