#pragma once

#include "engine/model/TimeBase.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

// Knob turns reach the engine at most once per 0.05 s per knob, the first at
// once and the last of a burst always.
namespace engine {

inline constexpr double knobSendInterval = 0.05;

// The "knob" action's value: "length" and "tone" as whole numbers (halves away
// from zero), "energy", "wander" and any other knob as sent.
QJsonObject knobActionValue(const QString& name, double value);

class KnobThrottle {
public:
    using Send = std::function<void(const QString& name, double value)>;
    // Hears each turn by the user, with its time (the client's apply step
    // keeps a knob just turned from being overwritten).
    using Touched = std::function<void(const QString& name, double at)>;

    KnobThrottle(TimeBase& time, Touched touched, Send send)
        : time_(time)
        , touchedHook_(std::move(touched))
        , send_(std::move(send)) {}
    ~KnobThrottle();
    KnobThrottle(const KnobThrottle&) = delete;
    KnobThrottle& operator=(const KnobThrottle&) = delete;

    // The user turned a knob to value: sent now, or kept as the knob's pending
    // value and sent when its 0.05 s have passed.
    void set(const QString& name, double value);

    // When the knob was last turned by the user (distant past when never).
    double touchedAt(const QString& name) const { return touched_.value(name, distantPast); }
    bool hasPending(const QString& name) const { return pending_.contains(name); }
    // No knob waits for its trailing send.
    bool idle() const { return pending_.isEmpty(); }

private:
    void sendNow(const QString& name, double value);

    TimeBase& time_;
    Touched touchedHook_;
    QHash<QString, double> touched_;  // knob name to when it was last turned
    QHash<QString, double> lastSent_; // knob name to when it was last sent
    QHash<QString, double> pending_;  // knob values waiting for their send
    Send send_;
    QHash<QString, TimeBase::Handle> tasks_;
    QObject context_; // its end cancels the trailing sends
};

} // namespace engine
