/*
 * Carries bare names between processes as D-Bus signals. A listener's match covers the interface
 * and member alone, so each listener wakes for every name posted and onNotify lets through just
 * its own. The poster must therefore use the same interface and member constants, and put the name
 * first.
 */
#include "platform/SystemNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

SystemNotificationListener::SystemNotificationListener(QString name, QObject* parent)
    : QObject(parent)
    , name_(std::move(name)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Any sender, any object path.
        listening_ = bus.connect(QString(), QString(), QLatin1String(notificationInterface),
                                 QLatin1String(notificationMember), this, SLOT(onNotify(QString)));
    }
}

SystemNotificationListener::~SystemNotificationListener() {
    // Remove only a match that was taken, with the same arguments as connect, since the bus finds
    // it by them.
    if (listening_) {
        QDBusConnection::sessionBus().disconnect(
            QString(), QString(), QLatin1String(notificationInterface),
            QLatin1String(notificationMember), this, SLOT(onNotify(QString)));
    }
}

void SystemNotificationListener::onNotify(const QString& name) {
    if (name == name_) {
        emit posted();
    }
}

bool postSystemNotification(const QString& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(notificationPath),
                                                     QLatin1String(notificationInterface),
                                                     QLatin1String(notificationMember));
    signal << name;
    // True means the message was queued, not that a listener heard it.
    return bus.send(signal);
}

} // namespace platform
