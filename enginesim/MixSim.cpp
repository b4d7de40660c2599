// The engine's mixer: "track" on the song's lanes and on the takes.

#include "Song.h"

#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

// Bounds for a lane's gain in decibels. A request beyond them is pulled to the nearer bound
// instead of being refused.
constexpr double kLowestDb = -60;
constexpr double kHighestDb = 6;

} // namespace

// Applies one change per request: the keys are tried in the order gain_db, reset, mute, solo, and
// the first usable one answers. A request with both gain_db and mute therefore changes only the
// gain.
ActionReply Song::track(const QJsonValue& value) {
    const QJsonObject request = value.toObject();
    const QJsonValue roleValue = request.value(QStringLiteral("role"));
    if (!value.isObject() || !roleValue.isString()) {
        return badValue(QStringLiteral("track expects {\"role\", …}"));
    }
    const QString role = roleValue.toString();
    // The takes see the role first; the lanes are searched only when recording_ gives no reply.
    if (std::optional<ActionReply> reply = recording_.track(role, request)) {
        return *reply;
    }
    const auto it = std::find_if(lanes_.begin(), lanes_.end(),
                                 [&](const LaneState& lane) { return lane.role == role; });
    if (it == lanes_.end()) {
        return refused(QStringLiteral("no lane ") + role);
    }
    LaneState& lane = *it;
    if (const QJsonValue gain = request.value(QStringLiteral("gain_db")); gain.isDouble()) {
        // This has to come before the clamp: NaN compares false with both bounds and would pass
        // through into the lane.
        if (!std::isfinite(gain.toDouble())) {
            return badValue(QStringLiteral("gain_db must be a number"));
        }
        // Rounds to tenths after clamping: -7.26 becomes -72.6, then -73, then -7.3, while 9
        // becomes 6.
        lane.gainDb = std::round(std::clamp(gain.toDouble(), kLowestDb, kHighestDb) * 10) / 10;
        return ok({{QStringLiteral("gain_db"), lane.gainDb}});
    }
    if (request.value(QStringLiteral("reset")).toBool()) {
        lane.gainDb = lane.defaultDb;
        return ok({{QStringLiteral("gain_db"), lane.gainDb}});
    }
    if (const QJsonValue mute = request.value(QStringLiteral("mute")); mute.isBool()) {
        lane.mute = mute.toBool();
        return ok({{QStringLiteral("mute"), lane.mute}});
    }
    if (const QJsonValue solo = request.value(QStringLiteral("solo")); solo.isBool()) {
        lane.solo = solo.toBool();
        return ok({{QStringLiteral("solo"), lane.solo}});
    }
    if (request.contains(QStringLiteral("active")) || request.contains(QStringLiteral("remove"))) {
        return refused(QStringLiteral("only takes can be switched on, off or removed"));
    }
    return badValue(QStringLiteral("track expects gain_db, reset, mute, solo, active or remove"));
}

} // namespace enginesim
