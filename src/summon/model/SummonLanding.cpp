/*
 * Sends the draft as a summon and follows it until it lands or fails. With the transport stopped,
 * the panel closes at once and, without the mock, the notice waits for the engine's answer. Mid
 * song, a pending landing needs both its bar time and the engine's acceptance; these may come in
 * either order, and the second one announces it. The send time identifies a summon: the timer and
 * the reply carry it, so a landing that was cancelled or replaced is not announced by them.
 */
#include "summon/model/SummonLanding.h"

#include "engine/model/EngineClient.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonNotice.h"
#include "summon/model/SummonReplies.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

// Summoning with the fresh and mid-song landings, and what each answer (or
// its absence) means.

namespace summon {

namespace {

constexpr double landingMargin = 0.12; // the announcement follows the bar
// The shortest wait in seconds, for a summon sent just ahead of a bar line.
constexpr double shortestLanding = 0.25;
// Slower tempos are treated as 30, which also keeps a tempo of 0 out of the divisions below.
constexpr double slowestLandingTempo = 30;
constexpr double freshNoticeSeconds = 4;
constexpr double landedNoticeSeconds = 4;
constexpr double noticeSeconds = 5;
constexpr double configureNoticeSeconds = 6;

const QString& dot() {
    static const QString text = QStringLiteral(" \u00b7 ");
    return text;
}

const QString& newerEngine() {
    static const QString text =
        QStringLiteral("This needs a newer sound engine. Please reinstall Velmorin.");
    return text;
}

} // namespace

SummonLanding::SummonLanding(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

// A set pendingSince is what blocks a second summon; cancel() clears it, so each way of ending a
// landing must go through there.
void SummonLanding::summonNow() {
    SummonConversation& talk = model_.conversation();
    if (talk.pendingSince()) {
        return;
    }
    if (talk.listening()) {
        model_.stopSpeech();
    }
    engine::Intent intent = model_.draft().intent();
    // A draft without text takes the last parsed words. Writing the intent back keeps the draft
    // equal to what is sent.
    if (intent.text.isEmpty()) {
        intent.text = talk.lastParsedText();
    }
    model_.draft().setIntent(intent);
    // Read once and carried into the reply, because the transport may have started by the time the
    // answer comes.
    const bool fresh = model_.isTransportStopped();
    const double sentAt = model_.now();
    lastSummonAt_ = sentAt;
    MockSummon* mock = model_.mockSummon();
    if (mock) {
        mock->summon(intent, fresh);
    } else {
        model_.client().actWithReply(QStringLiteral("summon"), engine::intentWireDictionary(intent),
                                     [self = QPointer<SummonLanding>(this), intent, fresh,
                                      sentAt](int status, const QString& body) {
                                         if (self) {
                                             self->handleSummonReply(status, body, intent, fresh,
                                                                     sentAt);
                                         }
                                     });
    }
    // Set before the panel closes, since closeSummon(true) refreshes the map from this override.
    model_.arc().arcOverride = intent.energyArc;

    if (fresh) {
        model_.closeSummon(true);
        // An engine announces the summon once it has taken it; the mock takes
        // it at once.
        if (mock) {
            showNotice(model_.client(),
                       QStringLiteral("Summoned") + dot() + intentSummary(dot(), intent),
                       QStringLiteral("press a key or space to begin"), freshNoticeSeconds);
        }
        return;
    }

    // Seconds until the next bar. At 120 bpm with 3 beats to go this is 3 * 60 / 120 = 1.5; with
    // the clock not running it is 240 / 120 = 2, one bar of four beats. With 0.4 beats to go the
    // result, 0.2, is raised to 0.25.
    const engine::LiveClock& clock = model_.client().clock();
    const double tempo = std::max(clock.bpm, slowestLandingTempo);
    const double wait =
        std::max(clock.running ? clock.beatsToNextBar(sentAt) * 60.0 / tempo : 240.0 / tempo,
                 shortestLanding);
    // A position of 7.6 gives 7 + 2 = 9, the next bar's number counted from 1 when positions count
    // from 0.
    const qint64 bar = static_cast<qint64>(std::floor(clock.barPosition(sentAt))) + 2;
    start(sentAt, sentAt + wait, bar, intent);
    // The mock sends no reply through handleSummonReply, so its landing counts as answered from
    // the start. This must follow start(), which creates the pending landing.
    if (mock) {
        pending_->answered = true;
    }
}

// Cancels first, so that an older timer is stopped before its handle is replaced; cancel() also
// clears the two pending times, which is why they are set after it. The timer runs to the due time
// plus the margin: due in 1.5 s, it fires after 1.62 s. A due time already past gives a delay of
// 0.
void SummonLanding::start(double sentAt, double due, qint64 bar, const engine::Intent& intent) {
    cancel();
    model_.conversation().setPendingSince(sentAt);
    model_.conversation().setPendingDue(due);
    Pending landing;
    landing.sentAt = sentAt;
    landing.bar = bar;
    landing.intent = intent;
    landing.task =
        model_.client().timeBase().schedule(std::max(due + landingMargin - model_.now(), 0.0),
                                            *this, [self = QPointer<SummonLanding>(this), sentAt] {
                                                if (self) {
                                                    self->landingDue(sentAt);
                                                }
                                            });
    pending_ = std::move(landing);
}

void SummonLanding::landingDue(double sentAt) {
    if (!pending_ || pending_->sentAt != sentAt || model_.conversation().pendingSince() != sentAt) {
        return;
    }
    // The timer has fired, so its handle is dropped; otherwise the cancel() reached through
    // announce() would try to cancel a finished task.
    pending_->task.reset();
    pending_->due = true;
    // The bar is announced only for a summon the engine took; one still
    // waiting for its answer is announced when the answer comes.
    if (pending_->answered) {
        announce();
    }
}

// Needs a pending landing. It works on a copy because closeSummon() calls cancel(), which empties
// pending_ before the notice reads the bar and the intent.
void SummonLanding::announce() {
    const Pending landed = *pending_;
    model_.closeSummon(true);
    announceNotice(model_.client(), QStringLiteral("Summoned on bar %1").arg(landed.bar),
                   intentSummary(dot(), landed.intent), landedNoticeSeconds);
}

// Works without a pending landing too, and then just clears the conversation's pending times. The
// request already sent is not withdrawn; its later acceptance finds no matching landing and
// announces nothing.
void SummonLanding::cancel() {
    if (pending_ && pending_->task) {
        model_.client().timeBase().cancel(*pending_->task);
    }
    pending_.reset();
    model_.conversation().setPendingSince(std::nullopt);
    model_.conversation().setPendingDue(std::nullopt);
}

// An accepted fresh summon is announced only if no later summon was sent. An accepted mid-song one
// is marked answered, and announced here only when its bar has already come. The other outcomes go
// through failed() before their notice is shown.
void SummonLanding::handleSummonReply(int status, const QString& body, const engine::Intent& intent,
                                      bool fresh, double sentAt) {
    const ReplyBody reply = readReplyBody(body);
    const ReplyOutcome outcome = replyOutcome(status, reply);
    if (outcome == ReplyOutcome::Answered) {
        if (fresh) {
            if (lastSummonAt_ == sentAt) {
                announceNotice(model_.client(),
                               QStringLiteral("Summoned") + dot() + intentSummary(dot(), intent),
                               QStringLiteral("press a key or space to begin"), freshNoticeSeconds);
            }
        } else if (pending_ && pending_->sentAt == sentAt) {
            pending_->answered = true;
            if (pending_->due) {
                announce();
            }
        }
        return;
    }
    failed(sentAt);
    switch (outcome) {
    case ReplyOutcome::NoAnswer:
        showNotice(model_.client(), QStringLiteral("Summon"),
                   QStringLiteral("The sound engine did not answer. Your draft is kept."),
                   noticeSeconds);
        break;
    case ReplyOutcome::TooOld:
        configureFallback(intent, fresh);
        break;
    case ReplyOutcome::Refused:
        showNotice(model_.client(), QStringLiteral("Summon"), errorOrStatus(reply, status),
                   noticeSeconds);
        break;
    // Already returned above; listed so that the switch names this outcome too.
    case ReplyOutcome::Answered:
        break;
    }
}

void SummonLanding::failed(double sentAt) {
    // Nothing landed: no bar is announced, and the draft stays the user's so
    // that reopening the panel shows it again.
    if (pending_ && pending_->sentAt == sentAt) {
        cancel();
    }
    model_.draft().setDirty(true);
    // A fresh summon has closed the panel and left its arc on the map with a hold, so both are
    // taken back and the map is redrawn. With the panel open the arc stays, and a later summon's
    // arc is not touched by an older failure.
    if (lastSummonAt_ == sentAt && !model_.conversation().open()) {
        model_.arc().arcOverride.reset();
        model_.arc().arcHoldUntil.reset();
        model_.energy().refreshMapEnergy();
    }
}

// Runs after failed(), so the draft is already dirty again. The configure request has no reply
// handler here, and its notice shows without waiting for an answer.
void SummonLanding::configureFallback(const engine::Intent& intent, bool fresh) {
    if (fresh) {
        model_.client().act(QStringLiteral("configure"), configureValue(intent));
        showNotice(
            model_.client(), QStringLiteral("Set key, tempo and length"),
            QStringLiteral("Genre, mood, arc, palette and feel need a newer sound engine. ") +
                newerEngine(),
            configureNoticeSeconds);
        return;
    }
    showNotice(model_.client(), QStringLiteral("Summon needs a newer sound engine"),
               QStringLiteral("Nothing was changed mid-song. ") + newerEngine(), noticeSeconds);
}

} // namespace summon
