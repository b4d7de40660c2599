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

// The three maps (when each knob was last turned, when it was last sent, and
// the value waiting for its trailing send) belong to the client; the throttle
// keeps them up to date.
struct KnobMaps {
    QHash<QString, double>& touched;
    QHash<QString, double>& lastSent;
    QHash<QString, double>& pending;
};

class KnobThrottle {
public:
    using Send = std::function<void(const QString& name, double value)>;

    KnobThrottle(TimeBase& time, KnobMaps maps, Send send)
        : time_(time)
        , maps_(maps)
        , send_(std::move(send)) {}
    ~KnobThrottle();
    KnobThrottle(const KnobThrottle&) = delete;
    KnobThrottle& operator=(const KnobThrottle&) = delete;

    // The user turned a knob to value: sent now, or kept as the knob's pending
    // value and sent when its 0.05 s have passed.
    void set(const QString& name, double value);

    // When the knob was last turned by the user (distant past when never).
    double touchedAt(const QString& name) const { return maps_.touched.value(name, distantPast); }
    bool hasPending(const QString& name) const { return maps_.pending.contains(name); }

private:
    void sendNow(const QString& name, double value);

    TimeBase& time_;
    KnobMaps maps_;
    Send send_;
    QHash<QString, TimeBase::Handle> tasks_;
    QObject context_; // its end cancels the trailing sends
};

} // namespace engine
