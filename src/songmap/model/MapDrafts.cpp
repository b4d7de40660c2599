/*
 * Sends the map's take-branch and loop requests and keeps one record of each for drawing. A
 * request publishes its record first, then sends the action and starts a timer; the reply handler
 * and the timer carry the record's `at` as a stamp and act only while it still matches. A branch
 * flash ends after a fixed time. A loop draft is polled by followUpLoop until the client's map
 * shows the same span or the checks run out. Timers go through schedule, which ties them to this
 * object's life.
 */
#include "songmap/model/MapDrafts.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/ReplyBody.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

using Result = BranchFlash::Result;

bool isWhole(double x) {
    return std::floor(x) == x;
}

// A whole number of bars from a reply, truncated and held within lo…hi.
qint64 boundedBars(double value, qint64 lo, qint64 hi) {
    // The bounds are applied while the value is still a double, because converting an out-of-range
    // double to an integer is undefined.
    return static_cast<qint64>(
        std::clamp(std::trunc(value), static_cast<double>(lo), static_cast<double>(hi)));
}

} // namespace

MapDrafts::MapDrafts(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client) {}

MapDrafts::~MapDrafts() {
    // timers_ holds the handles that have not fired yet, since each one removes itself when it
    // runs.
    for (const engine::TimeBase::Handle handle : std::as_const(timers_)) {
        client_.timeBase().cancel(handle);
    }
}

// Runs `task` once after `seconds`, unless this object is gone by then. That check is why the
// tasks passed in may capture a plain `this`.
engine::TimeBase::Handle MapDrafts::schedule(double seconds, std::function<void()> task) {
    // The callback needs its own handle to leave timers_, but the handle is known only once the
    // time base returns it, so both sides share this holder.
    auto handle = std::make_shared<engine::TimeBase::Handle>(0);
    *handle = client_.timeBase().schedule(seconds, *this,
                                          [self = QPointer(this), handle, task = std::move(task)] {
                                              if (self) {
                                                  self->timers_.remove(*handle);
                                                  task();
                                              }
                                          });
    timers_.insert(*handle);
    return *handle;
}

// ---- Take branch --------------------------------------------------------------------------

void MapDrafts::takeBranch(qint64 stepIndex, qint64 step, const QString& label, qint64 labelIndex) {
    BranchFlash flash;
    flash.stepIndex = stepIndex;
    flash.labelIndex = labelIndex;
    flash.label = label;
    flash.at = client_.now();
    flash.result = Result::Sent;
    // Published before the request goes out, so the reply handler finds a flash with its stamp.
    setBranchFlash(flash);
    const double stamp = flash.at;

    client_.actWithReply(
        QStringLiteral("take_branch"),
        QJsonObject{{QStringLiteral("step"), step}, {QStringLiteral("label"), label}},
        [self = QPointer(this), stamp](int status, const QString& body) {
            if (self) {
                self->handleTakeBranchReply(status, body, stamp);
            }
        });
    // Counted from the request, not from the answer: a reply that comes after flashSeconds finds
    // no flash and is dropped. The stamp test keeps this timer from ending a newer flash.
    schedule(flashSeconds, [this, stamp] {
        if (!branchFlash_ || branchFlash_->at == stamp) {
            setBranchFlash(std::nullopt);
        }
    });
}

void MapDrafts::handleTakeBranchReply(int status, const QString& body, double stamp) {
    if (!branchFlash_ || branchFlash_->at != stamp) {
        return;
    }
    const std::optional<QJsonObject> reply = engine::replyObject(body);
    const std::optional<QString> error = reply ? engine::errorText(*reply) : std::nullopt;
    // The result for whatever the tests below do not recognise, including a body that gives no
    // reply object.
    Result result = Result::NotFound;
    // An engine without this action can show it by HTTP status or by an error text, so both are
    // checked before acceptance.
    if (status == 404 || status == 405 ||
        (error && error->startsWith(QLatin1String("unknown action")))) {
        result = Result::Unsupported;
    } else if (reply && (engine::accepted(*reply) || reply->value(QStringLiteral("result")) ==
                                                         QJsonValue(QStringLiteral("ok")))) {
        result = Result::Ok;
    }
    BranchFlash flash = *branchFlash_;
    flash.result = result;
    setBranchFlash(flash);
}

// ---- Loop drafts --------------------------------------------------------------------------------

void MapDrafts::requestLoop(double start, double bars) {
    // Bounded: a start inside the longest song, 1 to 16 bars; what is no number
    // becomes the smallest value.
    start = std::isnan(start) ? 0 : std::clamp(start, 0.0, static_cast<double>(maxLoopStart));
    bars = std::isnan(bars) ? 1 : std::clamp(bars, 1.0, static_cast<double>(maxLoopBars));
    // Cannot leave 1 to 16, as bars is already clamped; halves round up, so 2.5 becomes 3.
    const auto rounded = static_cast<qint64>(std::round(bars));
    const bool whole = isWhole(start) && isWhole(bars);
    const double now = client_.now();

    client_.loopRequested(rounded, now);

    LoopDraft draft;
    // The provisional whole-bar span drops the fraction of the start but rounds the length: 4.5
    // for 2.5 bars gives start 4 with 3 bars, until the reply names the applied span.
    draft.span = engine::LoopSpan{static_cast<qint64>(start), rounded};
    draft.live = false;
    draft.at = now;
    // Only a fractional request keeps its own bracket; without one, shownSpan draws the whole-bar
    // span.
    if (!whole) {
        draft.reqStart = start;
        draft.reqBars = bars;
    }
    setLoopDraft(draft);

    // Fractional values are sent as dragged, leaving the snapping to the engine.
    const QJsonObject value =
        whole ? QJsonObject{{QStringLiteral("start"), static_cast<qint64>(start)},
                            {QStringLiteral("bars"), rounded}}
              : QJsonObject{{QStringLiteral("start"), start}, {QStringLiteral("bars"), bars}};
    const double stamp = now;
    client_.actWithReply(
        QStringLiteral("loop"), value,
        [self = QPointer(this), stamp, draft, start, bars](int status, const QString& body) {
            if (self) {
                self->handleLoopReply(status, body, stamp, draft, start, bars);
            }
        });
    followUpLoop(stamp, 0);
}

void MapDrafts::handleLoopReply(int /*status*/, const QString& body, double stamp,
                                const LoopDraft& sent, double requestedStart,
                                double requestedBars) {
    if (!loopDraft_ || loopDraft_->at != stamp) {
        return;
    }
    LoopDraft answered = *loopDraft_;
    // Set before the body is read, so even a reply without a usable span lets followUpLoop finish
    // early once the map's loop matches the draft.
    answered.answered = true;
    setLoopDraft(answered);

    const std::optional<QJsonObject> reply = engine::replyObject(body);
    if (!reply) {
        return;
    }
    const QJsonObject applied = reply->value(QStringLiteral("applied")).toObject();
    const std::optional<double> appliedStart = engine::numberAt(applied, QStringLiteral("start"));
    if (!appliedStart) {
        return;
    }
    // The engine's numbers are held inside the song, so nothing below can overflow.
    const qint64 s = boundedBars(*appliedStart, 0, maxLoopStart);
    qint64 n = 0;
    if (const auto barsValue = engine::numberAt(applied, QStringLiteral("bars"))) {
        // When both are present, "bars" wins over "end".
        n = boundedBars(*barsValue, 1, maxAppliedBars);
    } else if (const auto end = engine::numberAt(applied, QStringLiteral("end"))) {
        // "end" is exclusive: start 8 with end 12 gives 4 bars. An end at or before the start is
        // raised to 1 bar.
        n = boundedBars(std::trunc(std::clamp(*end, -1e12, 1e12)) - static_cast<double>(s), 1,
                        maxAppliedBars);
    } else {
        return;
    }
    const engine::LoopSpan span{s, n};

    const QJsonValue snapped = reply->value(QStringLiteral("snapped"));
    if (snapped.isBool() && snapped.toBool()) {
        // Falls back to the record as it was sent if the draft is gone by now.
        LoopDraft draft = loopDraft_ ? *loopDraft_ : sent;
        // A whole-bar request has no bracket yet, and shownSpan needs one to ease from.
        if (!draft.reqStart) {
            draft.reqStart = requestedStart;
            draft.reqBars = requestedBars;
        }
        draft.span = span;
        const double now = client_.now();
        draft.morphAt = now;
        setLoopDraft(draft);
        // Repeats the call made in requestLoop, now with the applied length.
        client_.loopRequested(n, now);

        engine::Toast toast;
        toast.kind = engine::Toast::Kind::Notice;
        // A request of 2.5 bars from 4.5, applied as start 4 with 3 bars, reads "loop snapped to
        // bars 5–7", with the detail "asked for 2.5 bars from bar 5.5".
        toast.title = QStringLiteral("loop snapped to bars %1\u2013%2").arg(s + 1).arg(s + n);
        toast.detail = QStringLiteral("asked for %1 bar%2 from bar %3; loops are whole bars")
                           .arg(barNumberText(requestedBars),
                                requestedBars == 1 ? QString() : QStringLiteral("s"),
                                barNumberText(requestedStart + 1));
        client_.toast(std::move(toast), toastSeconds);
        return;
    }
    // Without a snap the applied span is taken over without easing; followUpLoop compares it with
    // the map's loop, so a stale span would keep the draft until its last check.
    if (loopDraft_ && !(loopDraft_->span == span)) {
        LoopDraft draft = *loopDraft_;
        draft.span = span;
        setLoopDraft(draft);
    }
}

// Checks every 0.1 s, at most 20 times, so an unconfirmed draft goes after about 2 s. A draft with
// another stamp ends the chain.
void MapDrafts::followUpLoop(double stamp, int checks) {
    schedule(followUpInterval, [this, stamp, checks] {
        if (!loopDraft_ || loopDraft_->at != stamp) {
            return;
        }
        const LoopDraft& draft = *loopDraft_;
        const std::optional<engine::LoopSpan>& mapLoop = client_.map().loop;
        bool done = false;
        if (draft.answered && mapLoop && *mapLoop == draft.span) {
            // After a snap the draft stays beyond the 0.45 s easing, so the bracket comes to rest
            // before it disappears.
            done = !draft.morphAt || client_.now() - *draft.morphAt > settleAfterSnap;
        }
        if (!done && checks + 1 < followUpChecks) {
            followUpLoop(stamp, checks + 1);
            return;
        }
        setLoopDraft(std::nullopt);
    });
}

// ---- State
// ---------------------------------------------------------------------------------------

void MapDrafts::setBranchFlash(const std::optional<BranchFlash>& flash) {
    engine::publishIfChanged(this, branchFlash_, flash, &MapDrafts::branchFlashChanged);
}

void MapDrafts::setLoopDraft(const std::optional<LoopDraft>& draft) {
    engine::publishIfChanged(this, loopDraft_, draft, &MapDrafts::loopDraftChanged);
}

// Each call stamps a fresh draft, so replies and checks of an earlier request no longer match. The
// span is clamped to the limits requestLoop uses.
void MapDrafts::setLiveLoopDraft(qint64 start, qint64 bars) {
    LoopDraft draft;
    draft.span = engine::LoopSpan{std::clamp<qint64>(start, 0, maxLoopStart),
                                  std::clamp<qint64>(bars, 1, maxLoopBars)};
    draft.live = true;
    draft.at = client_.now();
    setLoopDraft(draft);
}

QVariant MapDrafts::branchFlashValue() const {
    // With no flash this is an invalid QVariant, which QML sees as undefined.
    return branchFlash_ ? QVariant::fromValue(*branchFlash_) : QVariant();
}

QVariant MapDrafts::loopDraftValue() const {
    return loopDraft_ ? QVariant::fromValue(*loopDraft_) : QVariant();
}

} // namespace songmap
