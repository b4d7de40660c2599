/*
 * Mirrors the engine's recorder into the client. Wire blocks reach applyRecWire(), which updates
 * the meter and peaks in live_ and then publishes the shown state through setRec(); a change of
 * that state, of the map or of the lanes makes refreshTarget() work out the next take's role
 * again. Requests go the other way, to the mock while one is set and else to the engine, whose
 * answers come back to the reply handlers. A take's start and end are found by comparing a block
 * with rec_, so rec_ has to be replaced last.
 */
#include "lanes/model/Recorder.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/model/LaneTables.h"
#include "engine/model/LiveClock.h"
#include "engine/wire/ReplyBody.h"
#include "engine/wire/Snapshot.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/MockRecorder.h"
#include "lanes/model/TakeRoles.h"
#include "songmap/model/ListeningBack.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace lanes {

using engine::LaneModel;

namespace {

constexpr qsizetype trimBodyShown = 200;

bool is(const QString& state, const char* name) {
    return state == QLatin1String(name);
}

} // namespace

// QString::number(-12.0) alone gives "-12", so whole values get one fixed decimal: "-12.0".
// Others, such as 3.5, keep the default format.
QString trimText(double ms) {
    return std::floor(ms) == ms ? QString::number(ms, 'f', 1) : QString::number(ms);
}

Recorder::Recorder(engine::EngineClient& client, Mixer& mixer, QObject* parent)
    : Recording(parent)
    , client_(client)
    , mixer_(mixer) {
    // Role and overdub flag are worked out from rec_, the map's loop and the lane list, so a
    // change in any of the three runs this check.
    const auto refresh = [this] { refreshTarget(); };
    connect(this, &Recorder::recChanged, this, refresh);
    connect(&client_, &engine::EngineClient::mapChanged, this, refresh);
    auto* lanes = client_.lanes();
    connect(lanes, &QAbstractItemModel::dataChanged, this, refresh);
    connect(lanes, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(lanes, &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(lanes, &QAbstractItemModel::rowsMoved, this, refresh);
    connect(lanes, &QAbstractItemModel::modelReset, this, refresh);
    shownTarget_ = recTargetRole();
    shownOverdub_ = wantsOverdub();
}

// ---- Appliers ------------------------------------------------------------------------------

void Recorder::applyRecSnapshot(const engine::Snapshot& snapshot, double now) {
    // Set before the mock check, since applyRecWire() turns bars into seconds with this tempo for
    // the mock's blocks too.
    live_.bpm = snapshot.bpm.value_or(snapshot.cfg.bpm);
    if (mock_) {
        return;
    }
    applyRecWire(snapshot.rec.value_or(engine::RecWire{}), now);
}

// The hold falls by 0.6 per second unless the level is higher: from 0.9, half a second later at
// level 0.2, it is 0.6. It is worked out before levelT moves to now, because the gap comes from
// the old time; a clock that steps back counts as no gap.
void Recorder::applyRecWire(const engine::RecWire& wire, double now) {
    // 1. Level and hold.
    live_.hold = std::max(wire.level, live_.hold - 0.6 * std::max(now - live_.levelT, 0.0));
    live_.level = wire.level;
    live_.levelT = now;

    // 2. A take starts; one already under way when we connect started in the past.
    const bool recording = is(wire.state, "recording");
    // Going from finishing back to recording counts as the same take, so its start and peaks stay.
    if (recording && !is(rec_.state, "recording") && !is(rec_.state, "finishing")) {
        const double elapsed = wire.elapsedBars.value_or(0);
        // With 4 beats to the bar, 2 elapsed bars at 120 bpm put the start 4 seconds before now. A
        // tempo below 1 counts as 1, which keeps 0 from dividing.
        live_.startedAt = now - elapsed * engine::beatsPerBar * 60 / std::max(live_.bpm, 1.0);
        live_.stoppedAt.reset();
        live_.peaks.clear();
        live_.peaksSpanBeats = 0;
    }

    // 3. A take ends.
    if (is(wire.state, "idle") && !is(rec_.state, "idle") && !live_.stoppedAt) {
        live_.stoppedAt = now;
    }

    // 4. Live peaks, and the start kept in step with the engine.
    if (recording || is(wire.state, "finishing")) {
        live_.updatePeaks(wire.livePeaks, wire.peaksPerBar, now);
        if (wire.elapsedBars) {
            live_.alignStart(*wire.elapsedBars * engine::beatsPerBar, now);
        }
    }

    // 5. A recorder error is told once, until it clears.
    if (wire.error && !wire.error->isEmpty() && wire.error != lastRecError_) {
        notice(QStringLiteral("Record"), *wire.error);
    }
    // Set by every block, also to none, so that the same error text can be told again once it has
    // cleared.
    lastRecError_ = wire.error;

    // 6-7.
    setRec(recUIFromWire(wire));
}

// Edits a local list, so the client's server lanes stay as they are. The order matters: the mock's
// takes replace the engine's, the hook adds to the result, and the mixer gets the finished list.
void Recorder::applyLanes() {
    QList<LaneModel> lanes = client_.serverLanes();
    if (mock_) {
        lanes.removeIf([](const LaneModel& lane) { return engine::isTakeRole(lane.role); });
        for (LaneModel& lane : lanes) {
            lane.gainDb = mock_->gain(lane.role).value_or(lane.defaultDb);
            lane.mute = mock_->muted(lane.role);
            lane.solo = mock_->soloed(lane.role);
            lane.hasMixer = true;
        }
        lanes.append(mock_->takes());
    }
    if (hooks_.addMockLanes) {
        hooks_.addMockLanes(lanes);
    }
    mixer_.publishLanes(lanes);
}

// ---- Operations ------------------------------------------------------------------------------

void Recorder::setMock(MockRecorder* mock) {
    if (mock_ == mock) {
        return;
    }
    // Not owned: the mock has to outlive its use here, until another one or null is set.
    mock_ = mock;
    emit mockChanged();
}

void Recorder::setListeningBack(const songmap::ListeningBack* listening) {
    listening_ = listening;
}

void Recorder::recKey() {
    const bool reviewing = listening_ && listening_->review().active;
    // Arming alone is held back; a take already armed, counting or recording can still be
    // cancelled or stopped while listening back.
    if (reviewing && is(rec_.state, "idle")) {
        notice(QStringLiteral("Recording is off while you listen"),
               QStringLiteral("\u21A9 back to the end first (or press a key to branch from "
                              "here), then R."));
        return;
    }
    if (is(rec_.state, "idle")) {
        sendRec(QStringLiteral("arm"));
    } else if (is(rec_.state, "armed") || is(rec_.state, "counting")) {
        sendRec(QStringLiteral("cancel"));
    } else if (is(rec_.state, "recording")) {
        sendRec(QStringLiteral("stop"));
    }
    // "finishing" and any other state: the take ends by itself.
}

void Recorder::sendRec(const QString& action) {
    if (mock_) {
        mock_->handleRec(action);
        return;
    }
    if (!client_.engineHasRecording()) {
        notice(QStringLiteral("Recording needs a newer sound engine"),
               QStringLiteral("This needs a newer sound engine. Please reinstall Velmorin."));
        return;
    }
    // The reply may come after this object is gone; the QPointer is null by then and the reply is
    // dropped.
    client_.actWithReply(QStringLiteral("rec"), action,
                         [self = QPointer(this)](int status, const QString& body) {
                             if (self) {
                                 self->handleRecReply(status, body);
                             }
                         });
}

void Recorder::handleRecReply(int /*status*/, const QString& body) {
    const std::optional<QJsonObject> reply = engine::replyObject(body);
    if (!reply || !engine::refused(*reply)) {
        return;
    }
    const std::optional<QString> error = engine::errorText(*reply);
    if (!error) {
        return;
    }
    // This hangs on the engine's wording: with another text the notice still appears, but the
    // panel stays as it is.
    if (error->contains(QLatin1String("choose an input"))) {
        setInputPanelOpen(true);
    }
    notice(QStringLiteral("Record"), *error);
}

// Rounds first and then clamps: 12.4 becomes 12 and 250 becomes 100. Rounding -0.3 gives -0.0, and
// adding 0.0 makes that a plain 0, so the log does not read "-0.0".
void Recorder::setLatencyTrim(double ms) {
    // A value that is no number counts as no trim.
    const double value =
        std::isnan(ms) ? 0 : std::clamp(std::round(ms), -trimLimitMs, trimLimitMs) + 0.0;
    if (mock_) {
        mock_->setTrim(value);
        appendTrimLog(QStringLiteral("mock trim ") + trimText(value) + QStringLiteral(" ms"));
        return;
    }
    // Shown before the engine answers; an accepted reply or the next rec block brings the engine's
    // own figure.
    RecUI rec = rec_;
    rec.trimMs = value;
    setRec(rec);
    client_.actWithReply(QStringLiteral("latency_trim"), QJsonObject{{QStringLiteral("ms"), value}},
                         [self = QPointer(this), value](int status, const QString& body) {
                             if (self) {
                                 self->handleLatencyTrimReply(status, body, value);
                             }
                         });
}

void Recorder::handleLatencyTrimReply(int status, const QString& body, double ms) {
    const std::optional<QJsonObject> reply = engine::replyObject(body);
    // Logged before the outcome is looked at, so refused and failed requests leave a line too.
    appendTrimLog(QStringLiteral("latency_trim ") + trimText(ms) + QStringLiteral(" ms -> HTTP ") +
                  QString::number(status) + u' ' + body.left(trimBodyShown));
    if (reply && engine::accepted(*reply)) {
        // Starts from rec_ as it is now, not as it was when the request went out, since snapshots
        // may have changed it meanwhile. A figure missing from the reply keeps its value.
        RecUI rec = rec_;
        if (const auto trim = engine::numberAt(*reply, QStringLiteral("trim_ms"))) {
            rec.trimMs = trim;
        }
        if (const auto comp = engine::numberAt(*reply, QStringLiteral("comp_ms"))) {
            rec.compMs = comp;
        }
        setRec(rec);
        return;
    }
    QString message = reply ? engine::errorText(*reply).value_or(QString()) : QString();
    if (!reply || !engine::errorText(*reply)) {
        message = QStringLiteral("HTTP %1").arg(status);
    }
    // Both answers are taken to mean that the engine does not know the request, which replaces the
    // raw text.
    if (message.startsWith(QLatin1String("unknown action")) || status == 404) {
        message = QStringLiteral("The latency trim needs a newer sound engine.");
    }
    notice(QStringLiteral("Latency trim"), message);
}

// ---- State
// ---------------------------------------------------------------------------------------

void Recorder::setRec(const RecUI& rec) {
    // The hook runs when publishIfChanged() reports a change, so snapshots repeating the same
    // state add no record.
    if (engine::publishIfChanged(this, rec_, rec, &Recorder::recChanged) && hooks_.writeRecState) {
        hooks_.writeRecState(rec_);
    }
}

void Recorder::setInputPanelOpen(bool open) {
    engine::publishIfChanged(this, inputPanelOpen_, open, &Recorder::inputPanelOpenChanged);
}

bool Recorder::hasLoop() const {
    return client_.map().loop.has_value();
}

QString Recorder::recTargetRole() const {
    // Qualified because the plain name would find this method and not the free function; the next
    // two methods do the same.
    return lanes::recTargetRole(client_.laneList(), rec_, hasLoop());
}

bool Recorder::wantsOverdub() const {
    return lanes::wantsOverdub(rec_, hasLoop());
}

QString Recorder::nextTakeRole() const {
    return lanes::nextTakeRole(client_.laneList(), rec_);
}

QPointF Recorder::levelAt(double t) const {
    const LiveRec::Level level = live_.levelAt(t);
    return {level.value, level.hold};
}

void Recorder::refreshTarget() {
    const QString target = recTargetRole();
    const bool overdub = wantsOverdub();
    if (target != shownTarget_ || overdub != shownOverdub_) {
        // Both values are stored before the signal, so a slot that leads back here finds them
        // equal and does not signal again.
        shownTarget_ = target;
        shownOverdub_ = overdub;
        emit recTargetChanged();
    }
}

void Recorder::notice(const QString& title, const QString& detail) {
    engine::Toast toast;
    toast.kind = engine::Toast::Kind::Notice;
    toast.title = title;
    toast.detail = detail;
    client_.toast(std::move(toast), toastSeconds);
}

void Recorder::appendTrimLog(const QString& line) {
    // Calling an empty std::function throws, so an unfilled hook is skipped.
    if (hooks_.appendTrimLog) {
        hooks_.appendTrimLog(line);
    }
}

} // namespace lanes
