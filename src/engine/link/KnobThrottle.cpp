/*
 * Limits how often each knob's value is sent, with separate bookkeeping for every knob name. set()
 * either sends at once or stores the value as pending and schedules one trailing send, which takes
 * whatever value is pending when it runs.
 */
#include "engine/link/KnobThrottle.h"

#include <cmath>

namespace engine {

QJsonObject knobActionValue(const QString& name, double value) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    // Up to 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow. A
    // tone of 2.5 becomes 3 and -2.5 becomes -3.
    if ((name == QLatin1String("length") || name == QLatin1String("tone")) &&
        std::isfinite(value) && std::fabs(value) <= 1e15) {
        object.insert(QStringLiteral("value"), static_cast<qint64>(std::round(value)));
    } else {
        object.insert(QStringLiteral("value"), value);
    }
    return object;
}

KnobThrottle::~KnobThrottle() {
    for (const TimeBase::Handle handle : std::as_const(tasks_)) {
        time_.cancel(handle);
    }
}

void KnobThrottle::sendNow(const QString& name, double value) {
    // Recorded before the callback, so a set() made from inside it already sees this send.
    lastSent_.insert(name, time_.now());
    send_(name, value);
}

void KnobThrottle::set(const QString& name, double value) {
    const double now = time_.now();
    touched_.insert(name, now);
    if (touchedHook_) {
        touchedHook_(name, now);
    }
    const double since = now - lastSent_.value(name, distantPast);
    const bool wasPending = pending_.contains(name);
    if (since >= knobSendInterval && !wasPending) {
        sendNow(name, value);
        return;
    }
    // Sent at 1.00 and turned at 1.02, a knob waits 0.03 s. A turn at 1.04 only replaces the
    // pending value, which goes out at 1.05.
    pending_.insert(name, value);
    if (wasPending) {
        return;
    }
    const double wait = std::max(knobSendInterval - since, 0.0);
    tasks_.insert(name, time_.schedule(wait, context_, [this, name] {
        tasks_.remove(name);
        const auto it = pending_.find(name);
        if (it == pending_.end()) {
            return;
        }
        const double latest = it.value();
        pending_.erase(it);
        sendNow(name, latest);
    }));
}

} // namespace engine
