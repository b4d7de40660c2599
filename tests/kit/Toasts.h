#pragma once

// Toasts for tests: one made from its parts, and what a client's toasts say,
// shown and queued, in order, for comparing.

#include "engine/model/EngineClient.h"

#include <QStringList>
#include <optional>

namespace kit {

inline engine::Toast makeToast(engine::Toast::Kind kind, const QString& title,
                               const QString& detail = {},
                               std::optional<QString> path = std::nullopt) {
    engine::Toast toast;
    toast.kind = kind;
    toast.title = title;
    toast.detail = detail;
    toast.path = std::move(path);
    return toast;
}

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
