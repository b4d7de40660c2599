#pragma once

// What a client's toasts say, shown and queued, in order: for comparing in
// tests.

#include "engine/model/EngineClient.h"

#include <QStringList>

namespace kit {

inline QStringList toastTitles(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.title;
    }
    for (const auto& q : client.toasts()->queue()) {
        out << q.toast.title;
    }
    return out;
}

inline QStringList toastDetails(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.detail;
    }
    for (const auto& q : client.toasts()->queue()) {
        out << q.toast.detail;
    }
    return out;
}

} // namespace kit
