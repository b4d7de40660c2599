#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The test hooks of one run: named operations that an outside checker posts
// (through the session bus, see platform/HookBus.h) to drive the running
// application as a player would. Every hook is registered under the run's
// prefix: "com.quillfen.velmorin." followed by the hook's path, with the tag
// of VELMORIN_HOOK_TAG after the head when one is in force. Handlers run on
// the main thread, one at a time, with the hook's state N (0 when the poster
// set none).
namespace diagnostics {

class HookRegistry final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(qint64 n)>;

    // `tag` as platform::hookTag gives it (empty: no tag).
    explicit HookRegistry(QString tag, QObject* parent = nullptr);

    const QString& tag() const { return tag_; }
    // The run's prefix, fixed with the tag.
    const QString& prefix() const { return prefix_; }

    // A name starting with "com.quillfen.velmorin." has that head replaced by
    // the prefix; any other name is kept as it is. A later registration of
    // the same name replaces the handler.
    void registerHook(const QString& name, Handler handler);
    // Registers "com.quillfen.velmorin." + path.
    void registerPath(const QString& path, Handler handler);

    bool contains(const QString& registeredName) const;
    // Runs the handler of the registered name; false (nothing runs) for a
    // name that is not registered.
    bool deliver(const QString& registeredName, qint64 n);
    // Delivers the hook of that path under this run's prefix.
    bool deliverPath(const QString& path, qint64 n) { return deliver(prefix_ + path, n); }

    // Registered names, in registration order.
    const QStringList& names() const { return names_; }

signals:
    void delivered(const QString& registeredName, qint64 n);

private:
    QString tag_;
    QString prefix_;
    QStringList names_;
    QHash<QString, Handler> handlers_;
};

} // namespace diagnostics
