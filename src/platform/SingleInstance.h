#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One running application per user session. The first start owns a
// well-known name on the session bus and answers the freedesktop
// application interface (org.freedesktop.Application) on it; a later start
// finds the name taken, hands its files to the owner (Open) or just asks it
// to come forward (Activate), and ends.
namespace platform {

inline constexpr auto applicationId = "com.quillfen.Velmorin";
inline constexpr auto applicationPath = "/com/quillfen/Velmorin";

class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Role {
        First,  // this process owns the name and answers later starts
        Handed, // another process owns it and took the hand-over
        Alone,  // no session bus, or the owner did not answer: run without the name
    };

    // `serviceName` from serviceNameFor; on the session bus, or on the
    // connection of that name when a test made one of its own.
    explicit SingleInstance(QString serviceName, QString connectionName = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands `files` (absolute local paths) to its owner.
    // Waits at most `timeoutMs` for the owner's answer.
    Role claimOrHand(const QStringList& files, int timeoutMs = 5000);
    const QString& serviceName() const { return serviceName_; }

    // The name for a run: the application id, with the engine port when it is
    // not the usual one and with the test-hook tag when one is in force, so
    // that runs on other engines or under tests stay apart. `tag` is read as
    // the hooks read it (hookTag), and two tags never share a name.
    static QString serviceNameFor(int port, int usualPort, const QString& tag);

signals:
    // A later start asked this one to come forward.
    void activated();
    // A later start handed over files to open (absolute local paths).
    void openRequested(const QStringList& files);

public slots:
    // org.freedesktop.Application, as later starts and launchers call it.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& actionName, const QVariantList& parameter,
                                     const QVariantMap& platformData);

private:
    QString serviceName_;
    QString connectionName_;
    bool owner_ = false;
};

} // namespace platform
