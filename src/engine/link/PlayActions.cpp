/*
 * Turns key, transport, loop, pad and knob input into named actions sent through EngineClient.
 * Optional hooks take over some of that input while listening back; where a hook is empty, the
 * method goes on to its ordinary action. Counters and the requested loop length are updated before
 * the action is sent. Only press and seek read the engine's reply, in callbacks that do nothing
 * once this object is gone. Knob values are noted on the client at once, but reach the engine
 * through the throttle, which calls sendKnob.
 */
#include "engine/link/PlayActions.h"

#include "engine/link/LoopCycle.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/ReplyBody.h"

#include <QJsonObject>

namespace engine {

namespace {

constexpr double noticeSeconds = 5.0;

Toast notice(const QString& title, const QString& detail) {
    Toast toast;
    toast.kind = Toast::Kind::Notice;
    toast.title = title;
    toast.detail = detail;
    return toast;
}

} // namespace

// The throttle's two callbacks keep a reference to the client and a pointer to this object, so the
// client must outlive this object.
PlayActions::PlayActions(EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , throttle_(
          client.timeBase(),
          [&client](const QString& name, double at) { client.noteKnobTouched(name, at); },
          [this](const QString& name, double value) { sendKnob(name, value); }) {}

bool PlayActions::reviewActive() const {
    return client_.listening().active;
}

// True for an installed imitation even while it is inactive; playPause needs that to start
// listening back from a finished song.
bool PlayActions::mockReviewExists() const {
    return client_.listening().imitation.has_value();
}

bool PlayActions::mockReviewActive() const {
    const std::optional<ListeningState::Imitation> mock = client_.listening().imitation;
    return mock && mock->active;
}

// The checks run in a fixed order: range, held keys, listening back, then the ordinary press.
void PlayActions::press(int index) {
    if (index < 0 || index >= keyCount) {
        return;
    }
    // Tested before the listening-back branch, so a held press reaches neither the review hook nor
    // the engine and counts no hit.
    if (hooks_.keysHeld && hooks_.keysHeld()) {
        return;
    }
    if (reviewActive() && hooks_.reviewKeyPress) {
        hooks_.reviewKeyPress(index);
        return;
    }
    client_.feedback()->bumpKeyHit(index);
    client_.actWithReply(
        QStringLiteral("press"), index, [self = QPointer(this), index](int, const QString& body) {
            // The reply can arrive after this object is destroyed; the QPointer then reads null.
            if (!self) {
                return;
            }
            const auto reply = replyObject(body);
            if (!reply) {
                return;
            }
            const QJsonValue ok = reply->value(QStringLiteral("ok"));
            const QJsonValue needs = reply->value(QStringLiteral("needs"));
            // Only an explicit refusal asks for confirmation: {"ok":false,"needs":"branch"} in
            // answer to key 3 calls setReviewConfirm(3). A missing or non-boolean "ok" is ignored.
            if (ok.isBool() && !ok.toBool() && needs.isString() &&
                needs.toString() == QLatin1String("branch") && self->hooks_.setReviewConfirm) {
                self->hooks_.setReviewConfirm(index);
            }
        });
}

void PlayActions::undo() {
    // Returns before the hit counter, so a refused undo shows the notice but does not count as a
    // hit.
    if (reviewActive()) {
        client_.toast(notice(QStringLiteral("Undo is off while you listen"),
                             QStringLiteral("↩ back to the end first, or press a key to branch "
                                            "from here.")),
                      noticeSeconds);
        return;
    }
    client_.feedback()->bumpUndoHits();
    client_.act(QStringLiteral("undo"));
}

void PlayActions::playPause() {
    const bool reviewing = reviewActive();
    // With the song complete and no review active, play listens back from bar 0 if the engine or
    // the imitation offers it and the hook is set; otherwise it sends "stop". Both ways return, so
    // "start" is not sent from this state.
    if (client_.songComplete() && !reviewing) {
        if ((client_.engineHasReview() || mockReviewExists()) && hooks_.listenFromBar) {
            hooks_.listenFromBar(0);
        } else {
            client_.act(QStringLiteral("stop"));
        }
        return;
    }
    // The imitation comes before the frontier and transport checks, so while it is active play
    // only toggles it and sends nothing from here.
    if (mockReviewActive() && hooks_.toggleMockReview) {
        hooks_.toggleMockReview();
        return;
    }
    // Away from the frontier, play while listening back falls through to the ordinary pause,
    // resume or start.
    if (reviewing && client_.listening().atFrontier && hooks_.exitReview) {
        hooks_.exitReview();
        return;
    }
    const QString& transport = client_.transport();
    if (transport == QLatin1String("playing")) {
        // An engine without transport support gets no "pause"; the player sees a notice and the
        // song goes on.
        if (!client_.engineHasTransport()) {
            client_.toast(notice(QStringLiteral("Pause needs a newer sound engine"),
                                 QStringLiteral("CLEAR ends the song. This needs a newer sound "
                                                "engine. Please reinstall Velmorin.")),
                          noticeSeconds);
            return;
        }
        client_.act(QStringLiteral("pause"));
    } else if (transport == QLatin1String("paused")) {
        client_.act(QStringLiteral("resume"));
    } else {
        client_.act(QStringLiteral("start"));
    }
}

void PlayActions::clearSong() {
    client_.feedback()->bumpClearHits();
    // Pending questions are withdrawn before "stop" goes out, since they refer to the song being
    // cleared.
    if (hooks_.setReviewConfirm) {
        hooks_.setReviewConfirm(std::nullopt);
    }
    if (hooks_.clearMapConfirm) {
        hooks_.clearMapConfirm();
    }
    if (mockReviewActive() && hooks_.endMockReview) {
        hooks_.endMockReview();
    }
    client_.act(QStringLiteral("stop"));
}

void PlayActions::seek(qint64 bar) {
    client_.actWithReply(
        QStringLiteral("seek"), QJsonObject{{QStringLiteral("bar"), bar}},
        [self = QPointer(this), bar](int, const QString& body) {
            if (!self) {
                return;
            }
            const auto reply = replyObject(body);
            if (!reply) {
                return;
            }
            const QJsonValue ok = reply->value(QStringLiteral("ok"));
            // Only an explicit false counts as a refusal; a reply without a boolean "ok" ends here
            // quietly.
            if (!ok.isBool() || ok.toBool()) {
                return;
            }
            const QJsonValue reason = reply->value(QStringLiteral("reason"));
            // A reason such as "past the frontier" goes to the hint hook. It returns even when no
            // hook is set, so this refusal never becomes a toast.
            if (reason.isString() && reason.toString().contains(QLatin1String("frontier"))) {
                if (self->hooks_.showFrontierHint) {
                    self->hooks_.showFrontierHint(bar);
                }
                return;
            }
            const QJsonValue error = reply->value(QStringLiteral("error"));
            // The error text is preferred over the reason; when neither is a string, nothing is
            // shown.
            const QJsonValue message = error.isString() ? error : reason;
            if (message.isString()) {
                self->client_.toast(notice(QStringLiteral("Seek"), message.toString()),
                                    noticeSeconds);
            }
        });
}

// A pending request wins over the length the engine last reported, so the display and cycleLoop
// both work from what was last asked for.
std::optional<qint64> PlayActions::shownLoopBars() const {
    if (const auto& request = client_.loopRequest()) {
        return request->bars;
    }
    return client_.loopBars();
}

void PlayActions::cycleLoop() {
    const std::optional<qint64> current = shownLoopBars();
    std::optional<int> asInt;
    // The bound keeps the narrowing to int harmless: 4294967298 would otherwise become 2 and be
    // taken for a two-bar loop.
    if (current && *current >= 0 && *current <= 1'000'000) {
        asInt = static_cast<int>(*current);
    } else if (current) {
        asInt = -1; // a length set elsewhere: the cycle starts over
    }
    const std::optional<int> next = nextLoopBars(asInt);
    // The request is recorded before the action is sent. No loop travels as a JSON null: from 8
    // the next value is empty, so "bars" is null.
    client_.loopRequested(next ? std::optional<qint64>(*next) : std::nullopt, client_.now());
    client_.act(QStringLiteral("loop"),
                QJsonObject{{QStringLiteral("bars"), next ? QJsonValue(*next) : QJsonValue()}});
}

void PlayActions::hitPad(int position) {
    if (position < 0 || position >= padCount) {
        return;
    }
    // The pad shown at that position (a default past the end of the engine's
    // list) decides the id; an id the engine cannot play is not sent.
    const QList<Pad>& pads = client_.pads();
    // With two pads listed, position 1 uses the engine's second pad and position 3 falls back to
    // the default pad there.
    const qint64 id = position < pads.size() ? pads.at(position).id : defaultPads().at(position).id;
    if (id < 0 || id >= padCount) {
        return;
    }
    // Feedback goes by position and the action by id: position 1 showing id 3 flashes pad 1 and
    // plays 3. It follows the id check, so an unplayable pad does not flash.
    client_.feedback()->bumpPadHit(position);
    client_.act(QStringLiteral("pad"), QJsonObject{{QStringLiteral("id"), id}});
}

void PlayActions::setKnob(const QString& name, double value) {
    // Unlike a key press, a knob turn is only noted by the hook and still goes through.
    if (reviewActive() && hooks_.noteLiveChange) {
        hooks_.noteLiveChange();
    }
    client_.knobTurned(name, value);
    throttle_.set(name, value);
}

void PlayActions::sendKnob(const QString& name, double value) {
    client_.act(QStringLiteral("knob"), knobActionValue(name, value));
}

} // namespace engine
