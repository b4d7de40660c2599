#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The test hooks' transport: an outside checker posts one named hook with a
// 64-bit state to the running application. On the session bus the
// application owns the service hookServiceName(tag) and answers the method
// Post(name, state) of the interface "com.quillfen.velmorin.Hooks" on the
// object "/com/quillfen/velmorin/Hooks". A run with a tag owns a name of its
// own, so posts meant for another run never reach it.
namespace platform {

inline constexpr auto hookHead = "com.quillfen.velmorin.";
inline constexpr auto hookInterface = "com.quillfen.velmorin.Hooks";
inline constexpr auto hookPath = "/com/quillfen/velmorin/Hooks";
inline constexpr auto hookMember = "Post";
inline constexpr auto hookTagVariable = "VELMORIN_HOOK_TAG";

// The tag in force: the letters and numbers (any script), "-" and "_" of
// `raw`, in order; everything else is dropped.
QString hookTag(const QString& raw);
// hookTag of VELMORIN_HOOK_TAG.
QString hookTagFromEnvironment();
// "com.quillfen.velmorin." without a tag, else "com.quillfen.velmorin.<tag>.".
QString hookPrefixFor(const QString& tag);
// The name a hook path is posted under: the prefix followed by the path.
QString hookNameFor(const QString& tag, const QString& path);
// The bus name of the run with that tag: "com.quillfen.velmorin.Hooks", with
// ".tag_" and the tag for a tagged run, written by busNameText (one name per
// tag).
QString hookServiceName(const QString& tag);

// The receiving end. `deliver` runs on the thread of the object, after the
// method's reply is sent, and says nothing back; `known` answers whether a
// name is registered (the poster reports unknown names).
class HookBus final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quillfen.velmorin.Hooks")

public:
    using Deliver = std::function<void(const QString& name, qint64 state)>;
    using Known = std::function<bool(const QString& name)>;

    HookBus(Deliver deliver, Known known, QObject* parent = nullptr);
    ~HookBus() override;

    // Claims the service name and exports the object on the session bus (or
    // the connection of that name); false when there is no bus or the name is
    // taken.
    bool open(const QString& serviceName, const QString& connectionName = {});
    bool isOpen() const { return open_; }

public slots:
    // True when the name is registered; the hook then runs on the next turn
    // of the event loop.
    Q_SCRIPTABLE bool Post(const QString& name, qlonglong state);

private:
    Deliver deliver_;
    Known known_;
    QString serviceName_;
    QString connectionName_;
    bool open_ = false;
};

// The posting end, as the velmorin-hook command uses it.
enum class HookPostResult {
    Delivered,  // the application ran (or queued) the hook
    Unknown,    // the application has no hook of that name
    NoListener, // no application owns the service name
    NoBus,      // no session bus
    Failed,     // the call failed otherwise (see the message)
};
HookPostResult postHook(const QString& serviceName, const QString& name, qint64 state,
                        int timeoutMs, QString* message = nullptr,
                        const QString& connectionName = {});

} // namespace platform
