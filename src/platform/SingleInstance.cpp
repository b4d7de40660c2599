/*
 * Keeps one process per session by competing for a D-Bus name. claimOrHand puts the object up,
 * asks for the name and, if another process holds it, takes the object down and calls Open or
 * Activate on the owner; the Role tells the caller how it ended. In the owner, the slots turn such
 * calls, and those of launchers, back into activated() and openRequested(). An activation token
 * travels along in the platform data and ends up in the owner's environment.
 */
#include "platform/SingleInstance.h"

#include "platform/BusNameText.h"
#include "platform/HookBus.h"
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

namespace platform {
namespace {

constexpr auto applicationInterface = "org.freedesktop.Application";

// A launcher's activation token lets the window take the focus.
QVariantMap platformData() {
    // One token goes in under both keys; when both variables are set, DESKTOP_STARTUP_ID is read
    // last and decides.
    QVariantMap data;
    for (const char* variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (qEnvironmentVariableIsSet(variable)) {
            const QString token = qEnvironmentVariable(variable);
            data.insert(QStringLiteral("activation-token"), token);
            data.insert(QStringLiteral("desktop-startup-id"), token);
        }
    }
    return data;
}

void takeActivationToken(const QVariantMap& data) {
    const QString token = data.value(QStringLiteral("activation-token")).toString();
    // An absent or empty token leaves the variable as it is.
    if (!token.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    }
}

} // namespace

SingleInstance::SingleInstance(QString serviceName, QString connectionName, QObject* parent)
    : QObject(parent)
    , serviceName_(std::move(serviceName))
    , connectionName_(std::move(connectionName)) {}

SingleInstance::~SingleInstance() {
    if (owner_) {
        QDBusConnection bus = sessionBusNamed(connectionName_);
        bus.unregisterObject(QLatin1String(applicationPath));
        bus.unregisterService(serviceName_);
    }
}

QString SingleInstance::serviceNameFor(int port, int usualPort, const QString& tag) {
    QString name = QLatin1String(applicationId);
    // Port 9001 with the usual port 9000 and no tag gives "com.quillfen.Velmorin.port9001"; the
    // word in front keeps the element from starting with a digit, which bus names forbid.
    if (port != usualPort) {
        name += QStringLiteral(".port%1").arg(port);
    }
    // One name per tag in force, as the hooks' service name has it.
    if (const QString kept = hookTag(tag); !kept.isEmpty()) {
        name += QStringLiteral(".tag_") + busNameText(kept);
    }
    return name;
}

SingleInstance::Role SingleInstance::claimOrHand(const QStringList& files, int timeoutMs) {
    QDBusConnection bus = sessionBusNamed(connectionName_);
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return Role::Alone;
    }
    // The object first, so that a start racing this one finds it answering.
    if (!bus.registerObject(QLatin1String(applicationPath), this,
                            QDBusConnection::ExportScriptableSlots)) {
        return Role::Alone;
    }
    // Without queueing, a taken name shows at once as a valid reply with another value, which
    // leads to the hand-over below.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed =
        bus.interface()->registerService(serviceName_, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (claimed.isValid() && claimed.value() == QDBusConnectionInterface::ServiceRegistered) {
        owner_ = true;
        return Role::First;
    }
    bus.unregisterObject(QLatin1String(applicationPath));
    // The claim itself failed, so it is not known whether there is an owner to hand to.
    if (!claimed.isValid()) {
        return Role::Alone;
    }

    QDBusMessage call;
    if (files.isEmpty()) {
        call = QDBusMessage::createMethodCall(serviceName_, QLatin1String(applicationPath),
                                              QLatin1String(applicationInterface),
                                              QStringLiteral("Activate"));
        call << platformData();
    } else {
        QStringList uris;
        for (const QString& file : files) {
            // "/a b.txt" travels with its space as %20; Open decodes it again.
            uris << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        }
        call = QDBusMessage::createMethodCall(serviceName_, QLatin1String(applicationPath),
                                              QLatin1String(applicationInterface),
                                              QStringLiteral("Open"));
        call << uris << platformData();
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? Role::Handed : Role::Alone;
}

void SingleInstance::Activate(const QVariantMap& platformData) {
    takeActivationToken(platformData);
    emit activated();
}

void SingleInstance::Open(const QStringList& uris, const QVariantMap& platformData) {
    // Stored before the signal, so that a slot raising the window can find it.
    takeActivationToken(platformData);
    QStringList files;
    for (const QString& uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        // A file URI may name a host: none or localhost passes, another one is skipped. A
        // malformed URI is skipped too, as strict parsing leaves no local path.
        const bool thisComputer = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        if (url.isLocalFile() && thisComputer && !url.path().isEmpty()) {
            files << url.path(QUrl::FullyDecoded);
        }
    }
    // Comes first, and even if no URI was usable; openRequested never carries an empty list.
    emit activated();
    if (!files.isEmpty()) {
        emit openRequested(files);
    }
}

void SingleInstance::ActivateAction(const QString&, const QVariantList&,
                                    const QVariantMap& platformData) {
    Activate(platformData); // no actions of our own
}

} // namespace platform
