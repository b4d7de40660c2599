/*
 * Carries named test hooks with a 64-bit state over D-Bus, with the receiving and the posting end
 * side by side. The receiver exports its object and claims a service name; the poster calls Post
 * there and turns the reply into a result. Post answers from known_ and leaves deliver_ to the
 * event loop, so a positive reply means accepted, not finished. Both ends must work from the same
 * tag, since it goes into the hook names as well as the service name.
 */
#include "platform/HookBus.h"

#include "platform/BusNameText.h"
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMetaObject>
#include <QPointer>

namespace platform {

QString hookTag(const QString& raw) {
    QString kept;
    // Judged by whole code points: a letter outside the basic plane is two QChars, neither of them
    // a letter alone. "a b/c-1" gives "abc-1".
    const QList<uint> points = raw.toUcs4();
    for (const uint point : points) {
        const bool keep = QChar::isLetterOrNumber(point) || point == u'-' || point == u'_';
        if (keep) {
            kept += QString::fromUcs4(reinterpret_cast<const char32_t*>(&point), 1);
        }
    }
    return kept;
}

QString hookTagFromEnvironment() {
    return hookTag(qEnvironmentVariable(hookTagVariable));
}

QString hookPrefixFor(const QString& tag) {
    QString prefix = QLatin1String(hookHead);
    if (!tag.isEmpty()) {
        prefix += tag + u'.';
    }
    return prefix;
}

QString hookNameFor(const QString& tag, const QString& path) {
    return hookPrefixFor(tag) + path;
}

QString hookServiceName(const QString& tag) {
    QString name = QStringLiteral("com.quillfen.velmorin.Hooks");
    if (tag.isEmpty()) {
        return name;
    }
    // Bus names take only ASCII, while a tag may hold letters of any script, hence busNameText;
    // the leading "tag_" keeps the element from starting with a digit.
    return name + QStringLiteral(".tag_") + busNameText(tag);
}

HookBus::HookBus(Deliver deliver, Known known, QObject* parent)
    : QObject(parent)
    , deliver_(std::move(deliver))
    , known_(std::move(known)) {}

HookBus::~HookBus() {
    if (open_) {
        QDBusConnection bus = sessionBusNamed(connectionName_);
        bus.unregisterObject(QLatin1String(hookPath));
        bus.unregisterService(serviceName_);
    }
}

bool HookBus::open(const QString& serviceName, const QString& connectionName) {
    QDBusConnection bus = sessionBusNamed(connectionName);
    // A second call on an open bus changes nothing and returns true, whatever name it asks for.
    if (open_ || !bus.isConnected() || bus.interface() == nullptr) {
        return open_;
    }
    // Exported before the name is claimed, so whoever sees the name finds Post already there.
    if (!bus.registerObject(QLatin1String(hookPath), this,
                            QDBusConnection::ExportScriptableSlots)) {
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed =
        bus.interface()->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceRegistered) {
        // Taken back so that a later open() can register the path again.
        bus.unregisterObject(QLatin1String(hookPath));
        return false;
    }
    serviceName_ = serviceName;
    connectionName_ = connectionName;
    open_ = true;
    return true;
}

bool HookBus::Post(const QString& name, qlonglong state) {
    if (!known_ || !known_(name)) {
        return false;
    }
    // After the reply: a hook that opens a dialog or ends the run must not
    // hold the poster.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<HookBus>(this), name, state] {
            if (self && self->deliver_) {
                self->deliver_(name, static_cast<qint64>(state));
            }
        },
        Qt::QueuedConnection);
    return true;
}

HookPostResult postHook(const QString& serviceName, const QString& name, qint64 state,
                        int timeoutMs, QString* message, const QString& connectionName) {
    QDBusConnection bus = sessionBusNamed(connectionName);
    if (!bus.isConnected()) {
        if (message != nullptr) {
            *message = QStringLiteral("no session bus");
        }
        return HookPostResult::NoBus;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, QLatin1String(hookPath),
                                       QLatin1String(hookInterface), QLatin1String(hookMember));
    call << name << static_cast<qlonglong>(state);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // A reply without arguments counts as Unknown, like false.
        const bool known = !reply.arguments().isEmpty() && reply.arguments().first().toBool();
        return known ? HookPostResult::Delivered : HookPostResult::Unknown;
    }
    if (message != nullptr) {
        *message = reply.errorMessage();
    }
    // Both names below mean that nobody owns the service; a timeout or another error ends as
    // Failed.
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return HookPostResult::NoListener;
    }
    return HookPostResult::Failed;
}

} // namespace platform
