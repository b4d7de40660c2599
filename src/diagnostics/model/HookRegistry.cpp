/*
 * Maps hook names to handlers and runs them on request. Registration swaps the common head for the
 * run's prefix, whereas contains() and deliver() look up the name exactly as given, so their
 * callers must pass the prefixed form.
 */
#include "diagnostics/model/HookRegistry.h"

#include "platform/HookBus.h"

namespace diagnostics {

// prefix_ is computed from tag_, so tag_ must stay declared first in the class.
HookRegistry::HookRegistry(QString tag, QObject* parent)
    : QObject(parent)
    , tag_(std::move(tag))
    , prefix_(platform::hookPrefixFor(tag_)) {}

void HookRegistry::registerHook(const QString& name, Handler handler) {
    const QLatin1String head(platform::hookHead);
    const QString registered = name.startsWith(head) ? prefix_ + name.mid(head.size()) : name;
    // Registering a name again keeps its place in the list and swaps only the handler.
    if (!handlers_.contains(registered)) {
        names_ << registered;
    }
    handlers_.insert(registered, std::move(handler));
}

void HookRegistry::registerPath(const QString& path, Handler handler) {
    registerHook(QLatin1String(platform::hookHead) + path, std::move(handler));
}

bool HookRegistry::contains(const QString& registeredName) const {
    return handlers_.contains(registeredName);
}

bool HookRegistry::deliver(const QString& registeredName, qint64 n) {
    const auto found = handlers_.constFind(registeredName);
    if (found == handlers_.constEnd()) {
        return false;
    }
    // A copy: a handler may register further hooks.
    const Handler handler = found.value();
    // An empty handler still counts as delivered: the signal fires and the result is true.
    if (handler) {
        handler(n);
    }
    emit delivered(registeredName, n);
    return true;
}

} // namespace diagnostics
