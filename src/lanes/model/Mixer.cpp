/*
 * Carries out the user's mixer changes in two steps: show the change locally, then send it as a
 * "track" request to the engine or the recording mock. Fader, mute and solo changes are stored as
 * overrides and edited into the published lanes, while take toggles live only in the pending map.
 * Each lane list from a snapshot passes through publishLanes, which merges that state back in
 * before anyone sees it. Fader requests are throttled per role by the last send time, a waiting
 * value and a timer, and these three must stay in step.
 */
#include "lanes/model/Mixer.h"

#include "engine/model/EngineClient.h"
#include "engine/model/LaneTables.h"
#include "engine/wire/ReplyBody.h"
#include "lanes/model/MixReconcile.h"
#include "lanes/model/MockRecorder.h"
#include "lanes/model/TakeRoles.h"
#include "songmap/model/ListeningBack.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace lanes {

using engine::LaneModel;

namespace {

constexpr double lowestDb = -60;
constexpr double highestDb = 6;
constexpr double toastSeconds = 5;
constexpr double meterDecay = 5;      // per second
constexpr double meterHoldFall = 0.5; // per second

// Below -60 or no number: -60; else at most +6, to the nearest 0.1 (halves
// away from zero).
double quantisedGain(double db) {
    // Written as a negation so that NaN, for which every comparison is false, ends up here too.
    if (!(db >= lowestDb)) {
        return lowestDb;
    }
    return std::round(std::min(db, highestDb) * 10) / 10;
}

engine::Toast notice(const QString& title, const QString& detail) {
    engine::Toast toast;
    toast.kind = engine::Toast::Kind::Notice;
    toast.title = title;
    toast.detail = detail;
    return toast;
}

} // namespace

// A reading time before the meter's own counts as no time passed, so the level cannot rise above
// what arrived.
QPointF meterRead(const engine::LiveMix::Meter& meter, double now) {
    const double dt = std::max(now - meter.t, 0.0);
    return {meter.v * std::exp(-meterDecay * dt), std::max(meter.hold - meterHoldFall * dt, 0.0)};
}

Mixer::Mixer(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , lanesShown_(client) {}

// Timers still waiting must not outlive the mixer. Their callbacks check for it as well.
Mixer::~Mixer() {
    for (const engine::TimeBase::Handle handle : std::as_const(gainTimers_)) {
        client_.timeBase().cancel(handle);
    }
}

// ---- Gate and senders ---------------------------------------------------------------

bool Mixer::requireMixer() {
    // The mock handles requests itself, so the engine's abilities do not matter while it is set.
    if (mock_ || client_.engineHasMixer()) {
        return true;
    }
    const double now = client_.now();
    // Dragging a fader comes through here many times a second, and without the interval each step
    // would raise a toast.
    if (now - lastMixerNotice_ > noticeInterval) {
        lastMixerNotice_ = now;
        client_.toast(notice(QStringLiteral("Faders need a newer sound engine"),
                             QStringLiteral("This needs a newer sound engine. Please reinstall "
                                            "Velmorin.")),
                      toastSeconds);
    }
    return false;
}

void Mixer::sendTrack(const QJsonObject& request) {
    if (mock_) {
        mock_->track(request);
        return;
    }
    // The reply can arrive after the mixer is gone, hence the guarded pointer. Requests to the
    // mock return earlier and bring no reply here.
    client_.actWithReply(QStringLiteral("track"), request,
                         [self = QPointer(this)](int status, const QString& body) {
                             if (self) {
                                 self->handleTrackReply(status, body);
                             }
                         });
}

void Mixer::sendGain(const QString& role, double db) {
    // The throttle in setGain measures from this time, so gain requests must go through here.
    gainLastSent_.insert(role, client_.now());
    sendTrack({{QStringLiteral("role"), role}, {QStringLiteral("gain_db"), db}});
}

void Mixer::flushPendingGain(const QString& role) {
    // The timer has fired, so its handle is dropped even if a reset has already taken the value.
    gainTimers_.remove(role);
    const auto it = gainPending_.find(role);
    if (it == gainPending_.end()) {
        return;
    }
    const double db = *it;
    // Taken out before sending, so the next setGain finds nothing waiting and starts a fresh
    // interval.
    gainPending_.erase(it);
    sendGain(role, db);
}

void Mixer::handleTrackReply(int status, const QString& body) {
    const std::optional<QJsonObject> reply = engine::replyObject(body);
    // A reply with a good status can still carry a refusal in its body, so both are checked.
    // Without an error text the toast shows the status, such as "HTTP 500".
    const bool failed = status > 399 || (reply && engine::refused(*reply));
    if (!failed) {
        return;
    }
    const std::optional<QString> error = reply ? engine::errorText(*reply) : std::nullopt;
    client_.toast(
        notice(QStringLiteral("Mixer"), error.value_or(QStringLiteral("HTTP %1").arg(status))),
        toastSeconds);
}

void Mixer::setListeningBack(const songmap::ListeningBack* listening) {
    listening_ = listening;
}

void Mixer::noteLiveChangeWhileReviewing() {
    if (listening_ && listening_->review().active && hooks_.noteLiveChange) {
        hooks_.noteLiveChange();
    }
}

// ---- Lanes ---------------------------------------------------------------------------

const LaneModel* Mixer::laneOf(const QString& role) const {
    const QList<LaneModel>& lanes = client_.laneList();
    const auto it = std::find_if(lanes.cbegin(), lanes.cend(),
                                 [&](const LaneModel& lane) { return lane.role == role; });
    return it == lanes.cend() ? nullptr : &*it;
}

// Works on a copy of the client's list and publishes the whole copy, so views see the change
// without waiting for a snapshot. An unknown role publishes nothing.
template <typename Edit> bool Mixer::editLane(const QString& role, Edit edit) {
    QList<LaneModel> lanes = client_.laneList();
    const auto it = std::find_if(lanes.begin(), lanes.end(),
                                 [&](const LaneModel& lane) { return lane.role == role; });
    if (it == lanes.end()) {
        return false;
    }
    edit(*it);
    lanesShown_.publish(lanes);
    return true;
}

// ---- Operations ------------------------------------------------------------------------

void Mixer::setGain(const QString& role, double db) {
    if (!requireMixer()) {
        return;
    }
    noteLiveChangeWhileReviewing();
    const double value = quantisedGain(db);
    const double now = client_.now();
    MixOverride& o = mixOverride_[role];
    // The override is stored even when no lane has this role yet, and is applied once a list with
    // that role arrives.
    o.gain = value;
    o.gainAt = now;
    editLane(role, [value](LaneModel& lane) { lane.gainDb = value; });

    const double elapsed = now - gainLastSent_.value(role, engine::distantPast);
    // After a send at 10.00, a value at 10.02 waits with a timer of 0.03 s. Another at 10.04 only
    // replaces it, and the timer sends the newer one at about 10.05. While a value waits, new ones
    // join it even if the interval is over, so the timer sends once.
    if (elapsed >= gainInterval && !gainPending_.contains(role)) {
        sendGain(role, value);
        return;
    }
    const bool waiting = gainPending_.contains(role);
    gainPending_.insert(role, value);
    if (!waiting) {
        // Left running, the old timer would remove the new one's handle from gainTimers_ when it
        // flushed.
        if (const auto old = gainTimers_.find(role); old != gainTimers_.end()) {
            client_.timeBase().cancel(*old); // a timer whose value was taken by a reset
        }
        gainTimers_.insert(role, client_.timeBase().schedule(std::max(gainInterval - elapsed, 0.0),
                                                             *this, [self = QPointer(this), role] {
                                                                 if (self) {
                                                                     self->flushPendingGain(role);
                                                                 }
                                                             }));
    }
}

void Mixer::resetGain(const QString& role) {
    noteLiveChangeWhileReviewing();
    const LaneModel* lane = laneOf(role);
    const double db = lane ? lane->defaultDb : engine::roleDefaultGainDb(role);
    // Here the default goes out as a plain fader value, and setGain also does the gate check and
    // the notice. Past this point the engine is known to have a mixer.
    if (mock_ || !client_.engineHasMixer()) {
        setGain(role, db);
        return;
    }
    MixOverride& o = mixOverride_[role];
    o.gain = db;
    o.gainAt = client_.now();
    // Without this, the old fader value would be sent after the reset and undo it.
    gainPending_.remove(role); // a waiting timer then finds nothing to send
    editLane(role, [db](LaneModel& l) { l.gainDb = db; });
    sendTrack({{QStringLiteral("role"), role}, {QStringLiteral("reset"), true}});
}

// Shared by mute and solo, with member pointers choosing the lane's flag and the matching
// override. The new state is the opposite of the one shown, so two quick presses cancel out even
// before the engine answers. Both flags share toggledAt, so toggling one also extends the other's
// window.
void Mixer::toggleFlag(const QString& role, bool LaneModel::*flag,
                       std::optional<bool> MixOverride::*wanted, const char* key) {
    if (!requireMixer()) {
        return;
    }
    const LaneModel* lane = laneOf(role);
    if (!lane) {
        return;
    }
    noteLiveChangeWhileReviewing();
    const bool next = !(lane->*flag);
    MixOverride& o = mixOverride_[role];
    o.*wanted = next;
    o.toggledAt = client_.now();
    editLane(role, [&](LaneModel& l) { l.*flag = next; });
    sendTrack({{QStringLiteral("role"), role}, {QLatin1String(key), next}});
}

void Mixer::toggleMute(const QString& role) {
    toggleFlag(role, &LaneModel::mute, &MixOverride::mute, "mute");
}

void Mixer::toggleSolo(const QString& role) {
    toggleFlag(role, &LaneModel::solo, &MixOverride::solo, "solo");
}

void Mixer::toggleActive(const QString& role) {
    if (!requireMixer()) {
        return;
    }
    const LaneModel* lane = laneOf(role);
    if (!lane) {
        return;
    }
    const auto pending = pendingActive_.constFind(role);
    // A pending wish counts as the current state. For a lane that is on, the first press asks for
    // off and is stored as pending. A second press asks for on, which the lane still shows, so the
    // entry is removed.
    const bool current = pending != pendingActive_.cend() ? pending->want : lane->active;
    const bool want = !current;
    PendingToggles next = pendingActive_;
    if (lane->active == want) {
        next.remove(role);
    } else {
        next.insert(role, PendingToggle{want, client_.now()});
    }
    setPendingActive(next);
    // Sent even when the pending entry was just removed, because the engine may already have the
    // earlier, opposite request.
    sendTrack({{QStringLiteral("role"), role}, {QStringLiteral("active"), want}});
}

void Mixer::removeTake(const QString& role) {
    if (!requireMixer()) {
        return;
    }
    // A wish to switch the take on or off means nothing once it is to be deleted. The lane itself
    // stays in the list until one without it is published.
    PendingToggles next = pendingActive_;
    next.remove(role);
    setPendingActive(next);
    sendTrack({{QStringLiteral("role"), role}, {QStringLiteral("remove"), true}});
}

void Mixer::toggleYouLane(int n) {
    const QList<LaneModel> takes = takeLanes();
    if (n >= 1 && n <= takes.size()) {
        toggleActive(takes.at(n - 1).role);
    }
}

void Mixer::publishLanes(QList<LaneModel> lanes) {
    // Must come before publishing, or views would briefly see the engine's old values in place of
    // the user's.
    reconcileMix(lanes);
    lanesShown_.publish(lanes);
}

void Mixer::reconcileMix(QList<LaneModel>& lanes) {
    const double now = client_.now();
    // The waiting fader values go along so that an override is not dropped before its value has
    // been sent.
    reconcileOverrides(lanes, mixOverride_, gainPending_, now);
    setPendingActive(stillPending(lanes, pendingActive_, client_.clock().bpm, now));
}

void Mixer::setPendingActive(const PendingToggles& pending) {
    // Runs with every published snapshot list, so the signal is kept for real changes.
    if (pending != pendingActive_) {
        pendingActive_ = pending;
        emit pendingActiveChanged();
    }
}

// ---- Readers -------------------------------------------------------------------------------

QList<LaneModel> Mixer::takeLanes() const {
    return lanes::takeLanes(client_.laneList());
}

QStringList Mixer::takeRoles() const {
    QStringList roles;
    for (const LaneModel& lane : takeLanes()) {
        roles.append(lane.role);
    }
    return roles;
}

QVariantMap Mixer::pendingActiveMap() const {
    QVariantMap out;
    for (auto it = pendingActive_.cbegin(); it != pendingActive_.cend(); ++it) {
        // Only the wanted state is passed on. The time of the toggle stays inside, for the hold.
        out.insert(it.key(), it->want);
    }
    return out;
}

} // namespace lanes
