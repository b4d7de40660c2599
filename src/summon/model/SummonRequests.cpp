/*
 * Carries the panel from opening, through reading the words, to a summon and its answer. Words go
 * to the engine or, in the mock, to the in-app parser, and a reading from either ends in
 * applyReading. A summon's send time serves as its identity: the timer and the reply carry it, and
 * compare it with landing_ and lastSummonAt_ to ignore outdated events. Mid-song, the bar is
 * announced once both the engine's answer and the landing time have come, in either order.
 * Callbacks hold a QPointer, since the model may be gone when they run.
 */
#include "engine/model/EngineClient.h"
#include "songmap/model/ListeningBack.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonParser.h"
#include "summon/model/SummonReplies.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

// The panel's conversation with the engine: opening and closing, reading the
// user's words, summoning with the fresh and mid-song landings, and what each
// answer (or its absence) means.

namespace summon {

namespace {

constexpr double summonHold = 4.0;     // the summoned arc stays on the map
constexpr double landingMargin = 0.12; // the announcement follows the bar
// Lower limit in seconds for the wait, used when the next bar is almost there.
constexpr double shortestLanding = 0.25;
constexpr double slowestLandingTempo = 30;
constexpr double freshNoticeSeconds = 4;
constexpr double landedNoticeSeconds = 4;
constexpr double noticeSeconds = 5;
constexpr double configureNoticeSeconds = 6;
constexpr double mockParseDelay = 0.22;

const QString& summonAction() {
    static const QString name = QStringLiteral("summon");
    return name;
}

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

void SummonModel::toast(const QString& title, const QString& detail, double seconds) {
    engine::Toast notice;
    notice.kind = engine::Toast::Kind::Notice;
    notice.title = title;
    notice.detail = detail;
    client_.toast(std::move(notice), seconds);
}

// The listening flag is cleared even when no speech hook is set, so the panel cannot stay in the
// listening state.
void SummonModel::stopSpeech() {
    if (neighbours_.stopSpeech) {
        neighbours_.stopSpeech();
    }
    talk_->setListening(false);
}

// Null is accepted; isTransportStopped then counts listening back as inactive.
void SummonModel::setListeningBack(const songmap::ListeningBack* listening) {
    listening_ = listening;
}

// Decides between a fresh summon and a mid-song landing. A loaded map, a finished song or an
// active review counts as not stopped, even when the transport reads "stopped".
bool SummonModel::isTransportStopped() const {
    const bool listeningBack = listening_ && listening_->review().active;
    return client_.map().path.isEmpty() && client_.transport() == QLatin1String("stopped") &&
           !client_.songComplete() && !listeningBack;
}

// ---- Opening and closing ------------------------------------------------------

void SummonModel::openSummon() {
    if (!panelAvailable_) {
        return;
    }
    if (neighbours_.libraryOpen && neighbours_.closeLibrary && neighbours_.libraryOpen()) {
        neighbours_.closeLibrary();
    }
    const QString arc = QStringLiteral("arc");
    // A dirty draft holds the user's unsent edits and is kept. Its arc goes back on the map,
    // without an expiry, only if the arc was touched or has a caption. A clean draft is reset
    // first, and its seed is looked at afterwards.
    if (draft_->dirty()) {
        if (draft_->touched().contains(arc) || draft_->captions().contains(arc)) {
            arc_->arcOverride = draft_->intent().energyArc;
            arc_->arcHoldUntil.reset();
            refreshMapEnergy();
        }
    } else {
        resetDraft();
        // Peaks are loaded only for a path other than the one already noted, so reopening with the
        // same seed does not load them again.
        if (draft_->intent().seed && !draft_->intent().seed->path.isEmpty() &&
            draft_->intent().seed->path != seed_->peaksPath()) {
            seed_->setPeaksPath(draft_->intent().seed->path);
            seed_->loadPeaks(draft_->intent().seed->path);
        }
    }
    talk_->setOpen(true);
    sendSummonOpen(true);
}

void SummonModel::sendSummonOpen(bool open) {
    if (talk_->supported() && !mock_) {
        client_.act(summonAction(), QJsonObject{{QStringLiteral("open"), open}});
    }
}

// Also drops any waiting landing, so a caller that still needs its data must copy it first. After
// a summon the current arcOverride is kept and the draft becomes clean; otherwise the override
// returns to the mock's arc or to none.
void SummonModel::closeSummon(bool afterSummon) {
    if (talk_->listening()) {
        stopSpeech();
    }
    seed_->stopPlayback();
    talk_->setOpen(false);
    cancelLanding();
    arc_->setDragging(std::nullopt);
    if (afterSummon) {
        draft_->setDirty(false);
        // With the engine, the arc set by summonNow is held for four seconds: closing at 100 holds
        // it until 104. The mock holds it with distantFuture.
        arc_->arcHoldUntil = mock_ ? distantFuture : now() + summonHold;
    } else {
        if (mock_ && mock_->intent) {
            arc_->arcOverride = mock_->intent->energyArc;
        } else {
            arc_->arcOverride.reset();
        }
        arc_->arcHoldUntil =
            arc_->arcOverride ? std::optional<double>(distantFuture) : std::nullopt;
    }
    refreshMapEnergy();
    sendSummonOpen(false);
}

// Each press undoes one layer: first the menu, then listening, then the panel itself.
void SummonModel::summonEscape() {
    if (talk_->menuOpen()) {
        talk_->setMenuOpen(false);
        return;
    }
    if (talk_->listening()) {
        stopSpeech();
        return;
    }
    closeSummon(false);
}

// ---- Reading the user's words ---------------------------------------------------

void SummonModel::parseSummonText(const QString& words) {
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    draft_->editIntent([&trimmed](engine::Intent& draft) { draft.text = trimmed; });
    // submitWords compares against this trimmed text to tell whether the words were already read.
    talk_->setLastParsedText(trimmed);
    talk_->setParsing(true);
    talk_->setParseNote(std::nullopt);
    if (mock_) {
        // The words are read at once, against the draft of this moment; only the delivery is
        // delayed.
        const SummonParser::Result read = SummonParser::parse(trimmed, draft_->intent());
        client_.timeBase().schedule(
            mockParseDelay, *this, [self = QPointer<SummonModel>(this), read] {
                if (!self) {
                    return;
                }
                // The mock is tested again because this runs later than the check above.
                if (self->mock_) {
                    self->mock_->lastParse = read.parse;
                }
                self->applyReading(read.intent, read.parse,
                                   QStringLiteral("mock parser (VelmorinMockSummon)"));
            });
        return;
    }
    // Set before the request goes out, so that the reply handler's reset comes after it.
    awaitingParse = now();
    client_.actWithReply(
        summonAction(), QJsonObject{{QStringLiteral("text"), trimmed}},
        [self = QPointer<SummonModel>(this), trimmed](int status, const QString& body) {
            if (self) {
                self->handleParseReply(status, body, trimmed);
            }
        });
}

void SummonModel::submitWords() {
    const QString words = draft_->intent().text.trimmed();
    if (words.isEmpty()) {
        summonNow();
        return;
    }
    // New words are read first and summoned by a second submit: with "dark house", the first
    // submit reads and the next one summons. Submitting while a reading is under way reads again.
    if (words != talk_->lastParsedText() || talk_->parsing()) {
        parseSummonText(words);
        return;
    }
    summonNow();
}

void SummonModel::readInApp(const QString& words, const QString& note) {
    const SummonParser::Result read = SummonParser::parse(words, draft_->intent());
    applyReading(read.intent, read.parse, note);
}

void SummonModel::handleParseReply(int status, const QString& body, const QString& words) {
    const ReplyBody reply = readReplyBody(body);
    switch (replyOutcome(status, reply, true)) {
    case ReplyOutcome::NoAnswer:
        // Nothing came back: the words are still read, and the note says why.
        awaitingParse.reset();
        readInApp(words, QStringLiteral("read in the app: the sound engine did not answer"));
        return;
    case ReplyOutcome::TooOld:
        awaitingParse.reset();
        readInApp(words, QStringLiteral("read in the app: needs a newer sound engine"));
        return;
    case ReplyOutcome::Refused:
        awaitingParse.reset();
        // A refusal brings no reading to apply, so the parsing state is ended here.
        talk_->setParsing(false);
        talk_->setParseNote(reply.error.isEmpty()
                                ? QStringLiteral("Summon could not read that (HTTP %1)").arg(status)
                                : reply.error);
        return;
    case ReplyOutcome::Answered:
        break;
    }
    // When the body does not decode, awaitingParse stays set on purpose of the return below, and
    // the draft is untouched.
    std::optional<engine::ParseReply> read = engine::decodeParseReply(body.toUtf8());
    if (!read) {
        return; // the snapshot's reading completes the request
    }
    if (read->intent) {
        // The same clamps as an intent from a snapshot before it reaches the
        // draft.
        engine::sanitizeIntent(*read->intent);
    }
    awaitingParse.reset();
    applyReading(read->intent, read->reading);
}

// ---- Summoning ------------------------------------------------------------------

void SummonModel::summonNow() {
    // A mid-song summon still waiting to land blocks another one.
    if (talk_->pendingSince()) {
        return;
    }
    if (talk_->listening()) {
        stopSpeech();
    }
    engine::Intent intent = draft_->intent();
    if (intent.text.isEmpty()) {
        intent.text = talk_->lastParsedText();
    }
    draft_->setIntent(intent);
    // Taken before anything is sent, because the reply must be judged by the transport as it was
    // at this point.
    const bool fresh = isTransportStopped();
    const double sentAt = now();
    lastSummonAt_ = sentAt;
    if (mock_) {
        mock_->summon(intent, fresh);
    } else {
        client_.actWithReply(summonAction(), engine::intentWireDictionary(intent),
                             [self = QPointer<SummonModel>(this), intent, fresh,
                              sentAt](int status, const QString& body) {
                                 if (self) {
                                     self->handleSummonReply(status, body, intent, fresh, sentAt);
                                 }
                             });
    }
    // Must precede closeSummon(true), which keeps this override and gives it its hold time.
    arc_->arcOverride = intent.energyArc;

    if (fresh) {
        closeSummon(true);
        // An engine announces the summon once it has taken it; the mock takes
        // it at once.
        if (mock_) {
            toast(QStringLiteral("Summoned") + dot() + intentSummary(dot(), intent),
                  QStringLiteral("press a key or space to begin"), freshNoticeSeconds);
        }
        return;
    }

    const engine::LiveClock& clock = client_.clock();
    // The floor of 30 prevents a division by zero and caps the wait of a stopped clock at 240 / 30
    // = 8 seconds. A running clock at 120 with 1.5 beats left waits 1.5 * 60 / 120 = 0.75 seconds;
    // a stopped one at 120 waits 2 seconds, four beats.
    const double tempo = std::max(clock.bpm, slowestLandingTempo);
    const double wait =
        std::max(clock.running ? clock.beatsToNextBar(sentAt) * 60.0 / tempo : 240.0 / tempo,
                 shortestLanding);
    // A bar position of 6.4 gives 6 + 2 = 8 as the announced bar.
    const qint64 bar = static_cast<qint64>(std::floor(clock.barPosition(sentAt))) + 2;
    startLanding(sentAt, sentAt + wait, bar, intent);
    // The mock sends no reply, so the landing counts as answered at once. This needs the landing_
    // that startLanding has just stored.
    if (mock_) {
        landing_->answered = true;
    }
}

void SummonModel::startLanding(double sentAt, double due, qint64 bar,
                               const engine::Intent& intent) {
    // Comes first because it clears the pending times that are set next.
    cancelLanding();
    talk_->setPendingSince(sentAt);
    talk_->setPendingDue(due);
    Landing landing;
    landing.sentAt = sentAt;
    landing.bar = bar;
    landing.intent = intent;
    // The timer runs 0.12 seconds past the bar: due in 0.75 seconds means a delay of 0.87. A
    // moment already past gives a delay of zero.
    landing.task = client_.timeBase().schedule(std::max(due + landingMargin - now(), 0.0), *this,
                                               [self = QPointer<SummonModel>(this), sentAt] {
                                                   if (self) {
                                                       self->landingDue(sentAt);
                                                   }
                                               });
    landing_ = std::move(landing);
}

void SummonModel::landingDue(double sentAt) {
    // Drops a timer whose landing was cancelled or replaced. Comparing the doubles exactly works
    // because they are copies of one value.
    if (!landing_ || landing_->sentAt != sentAt || talk_->pendingSince() != sentAt) {
        return;
    }
    // The task is running now, so its handle is dropped and cancelLanding will not try to cancel
    // it.
    landing_->task.reset();
    landing_->due = true;
    // The bar is announced only for a summon the engine took; one still
    // waiting for its answer is announced when the answer comes.
    if (landing_->answered) {
        announceLanding();
    }
}

void SummonModel::announceLanding() {
    // Copied because closeSummon resets landing_ through cancelLanding, while the notice still
    // needs the bar and the intent.
    const Landing landed = *landing_;
    closeSummon(true);
    toast(QStringLiteral("Summoned on bar %1").arg(landed.bar), intentSummary(dot(), landed.intent),
          landedNoticeSeconds);
}

// Works without a landing too: the pending times are cleared either way, which lets summonNow run
// again.
void SummonModel::cancelLanding() {
    if (landing_ && landing_->task) {
        client_.timeBase().cancel(*landing_->task);
    }
    landing_.reset();
    talk_->setPendingSince(std::nullopt);
    talk_->setPendingDue(std::nullopt);
}

void SummonModel::handleSummonReply(int status, const QString& body, const engine::Intent& intent,
                                    bool fresh, double sentAt) {
    const ReplyBody reply = readReplyBody(body);
    // Without the extra flag, a 422 is a refusal here, unlike in handleParseReply.
    const ReplyOutcome outcome = replyOutcome(status, reply);
    if (outcome == ReplyOutcome::Answered) {
        if (fresh) {
            // Only the latest summon is announced; an answer to an earlier one stays silent.
            if (lastSummonAt_ == sentAt) {
                toast(QStringLiteral("Summoned") + dot() + intentSummary(dot(), intent),
                      QStringLiteral("press a key or space to begin"), freshNoticeSeconds);
            }
        } else if (landing_ && landing_->sentAt == sentAt) {
            // An answer ahead of the bar only marks the landing, and landingDue announces it. One
            // that comes after the bar announces it here.
            landing_->answered = true;
            if (landing_->due) {
                announceLanding();
            }
        }
        return;
    }
    // The landing is undone before any notice, so no bar can be announced for a failed summon.
    summonFailed(sentAt);
    switch (outcome) {
    case ReplyOutcome::NoAnswer:
        toast(QStringLiteral("Summon"),
              QStringLiteral("The sound engine did not answer. Your draft is kept."),
              noticeSeconds);
        break;
    case ReplyOutcome::TooOld:
        configureFallback(intent, fresh);
        break;
    case ReplyOutcome::Refused:
        toast(QStringLiteral("Summon"), errorOrStatus(reply, status), noticeSeconds);
        break;
    case ReplyOutcome::Answered:
        break;
    }
}

void SummonModel::summonFailed(double sentAt) {
    // Nothing landed: no bar is announced, and the draft stays the user's so
    // that reopening the panel shows it again.
    if (landing_ && landing_->sentAt == sentAt) {
        cancelLanding();
    }
    // A fresh summon has already marked the draft clean when it closed the panel; without this,
    // openSummon would reset it.
    draft_->setDirty(true);
    // The arc is withdrawn only when the panel is closed and no later summon has set its own.
    if (lastSummonAt_ == sentAt && !talk_->open()) {
        arc_->arcOverride.reset();
        arc_->arcHoldUntil.reset();
        refreshMapEnergy();
    }
}

// Only a fresh start sends the reduced "configure" request; mid-song, nothing is sent and the
// notice says so.
void SummonModel::configureFallback(const engine::Intent& intent, bool fresh) {
    if (fresh) {
        client_.act(QStringLiteral("configure"), configureValue(intent));
        toast(QStringLiteral("Set key, tempo and length"),
              QStringLiteral("Genre, mood, arc, palette and feel need a newer sound engine. ") +
                  newerEngine(),
              configureNoticeSeconds);
        return;
    }
    toast(QStringLiteral("Summon needs a newer sound engine"),
          QStringLiteral("Nothing was changed mid-song. ") + newerEngine(), noticeSeconds);
}

} // namespace summon
