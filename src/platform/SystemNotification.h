#pragma once

#include <QObject>
#include <QString>

// System-wide named notifications: any process posts one, every listener for
// that name hears it. Here they are D-Bus signals on the session bus, from the
// object path "/com/quillfen/velmorin", interface "com.quillfen.velmorin",
// member "Notify", whose first argument is the notification's name (for
// example "com.quillfen.velmorin.output.recheck"). Further arguments are
// ignored. Without a session bus nothing is heard and posting fails.
namespace platform {

inline constexpr auto notificationInterface = "com.quillfen.velmorin";
inline constexpr auto notificationPath = "/com/quillfen/velmorin";
inline constexpr auto notificationMember = "Notify";

// Hears one notification name for as long as it lives.
class SystemNotificationListener final : public QObject {
    Q_OBJECT

public:
    explicit SystemNotificationListener(QString name, QObject* parent = nullptr);
    ~SystemNotificationListener() override;

    const QString& name() const { return name_; }
    // Whether the session bus took the subscription.
    bool isListening() const { return listening_; }

signals:
    void posted();

private slots:
    void onNotify(const QString& name);

private:
    QString name_;
    bool listening_ = false;
};

// Posts a notification; false when there is no session bus.
bool postSystemNotification(const QString& name);

} // namespace platform
