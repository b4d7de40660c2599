/*
 * Exercises listening back, returning to the end, branching, map clicks, hints and section
 * navigation by feeding snapshots into a rig and comparing the commands sent, the toasts and the
 * review state. Snapshots set what the client believes about the engine, an operation then queues
 * or sends commands, and flushing or running the rig delivers the scripted replies. Replies are
 * scripted before delivery, and time moves only when a test advances it, so grace periods and due
 * times can be checked to a tenth of a second. Bars are counted from 0 in commands and from 1 in
 * texts for the player. Many cases are tables in which an empty toast list means the player is
 * told nothing.
 */
#include "ClientSetters.h"
#include "ReviewRig.h"
#include "TestClass.h"
#include "engine/model/KeyNames.h"
#include "engine/model/PlayFeedback.h"
#include "platform/UserDefaults.h"
#include "songmap/model/MockReview.h"

#include <QSignalSpy>

using namespace rig;
using songmap::GhostTake;

namespace {

// Listening at bar 10 of a 64-bar song, composed up to bar 30.
Snap listening(qint64 bar = 10, qint64 frontier = 30) {
    // The bar is both the engine's own bar and the one being heard, so the clock and the review
    // block agree unless a test sets them apart.
    Snap s;
    s.bar = bar;
    s.review = reviewBlock(true, bar, frontier);
    return s;
}

// Composing at bar `bar`, the engine reporting its frontier there.
Snap composing(qint64 bar = 20) {
    // An inactive block still tells the client that the engine can listen back; leaving the block
    // out means that it can't.
    Snap s;
    s.bar = bar;
    s.review = reviewBlock(false, bar, bar);
    return s;
}

// The toast for both 404 and 405 replies, whichever operation met them. Other HTTP errors name
// their status instead.
const QString tooOld = QStringLiteral(
    "Listening back needs a newer sound engine / Alt-click still branches there (that erases "
    "what follows).");

} // namespace

// The listening-back operations over a scripted transport and hand-moved time.
class ReviewTest : public QObject {
    Q_OBJECT

private slots:
    // The count of drag hints shown is kept in the user defaults and would carry over from one
    // test to the next.
    void init() { platform::userDefaults()->remove(QLatin1String(platform::keys::dragHintShown)); }

    // The play actions reach listening back through hooks, so an unset one would leave a key or
    // button without effect. The second rig shows the difference between having no imitation and
    // having one that is idle.
    void installFillsTheSeams() {
        ReviewRig r;
        const engine::PlayHooks& hooks = r.link->play().hooks();
        QVERIFY(hooks.reviewKeyPress && hooks.listenFromBar && hooks.exitReview &&
                hooks.toggleMockReview && hooks.endMockReview && hooks.noteLiveChange &&
                hooks.showFrontierHint && hooks.setReviewConfirm && hooks.clearMapConfirm);
        QVERIFY(r.client->hasApplier(engine::ApplierSlot::Review));
        QCOMPARE(r.review->parent(), r.client.get());
        QVERIFY(!r.client->listening().imitation); // no imitation unless switched on
        ReviewRig withMock(true);
        QCOMPARE(withMock.client->listening().imitation->active, false);
    }

    // ---- Listening from a bar ------------------------------------------------

    void listenFromBarClamps_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<QString>("sent");
        // The composing rows have their frontier at bar 20 and the listening row at bar 30, so 25
        // becomes 20, 31 becomes 30 and -3 becomes 0. The bar is clamped before sending, and the
        // engine isn't left to refuse it.
        QTest::newRow("composing, within") << false << qint64(7) << R"(review {"bar":7})";
        QTest::newRow("composing, past the frontier")
            << false << qint64(25) << R"(review {"bar":20})";
        QTest::newRow("negative") << false << qint64(-3) << R"(review {"bar":0})";
        QTest::newRow("listening, past the frontier")
            << true << qint64(31) << R"(review {"bar":30})";
    }
    void listenFromBarClamps() {
        QFETCH(bool, active);
        QFETCH(qint64, bar);
        QFETCH(QString, sent);
        ReviewRig r;
        r.apply(active ? listening() : composing());
        r.review->listenFromBar(bar);
        QCOMPARE(r.sender->sent(), QStringList{sent});
        r.sender->flush();
        // Clamping is silent: the player gets no toast about the changed bar.
        QVERIFY(r.toasts().isEmpty());
    }

    // Without a review block the request stops in the client. A toast offers branching as the
    // other way, and no command goes out.
    void listenFromBarWithoutListeningBack() {
        ReviewRig r;
        Snap s;
        s.bar = 12;
        r.apply(s); // no review block: an engine without listening back
        QVERIFY(!r.client->engineHasReview());
        QVERIFY(!r.review->available());
        r.review->listenFromBar(4);
        QVERIFY(r.sender->sent().isEmpty());
        QCOMPARE(r.toasts(), QStringList{QStringLiteral(
                                 "Listening back needs a newer sound engine / Alt-click to branch "
                                 "there instead (that erases what follows).")});
    }

    // Tells apart a refusal inside a 200 reply, an HTTP error, an engine without the command and
    // no answer, which the rig writes as status 0. A refusal shows the engine's own error text
    // after the operation's title.
    void listenFromBarReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("taken") << 200 << R"({"ok":true})" << QStringList{};
        QTest::newRow("refused") << 200 << R"({"ok":false,"error":"no such bar"})"
                                 << QStringList{"Listen / no such bar"};
        QTest::newRow("HTTP error") << 500 << "" << QStringList{"Listen / HTTP 500"};
        QTest::newRow("too old") << 405 << "" << QStringList{tooOld};
        QTest::newRow("no answer")
            << 0 << "" << QStringList{"Listen / The sound engine did not answer."};
    }
    // The reply is scripted before the call and delivered by the flush, so the toast can come only
    // from handling the reply.
    void listenFromBarReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QStringList, toasts);
        ReviewRig r;
        r.apply(composing());
        r.sender->script(QStringLiteral("review"), {{status, body}});
        r.review->listenFromBar(3);
        r.sender->flush();
        QCOMPARE(r.toasts(), toasts);
    }

    // Puts a waiting key, a running return and an open branch card in place at once, then starts
    // listening from another bar. The three must go together, since each refers to the bar that
    // was being heard before.
    void listenFromBarClearsConfirmationsAndAReturn() {
        ReviewRig r;
        r.apply(listening());
        // While listening, a first press only marks the key as waiting and sends nothing.
        r.link->press(2);
        QCOMPARE(r.review->reviewConfirm(), std::optional<int>(2));
        r.review->exitReview();
        QVERIFY(r.review->reviewReturning());
        r.review->branchCard()->askMapBranch(4, std::nullopt);
        QVERIFY(r.review->branchCard()->mapConfirm());
        r.review->listenFromBar(5);
        QVERIFY(!r.review->reviewConfirm());
        QVERIFY(!r.review->branchCard()->mapConfirm());
        QVERIFY(!r.review->reviewReturning());
        QVERIFY(!r.review->reviewReturnDue());
        QCOMPARE(r.sender->sent().last(), QStringLiteral(R"(review {"bar":5})"));
    }

    // ---- Returning to the end ---------------------------------------------------

    void exitReviewOnce() {
        ReviewRig r;
        r.apply(composing());
        // The same call is tried in both states: composing, it does nothing; listening, the first
        // call sends the command and the second finds a return under way. Only one "exit" may
        // reach the engine.
        r.review->exitReview(); // not listening: nothing
        QVERIFY(r.sender->sent().isEmpty());
        r.apply(listening());
        r.review->exitReview();
        r.review->exitReview(); // a return under way is not restarted
        QCOMPARE(r.sender->sent(), QStringList{QStringLiteral(R"(review "exit")")});
        // The review stays visible during the return, before the engine has confirmed anything.
        QVERIFY(r.review->reviewVisible());
    }

    // The label is for the player, the target for the code. In a song still being composed the
    // label is the frontier plus one, 30 giving 31. In a complete one it is the frontier held
    // within 1 and 64, so 70 gives 64 and 0 gives 1.
    void returnLabel_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("frontier");
        QTest::addColumn<int>("label");
        QTest::newRow("complete, frontier past the song") << true << qint64(70) << 64;
        QTest::newRow("complete, frontier 0") << true << qint64(0) << 1;
        QTest::newRow("composing") << false << qint64(30) << 31;
    }
    // The target keeps the raw frontier, even 70 or 0, while the label is limited. The two are
    // checked apart because clamping one must not change the other.
    void returnLabel() {
        QFETCH(bool, complete);
        QFETCH(qint64, frontier);
        QFETCH(int, label);
        ReviewRig r;
        // A snapshot carries 64 at most here; the larger frontier of the first row is put in
        // directly further down.
        Snap s = listening(10, std::min<qint64>(frontier, 64));
        s.complete = complete;
        r.apply(s);
        r.apply(s); // the song-complete flag of the first snapshot is in place
        if (frontier > 64) {
            // Sanitised snapshots never carry it; the imitation's frontier can.
            songmap::ReviewUI ui = r.review->review();
            ui.frontier = frontier;
            r.review->applyReviewSnapshot(ui);
        }
        r.review->exitReview();
        QCOMPARE(r.review->reviewReturnLabel(), label);
        QCOMPARE(r.review->reviewReturnTo(), frontier);
    }

    // The wait is the beats left times 60 over the tempo, with limits. 2 beats at 120 bpm take 1
    // s. 1 beat at 20 bpm would take 3 s but is reckoned at 30 bpm, giving 2 s. 0.01 beats at 600
    // bpm would take 0.001 s and is raised to 0.15 s. A stopped clock counts a full bar, 4 beats
    // or 2 s at 120 bpm.
    void returnDueAtTheNextBarLine_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("beatsLeft");
        QTest::addColumn<double>("due");
        QTest::newRow("tempo floor") << true << 20.0 << 1.0 << 2.0;
        QTest::newRow("shortest") << true << 600.0 << 0.01 << 0.15;
        QTest::newRow("half a bar") << true << 120.0 << 2.0 << 1.0;
        QTest::newRow("stopped clock: a whole bar") << false << 120.0 << 1.0 << 2.0;
    }
    // The expected times are differences from the moment of the call, so the rig's starting time
    // doesn't matter.
    void returnDueAtTheNextBarLine() {
        QFETCH(bool, running);
        QFETCH(double, bpm);
        QFETCH(double, beatsLeft);
        QFETCH(double, due);
        ReviewRig r;
        r.apply(listening());
        // The clock is written after the snapshot, which would otherwise anchor it to its own bar
        // and tempo.
        engine::LiveClock& clock = kit::ClientSetters(*r.client).clock();
        clock.running = running;
        clock.bpm = bpm;
        // Beat 40 is the line where bar 10 starts, so the clock stands the given number of beats
        // before it.
        clock.anchorBeats = 40 - beatsLeft;
        clock.anchorTime = r.client->now();
        clock.btnbAnchor.reset();
        const double now = r.client->now();
        r.review->exitReview();
        QVERIFY(r.review->reviewReturnDue());
        QCOMPARE(*r.review->reviewReturnDue() - now, due);
        // The returning value is the time at which the return began, not a flag; the last-resort
        // limits need such a starting point.
        QCOMPARE(*r.review->reviewReturning(), now);
    }

    // The engine may name the bar it returns to. A real number is rounded, 28.6 giving 29, and one
    // past the song is cut to 64. A string or a missing value leaves the frontier of 30 in place.
    // A refusal, an error or no answer ends the return and tells the player.
    void exitReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<qint64>("returnTo");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("return bar")
            << 200 << R"({"ok":true,"return_bar":31})" << true << qint64(31) << QStringList{};
        QTest::newRow("return bar, real")
            << 200 << R"({"ok":true,"return_bar":28.6})" << true << qint64(29) << QStringList{};
        QTest::newRow("return bar past the song")
            << 200 << R"({"ok":true,"return_bar":999})" << true << qint64(64) << QStringList{};
        QTest::newRow("return bar not a number")
            << 200 << R"({"ok":true,"return_bar":"31"})" << true << qint64(30) << QStringList{};
        QTest::newRow("no return bar")
            << 200 << R"({"ok":true})" << true << qint64(30) << QStringList{};
        QTest::newRow("refused") << 200 << R"({"ok":false,"error":"not listening back"})" << false
                                 << qint64(30)
                                 << QStringList{"Back to the end / not listening back"};
        QTest::newRow("HTTP error")
            << 500 << "" << false << qint64(30) << QStringList{"Back to the end / HTTP 500"};
        QTest::newRow("too old") << 404 << "" << false << qint64(30) << QStringList{tooOld};
        // No answer: the return does not go on running.
        QTest::newRow("no answer")
            << 0 << "" << false << qint64(30)
            << QStringList{"Back to the end / The sound engine did not answer."};
    }
    // The return starts when the command is sent and the reply only corrects or cancels it, so the
    // state is read after the flush.
    void exitReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, returning);
        QFETCH(qint64, returnTo);
        QFETCH(QStringList, toasts);
        ReviewRig r;
        r.apply(listening());
        r.sender->script(QStringLiteral("review"), {{status, body}});
        r.review->exitReview();
        r.sender->flush();
        QCOMPARE(r.review->reviewReturning().has_value(), returning);
        // The start time and the due time are set and dropped together; one without the other
        // would be half a return.
        QCOMPARE(r.review->reviewReturnDue().has_value(), returning);
        // A cancelled return leaves its target at 30, so a leftover target doesn't mean that a
        // return is running.
        QCOMPARE(r.review->reviewReturnTo(), returnTo);
        QCOMPARE(r.review->reviewReturnLabel(), 31); // the reply never changes the label
        QCOMPARE(r.toasts(), toasts);
    }

    // Events: "listen" (an active snapshot), "exit", "inactive@B" (inactive at
    // bar B), "returning@B=J" (inactive, returning to J), "wait S" (seconds).
    // returning: after each event, 1 while a return is under way.
    void returnTracking_data() {
        // An engine that reports returning is told apart from a plain one by the returning key in
        // its block, even when the key is null. For the first kind that key decides when the
        // return ends; for the second, the bar reached or the time passed does.
        QTest::addColumn<bool>("reportsReturning");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("returning");
        const auto events = [](const char* list) { return QString::fromLatin1(list).split(u','); };
        // The digits read along with the events: listening 0, exit 1, reported as returning 1,
        // arrived 0.
        QTest::newRow("reporting: returning, then arrived")
            << true << false << events("listen,exit,returning@10=30,inactive@30") << "0110";
        // The engine may leave listening back before it first reports the return. After 0.5 s the
        // return is still held, and at 1.1 s the next snapshot ends it. The wait alone doesn't:
        // the sixth digit is still 1.
        QTest::newRow("reporting: never said returning, 1 s grace")
            << true << false
            << events("listen,exit,inactive@10,wait 0.5,inactive@10,wait 0.6,inactive@10")
            << "0111110";
        // A finished song has no composing to wait for, so the first inactive snapshot ends the
        // return without the grace.
        QTest::newRow("reporting: complete song ends at once")
            << true << true << events("listen,exit,inactive@10") << "010";
        // No exit was sent here: the returning key alone starts the return, and its disappearance
        // ends it.
        QTest::newRow("reporting: the engine returns on its own")
            << true << false << events("listen,returning@10=7,returning@10=7,inactive@7") << "0110";
        // The engine keeps saying that it is returning, but 31 s after the start the client stops
        // believing it, so a stuck engine can't hold the return open.
        QTest::newRow("reporting: 30 s last resort")
            << true << false << events("listen,exit,returning@10=30,wait 31,returning@10=30")
            << "01110";
        // The target is the frontier, bar 30. Bar 20 is short of it and keeps the return going.
        QTest::newRow("plain: arrives at the bar")
            << false << false << events("listen,exit,inactive@20,inactive@30") << "0110";
        // The due time is a whole bar away, 2.0 s, and the return lasts until 0.3 s after it. At
        // 2.2 s it still holds, at 2.4 s it is over, though bar 20 isn't the target.
        QTest::newRow("plain: 0.3 s past the due time")
            << false << false
            << events("listen,exit,inactive@20,wait 2.2,inactive@20,wait 0.2,inactive@20")
            << "0111110";
        // Bar 30 would end the return in a song still being composed. In a complete one the time
        // decides, and 2.4 s is past the 2.3 s limit.
        QTest::newRow("plain: a complete song ignores the bar")
            << false << true << events("listen,exit,inactive@30,wait 2.4,inactive@30") << "01110";
        // The engine still says it is listening: no end before the last resort,
        // which now holds here too.
        QTest::newRow("plain: still listening, 12 s last resort")
            << false << false << events("listen,exit,wait 5,listen,wait 7.1,listen") << "011110";
        QTest::newRow("reporting: still listening, 12 s last resort")
            << true << false << events("listen,exit,wait 5,listen,wait 7.1,listen") << "011110";
    }
    // Plays the event list and notes the state after each event, so the result string shows at
    // which step a return began or ended, not just how things finished.
    void returnTracking() {
        QFETCH(bool, reportsReturning);
        QFETCH(bool, complete);
        QFETCH(QStringList, events);
        QFETCH(QString, returning);
        ReviewRig r;
        const auto snap = [&](bool active, qint64 bar, std::optional<qint64> returningBar) {
            Snap s;
            s.bar = bar;
            s.complete = complete;
            // An unset value leaves the key out of the block, as a plain engine does. A null value
            // keeps the key and says that no return is running.
            std::optional<QJsonValue> returnKey;
            if (reportsReturning) {
                returnKey = returningBar ? QJsonValue(*returningBar) : QJsonValue(QJsonValue::Null);
            }
            // The frontier stays at 30 throughout, whatever bar the event names, so arriving means
            // reaching bar 30.
            s.review = reviewBlock(active, bar, 30, false, returnKey);
            r.apply(s);
        };
        QString seen;
        for (const QString& event : events) {
            if (event == u"listen") {
                snap(true, 10, std::nullopt);
            } else if (event == u"exit") {
                r.review->exitReview();
                r.sender->flush();
            } else if (event.startsWith(u"inactive@")) {
                // The number starts after the nine characters of "inactive@"; the other events cut
                // off their own prefixes in the same way.
                snap(false, event.mid(9).toLongLong(), std::nullopt);
            } else if (event.startsWith(u"returning@")) {
                const QStringList parts = event.mid(10).split(u'=');
                snap(false, parts[0].toLongLong(), parts[1].toLongLong());
            } else if (event.startsWith(u"wait ")) {
                r.time->advance(event.mid(5).toDouble());
            }
            seen += r.review->reviewReturning() ? u'1' : u'0';
        }
        QCOMPARE(seen, returning);
    }

    // The client sent no exit, yet a block with a returning bar must set up the same start time,
    // label, target and due time that an exit would. The label is 8 for target 7, as the player
    // counts bars from 1.
    void engineReturnsOnItsOwn() {
        ReviewRig r;
        Snap s = listening();
        // The null key marks this engine as one that reports returning, before it has a bar to
        // report.
        s.review->insert(QStringLiteral("returning_bar"), QJsonValue::Null);
        r.apply(s);
        s.review = reviewBlock(false, 10, 30, false, QJsonValue(7));
        const double now = r.client->now();
        r.apply(s);
        QCOMPARE(r.review->reviewReturning(), std::optional<double>(now));
        QCOMPARE(r.review->reviewReturnLabel(), 8);
        QCOMPARE(r.review->reviewReturnTo(), 7);
        QCOMPARE(r.review->serverReturningBar(), std::optional<qint64>(7));
        // Bar 10, beat 0 at 120 bpm: the next bar line is a whole bar away.
        QCOMPARE(*r.review->reviewReturnDue() - now, 2.0);
        QVERIFY(r.review->reviewVisible()); // still returning after the engine left
    }

    // The return no longer holds Return and the play key dead: once its due
    // time has passed while the engine still listens, "exit" may go again.
    void exitMayBeSentAgainWhenOverdue() {
        // A return in progress swallows further requests, so it needs a way out when the engine
        // doesn't act on the first one. The limit is the due time of 2.0 s plus 0.3 s: the play
        // key is still ignored at 2.2 s and sends a second exit at 2.4 s.
        ReviewRig r;
        Snap s = listening(30, 30);
        s.review = reviewBlock(true, 30, 30, true); // at the frontier
        r.apply(s);
        // At the frontier there is nothing more to hear, so the play key means going back to the
        // end and not pausing.
        r.link->playPause(); // at the frontier: back to the end
        r.sender->flush();
        r.review->exitReview();
        QCOMPARE(r.sender->sentNamed(QStringLiteral("review")).size(), 1);
        r.time->advance(2.2); // the due time (a bar, clock stopped) plus less than 0.3 s
        // The same listening snapshot again: the engine hasn't left, which is what makes the
        // return overdue and not finished.
        r.apply(s);
        r.link->playPause();
        QCOMPARE(r.sender->sentNamed(QStringLiteral("review")).size(), 1);
        r.time->advance(0.2);
        r.apply(s);
        r.link->playPause();
        QCOMPARE(r.sender->sentNamed(QStringLiteral("review")),
                 (QStringList{R"(review "exit")", R"(review "exit")"}));
        // The second exit keeps a return running, so the state doesn't fall back to plain
        // listening in between.
        QVERIFY(r.review->reviewReturning());
    }

    // Losing the block means the engine can't listen back any more, for instance after a change of
    // engine. The review state goes back to its defaults, and the waiting key goes with it, since
    // it has nothing left to branch from.
    void snapshotsWithoutABlock() {
        ReviewRig r;
        r.apply(listening());
        r.link->press(1);
        QVERIFY(r.review->reviewConfirm());
        // Created after the first snapshot and the key press, so the count covers only the two
        // snapshots that follow.
        QSignalSpy changed(r.review, &songmap::Review::reviewChanged);
        r.apply(listening()); // identical: nobody is told
        QCOMPARE(changed.size(), 0);
        r.apply(Snap{});
        QVERIFY(!r.client->engineHasReview());
        QCOMPARE(r.review->review(), songmap::ReviewUI{});
        QVERIFY(!r.review->reviewConfirm());
        // The state and the waiting key are reset together, but listeners get a single signal.
        QCOMPARE(changed.size(), 1);
    }

    // The writer gets active, bar, frontier, at-frontier and returning, and is called on changes
    // only. The repeated snapshot adds no line, while the last one adds two, because leaving
    // listening back and ending the return are separate changes.
    void reviewStateWriterSeesChanges() {
        ReviewRig r;
        QStringList lines;
        r.review->setStateWriter([&](bool a, qint64 bar, qint64 f, bool at, bool ret) {
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(int(a))
                         .arg(bar)
                         .arg(f)
                         .arg(int(at))
                         .arg(int(ret));
        });
        r.apply(listening());
        r.apply(listening());
        r.review->exitReview();
        r.apply(composing(30));
        // Listening; the return starts; the engine leaves listening back (still
        // returning); the clock has reached the frontier: the return ends.
        QCOMPARE(lines, (QStringList{"1 10 30 0 0", "1 10 30 0 1", "0 30 30 0 1", "0 30 30 0 0"}));
    }

    // ---- Branching with a key ----------------------------------------------------

    void keyConfirmAndBranch() {
        // Branching erases what follows, so it takes two presses of the same key. A press on a
        // different key moves the waiting mark from 2 to 5 without sending anything.
        ReviewRig r;
        r.apply(listening());
        r.link->press(2);
        QCOMPARE(r.review->reviewConfirm(), std::optional<int>(2));
        r.link->press(5); // moves the confirmation
        QCOMPARE(r.review->reviewConfirm(), std::optional<int>(5));
        QVERIFY(r.sender->sent().isEmpty());
        // The first press gives no key feedback, since the key hasn't been played yet; the hit is
        // counted when the second one branches.
        QCOMPARE(r.client->feedback()->keyHits().at(5), 0);
        r.link->press(5); // the waiting key branches
        QVERIFY(!r.review->reviewConfirm());
        QCOMPARE(r.client->feedback()->keyHits().at(5), 1);
        // The press isn't in the list yet. It waits for the branch reply, because the engine must
        // have left the heard bar before the key can act there.
        QCOMPARE(r.sender->sent(), QStringList{R"(review "branch")"});
        r.sender->flush();
        QCOMPARE(r.sender->sent(), (QStringList{R"(review "branch")", "press 5"}));
    }

    // Indices start at 0, so with three options index 3 is the first one that doesn't exist. A
    // complete song ignores its keys even though the option is there.
    void keyPressIgnored_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("index");
        QTest::newRow("song complete") << true << 8 << 1;
        QTest::newRow("no option there") << false << 3 << 3;
    }
    // Two presses, because a first one that wrongly left the key waiting would show up as a branch
    // on the second.
    void keyPressIgnored() {
        QFETCH(bool, complete);
        QFETCH(int, options);
        QFETCH(int, index);
        ReviewRig r;
        Snap s = listening();
        s.complete = complete;
        s.options = options;
        r.apply(s);
        // The snapshot is applied twice so that the complete flag from the first is already in
        // place when the second is handled.
        r.apply(s);
        r.link->press(index);
        r.link->press(index);
        QVERIFY(!r.review->reviewConfirm());
        QVERIFY(r.sender->sent().isEmpty());
    }

    // Whether the key is pressed after the branch depends on the branch reply alone. A 200 reply
    // stops the press only if it is JSON saying that ok is false; other statuses stop it too.
    void branchReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("taken") << 200 << R"({"ok":true})" << true << QStringList{};
        QTest::newRow("not JSON counts as taken") << 200 << "fine" << true << QStringList{};
        QTest::newRow("refused") << 200 << R"({"ok":false,"error":"nothing to branch"})" << false
                                 << QStringList{"Branch / nothing to branch"};
        // With no error text in the body the toast falls back to the HTTP status, even when that
        // is 200.
        QTest::newRow("refused, no text")
            << 200 << R"({"ok":false})" << false << QStringList{"Branch / HTTP 200"};
        QTest::newRow("HTTP error") << 500 << "" << false << QStringList{"Branch / HTTP 500"};
        QTest::newRow("too old") << 404 << "" << false << QStringList{tooOld};
        // A branch that got no answer does not go on to press.
        QTest::newRow("no answer")
            << 0 << "" << false << QStringList{"Branch / The sound engine did not answer."};
    }
    // The toast is titled "Branch" and not with the key's name, as the key was never reached.
    void branchReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, pressed);
        QFETCH(QStringList, toasts);
        ReviewRig r;
        r.apply(listening());
        r.sender->script(QStringLiteral("review"), {{status, body}});
        r.link->press(2);
        r.link->press(2);
        r.sender->flush();
        QCOMPARE(r.sender->sentNamed(QStringLiteral("press")).size(), pressed ? 1 : 0);
        QCOMPARE(r.toasts(), toasts);
    }

    // After a branch the engine may refuse the key until it has landed. A refusal that needs
    // "branch" is tried again, up to 16 times after the first press. A refusal without that mark
    // and a missing answer are final at once.
    void pressRetriesAndTheKeyToast_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("refusals"); // in a row, then {"ok": true}
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("toasts");
        const QString landing =
            QStringLiteral(R"({"ok":false,"needs":"branch","error":"landing"})");
        QTest::newRow("taken at once") << 200 << landing << 0 << 1 << QStringList{};
        QTest::newRow("taken after three retries") << 200 << landing << 3 << 4 << QStringList{};
        // The first press and 16 retries; the 17th refusal is told.
        QTest::newRow("the 17th refusal toasts")
            << 200 << landing << 17 << 17 << QStringList{"Key 3 / landing"};
        // 20 refusals are scripted, but the client gives up after 17 presses. Having no error
        // text, it ends without a toast.
        QTest::newRow("without text nothing is told")
            << 200 << R"({"ok":false,"needs":"branch"})" << 20 << 17 << QStringList{};
        // The toast says "Key 3" for index 2, because keys are numbered from 1 for the player.
        QTest::newRow("other refusal")
            << 200 << R"({"ok":false,"error":"no key"})" << 1 << 1 << QStringList{"Key 3 / no key"};
        QTest::newRow("no answer")
            << 0 << "" << 1 << 1 << QStringList{"Key 3 / The sound engine did not answer."};
    }
    // Once the scripted refusals are used up, the rig's ordinary reply accepts the press. That is
    // how three refusals lead to four presses.
    void pressRetriesAndTheKeyToast() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, refusals);
        QFETCH(int, presses);
        QFETCH(QStringList, toasts);
        ReviewRig r;
        r.apply(listening());
        r.sender->script(QStringLiteral("press"),
                         QList<FakeSender::Reply>(refusals, FakeSender::Reply{status, body}));
        r.link->press(2);
        r.link->press(2);
        // Six seconds leave time for the branch, the first press and the 16 retries with their
        // pauses.
        r.run(6);
        QCOMPARE(r.sender->sentNamed(QStringLiteral("press")), QStringList(presses, "press 2"));
        QCOMPARE(r.shown, toasts);
    }

    // A retry of an older generation never commits a move the player no
    // longer wants.
    void staleRetryDropped_data() {
        QTest::addColumn<QString>("interrupt");
        QTest::newRow("CLEAR") << "clear";
        QTest::newRow("another key") << "press";
        QTest::newRow("listen again") << "listen";
        QTest::newRow("back to the end") << "exit";
    }
    // Brings a branch to the point where its press has been refused and a retry is waiting, then
    // does something else. In the five seconds after that the old key must not be sent again,
    // whichever action came in between.
    void staleRetryDropped() {
        QFETCH(QString, interrupt);
        ReviewRig r;
        r.apply(listening());
        // The refusal asks for another try, so without an interruption "press 2" would be
        // repeated.
        r.sender->answer(QStringLiteral("press"), {200, R"({"ok":false,"needs":"branch"})"});
        r.link->press(2);
        r.link->press(2);
        r.sender->flush(); // the branch, then the first press and its refusal
        QCOMPARE(r.sender->sentNamed(QStringLiteral("press")).size(), 1);
        if (interrupt == u"clear") {
            r.link->clearSong();
        } else if (interrupt == u"press") {
            // The engine has left listening back here, so key 4 is pressed straight away and not
            // merely marked as waiting.
            r.apply(composing(31));
            r.link->press(4);
        } else if (interrupt == u"listen") {
            r.review->listenFromBar(3);
        } else {
            r.apply(listening()); // the engine still says listening
            r.review->exitReview();
        }
        r.run(5);
        const QStringList presses = r.sender->sentNamed(QStringLiteral("press"));
        // Counts just the old key, because the interrupting key 4 sends a press of its own.
        QCOMPARE(presses.count(QStringLiteral("press 2")), 1);
        QVERIFY(r.shown.isEmpty());
    }

    // The client believes the engine is composing and sends the key at once. If the engine answers
    // that a branch is needed, the two disagree, and the key is left waiting for a second press as
    // if it had been pressed while listening.
    void pressReplyAsksForTheBranch() {
        ReviewRig r;
        r.apply(composing());
        r.sender->script(QStringLiteral("press"), {{200, R"({"ok":false,"needs":"branch"})"}});
        r.link->press(6);
        r.sender->flush();
        QCOMPARE(r.review->reviewConfirm(), std::optional<int>(6));
    }

    // ---- The map's branch card and clicks ------------------------------------------

    void mapBranch_data() {
        // The way to branch depends on the state. While listening, the engine is moved to the bar
        // and then told to branch; while composing, a single seek does it, by step when the card
        // has one and by bar otherwise. A ghost goes by its label and step and needs no bar.
        QTest::addColumn<bool>("active");
        QTest::addColumn<QVariant>("step");
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("bar while listening")
            << true << QVariant() << false
            << QStringList{R"(review {"bar":12})", R"(review "branch")"};
        QTest::newRow("bar while composing")
            << false << QVariant() << false << QStringList{R"(seek {"bar":12})"};
        QTest::newRow("step while composing")
            << false << QVariant(4) << false << QStringList{R"(seek {"step":4})"};
        QTest::newRow("ghost") << true << QVariant() << true
                               << QStringList{R"(take_branch {"label":"drop it","step":3})"};
    }
    // Asking opens the card and sends nothing; confirming closes it before the first reply
    // arrives. The command list is read after the flush because the listening case sends its
    // branch only when the move to the bar has been answered.
    void mapBranch() {
        QFETCH(bool, active);
        QFETCH(QVariant, step);
        QFETCH(bool, ghost);
        QFETCH(QStringList, sent);
        ReviewRig r;
        Snap s = active ? listening(12, 30) : composing(20);
        // One step lies on bar 12 itself and isn't counted as discarded, since the branch keeps
        // what comes before and at its start.
        s.stepBars = {2, 6, 12, 14, 18};
        r.apply(s);
        if (active) {
            r.link->press(1); // a waiting key gives way to the card
        }
        if (ghost) {
            const GhostTake take{2, 3, QStringLiteral("drop it"), 5, QStringLiteral("drop it all")};
            r.review->branchCard()->askGhostBranch(take, 12);
            QCOMPARE(r.review->branchCard()->mapConfirm()->ghost, std::optional<GhostTake>(take));
            // The card takes its step from the ghost, as the call passes only the take and the
            // bar.
            QCOMPARE(r.review->branchCard()->mapConfirm()->step, std::optional<qint64>(3));
        } else {
            r.review->branchCard()->askMapBranch(12, step);
        }
        QVERIFY(!r.review->reviewConfirm());
        QCOMPARE(r.review->branchCard()->mapConfirm()->bar, 12);
        QCOMPARE(r.review->branchCard()->mapConfirm()->discards, 2); // steps at 14 and 18
        r.review->branchCard()->confirmPendingMapBranch();
        QVERIFY(!r.review->branchCard()->mapConfirm());
        r.sender->flush();
        QCOMPARE(r.sender->sent(), sent);
    }

    // The branch is the second of two commands and acts on the bar being heard. If the first got
    // no answer, going on would branch at the old bar, 10, and not at 4. The toast is titled
    // "Branch", the action the player asked for.
    void mapBranchWhileListeningStopsOnAFailedListen() {
        ReviewRig r;
        r.apply(listening());
        r.sender->script(QStringLiteral("review"), {{0, ""}});
        r.review->branchCard()->askMapBranch(4, std::nullopt);
        r.review->branchCard()->confirmMapBranch(4, std::nullopt);
        r.sender->flush();
        QCOMPARE(r.sender->sent(), QStringList{R"(review {"bar":4})"});
        QCOMPARE(r.toasts(), QStringList{"Branch / The sound engine did not answer."});
    }

    // With a handler set, a ghost branch is passed to it and the client sends nothing of its own.
    void ghostBranchThroughTheTakeBranch() {
        ReviewRig r;
        r.apply(listening());
        QList<GhostTake> taken;
        r.review->branchCard()->setTakeBranch([&](const GhostTake& g) { taken << g; });
        const GhostTake take{1, 1, QStringLiteral("lift"), 0, QStringLiteral("lift the lid")};
        r.review->branchCard()->askGhostBranch(take, 3);
        // Only the bar and the step are passed, so the handler can receive the full take only from
        // the card opened just before.
        r.review->branchCard()->confirmMapBranch(3, std::optional<qint64>(1));
        QCOMPARE(taken, QList<GhostTake>{take});
        QVERIFY(r.sender->sent().isEmpty());
    }

    // The refusal comes with a reason that names the frontier and has no error text. It becomes a
    // hint on the map at the bar asked for, 12, although the client thought that bar was composed.
    void seekRefusedAtTheFrontierShowsTheHint() {
        ReviewRig r;
        r.apply(composing(20));
        r.sender->script(QStringLiteral("seek"),
                         {{200, R"({"ok":false,"reason":"bar 12 is past the frontier"})"}});
        r.review->branchCard()->confirmMapBranch(12, std::nullopt);
        r.sender->flush();
        QVERIFY(r.review->hintPill()->mapHint());
        QCOMPARE(r.review->hintPill()->mapHint()->bar, 12.0);
    }

    // A click's meaning depends on the state, on which side of the frontier the bar lies and on
    // the modifier. The composing rows end at bar 20, so bar 10 can be heard or branched from, and
    // bar 25 can only set the length. The outcome column holds "card", the exact hint text, or
    // nothing when neither may appear.
    void mapClick_data() {
        QTest::addColumn<QString>("state"); // composing, listening, complete, seek-only, old
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("outcome"); // card, hint text, or ""
        QTest::newRow("listen") << "composing" << qint64(10) << false
                                << QStringList{R"(review {"bar":10})"} << "";
        QTest::newRow("ask to branch")
            << "composing" << qint64(10) << true << QStringList{} << "card";
        QTest::newRow("beyond: not there yet")
            << "composing" << qint64(25) << false << QStringList{}
            << "the song hasn’t got there yet · Alt-click to set the length";
        // Bar 25 isn't a section boundary, so the length sent is 24, and the hint says that it was
        // rounded.
        QTest::newRow("beyond with ⌥: the length")
            << "composing" << qint64(25) << true
            << QStringList{R"(knob {"name":"length","value":24})"}
            << "length set to 24 bars · rounded to the section boundary at bar 24";
        // Bar 31 is past the heard song's frontier of 30. Even with the modifier the length stays
        // as it is while listening.
        QTest::newRow("beyond while listening")
            << "listening" << qint64(31) << true << QStringList{} << "";
        QTest::newRow("beyond, complete")
            << "complete" << qint64(70) << false << QStringList{} << "";
        // An engine that seeks but cannot listen back: a plain click only
        // says so; rewinding (which erases what follows) asks first.
        QTest::newRow("seek-only engine")
            << "seek-only" << qint64(5) << false << QStringList{} << "";
        QTest::newRow("seek-only engine, ⌥")
            << "seek-only" << qint64(5) << true << QStringList{} << "card";
        QTest::newRow("engine without seek") << "old" << qint64(5) << false << QStringList{} << "";
    }
    // One click is made per row, and the commands, the card, the hint and the toasts are checked
    // together, so a click that does the right thing and also something extra still fails.
    void mapClick() {
        QFETCH(QString, state);
        QFETCH(qint64, bar);
        QFETCH(bool, option);
        QFETCH(QStringList, sent);
        QFETCH(QString, outcome);
        ReviewRig r;
        Snap s = state == u"listening" ? listening(10, 30) : composing(20);
        if (state == u"complete") {
            s.complete = true;
        }
        if (state == u"seek-only" || state == u"old") {
            // Both kinds of engine lack the review block; "old" goes on to lose the transport as
            // well, which leaves no way to seek.
            s.review.reset();
        }
        r.apply(s);
        r.apply(s);
        if (state == u"old") {
            kit::ClientSetters(*r.client).setEngineHasTransport(false);
        }
        r.review->branchCard()->mapClickBar(bar, QVariant(), option);
        r.sender->flush();
        QCOMPARE(r.sender->sent(), sent);
        if (outcome == u"card") {
            QVERIFY(r.review->branchCard()->mapConfirm());
            QCOMPARE(r.review->branchCard()->mapConfirm()->bar, bar);
        } else if (outcome.isEmpty()) {
            QVERIFY(!r.review->hintPill()->mapHint());
            QVERIFY(!r.review->branchCard()->mapConfirm());
        } else {
            QCOMPARE(r.review->hintPill()->mapHint()->text, outcome);
        }
        // Without listening back a plain click says so, with the ⌥-click way.
        const QStringList notice{
            QStringLiteral("Listening back needs a newer sound engine / ") +
            engine::platformKeys(
                QStringLiteral("⌥-click to branch there instead (that erases what follows)."))};
        // The notice belongs to plain clicks. With the modifier the player has already chosen the
        // other way, so repeating the advice would be noise.
        const bool refused = (state == u"seek-only" || state == u"old") && !option;
        QCOMPARE(r.toasts(), refused ? notice : QStringList{});
    }

    // ---- Hints ------------------------------------------------------------------------

    void hintsReplaceAndExpire() {
        // A second hint replaces the first and gets a new id, by which the first one's expiry can
        // tell that its hint is gone.
        ReviewRig r;
        r.review->hintPill()->hintNotThereYet(20);
        const QUuid first = r.review->hintPill()->mapHint()->id;
        r.time->advance(1);
        r.review->hintPill()->hintNotThereYet(22);
        QVERIFY(r.review->hintPill()->mapHint()->id != first);
        // 3.5 s after the first hint and 2.5 s after the second. Without the id check the first
        // timer would have cleared the second hint already; at 2.61 s its own timer does.
        r.time->advance(2.5); // the first hint's time is up: it leaves the second alone
        QVERIFY(r.review->hintPill()->mapHint());
        QCOMPARE(r.review->hintPill()->mapHint()->bar, 22.0);
        r.time->advance(0.11);
        QVERIFY(!r.review->hintPill()->mapHint());
    }

    // The boundaries lie at 16, 32, 48 and 64, and bar 47 goes to 48. The hint stays at bar 47,
    // where the player clicked, though its text names 48.
    void lengthFromTheMap() {
        ReviewRig r;
        Snap s = composing(20);
        s.plan = {{QStringLiteral("a"), 0, 16},
                  {QStringLiteral("b"), 16, 16},
                  {QStringLiteral("c"), 32, 16},
                  {QStringLiteral("d"), 48, 16}};
        r.apply(s);
        r.review->hintPill()->setLengthFromMap(47);
        // Nothing has been flushed, so the knob shows the new length without waiting for the
        // engine.
        QCOMPARE(r.client->knobs().length, 48.0);
        QCOMPARE(r.sender->sent(), QStringList{R"(knob {"name":"length","value":48})"});
        QCOMPARE(
            r.review->hintPill()->mapHint()->text,
            QStringLiteral("length set to 48 bars · rounded to the section boundary at bar 48"));
        QCOMPARE(r.review->hintPill()->mapHint()->bar, 47.0);
        // This hint is still there at 2.9 s and gone at 3.1 s, so it outlasts the not-there-yet
        // hint, which goes by 2.61 s.
        r.time->advance(2.9);
        QVERIFY(r.review->hintPill()->mapHint());
        r.time->advance(0.2);
        QVERIFY(!r.review->hintPill()->mapHint());
    }

    // A length that would cut into the composed bars is refused with the
    // not-there-yet hint.
    void lengthNeverCutsIntoTheSong() {
        // Bar 301 is beyond the 300 composed bars, so this isn't a click on the finished part. The
        // length still must not change: the knob stays at 320 and nothing is sent.
        ReviewRig r;
        Snap s = composing(300);
        s.songBars = 320;
        s.plan = {{QStringLiteral("long"), 0, 320}};
        r.apply(s);
        r.review->hintPill()->setLengthFromMap(301);
        QVERIFY(r.sender->sent().isEmpty());
        QCOMPARE(r.client->knobs().length, 320.0);
        QCOMPARE(r.review->hintPill()->mapHint()->text,
                 QStringLiteral("the song hasn’t got there yet · Alt-click to set the length"));
    }

    // The hint is shown twice at most, counted in the user defaults. When another hint or a branch
    // card is in the way it isn't shown and isn't counted either, so the player doesn't lose one
    // of the two chances.
    void dragHint_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("blocker"); // "", "hint", "card"
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("after");
        QTest::newRow("never shown") << QVariant() << "" << true << 1;
        QTest::newRow("shown once") << QVariant(1) << "" << true << 2;
        QTest::newRow("shown twice") << QVariant(2) << "" << false << 2;
        QTest::newRow("over a hint") << QVariant(0) << "hint" << false << 0;
        QTest::newRow("over a branch card") << QVariant(0) << "card" << false << 0;
    }
    // An invalid variant means that nothing is stored: the key stays absent after the clean-up
    // before the test and reads as 0.
    void dragHint() {
        QFETCH(QVariant, stored);
        QFETCH(QString, blocker);
        QFETCH(bool, shown);
        QFETCH(int, after);
        if (stored.isValid()) {
            platform::setUserDefault(platform::keys::dragHintShown, stored);
        }
        ReviewRig r;
        r.apply(composing());
        if (blocker == u"hint") {
            r.review->hintPill()->hintNotThereYet(30);
        } else if (blocker == u"card") {
            r.review->branchCard()->askMapBranch(3, std::nullopt);
        }
        r.review->hintPill()->maybeShowDragHint(6.5);
        // The text is compared because in the "hint" row a different hint is already on the map,
        // and its presence alone would prove nothing.
        QCOMPARE(r.review->hintPill()->mapHint() &&
                     r.review->hintPill()->mapHint()->text ==
                         QStringLiteral("Ctrl-drag to shape the energy · Shift-drag to set a loop"),
                 shown);
        if (shown) {
            QCOMPARE(r.review->hintPill()->mapHint()->bar, 6.5);
            r.time->advance(3.25);
            QVERIFY(!r.review->hintPill()->mapHint());
        }
        QCOMPARE(platform::userDefault(platform::keys::dragHintShown).toInt(), after);
    }

    // ---- Section navigation --------------------------------------------------------------

    void sectionNavigation_data() {
        // Sections start at 0, 8 and 24 in most rows. Going back leads to the start of the current
        // section, or to the one before when its first bar is still playing. An invalid variant
        // means there is no section to go to, and the help texts give bars counted from 1.
        QTest::addColumn<bool>("active");
        QTest::addColumn<double>("clockBar");
        QTest::addColumn<qint64>("reviewBar");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("firstStart"); // the plan's first section start
        QTest::addColumn<QVariant>("previous");
        QTest::addColumn<QVariant>("next");
        QTest::addColumn<QString>("backHelp");
        QTest::addColumn<QString>("forwardHelp");
        const QString lastSection = QStringLiteral(
            "At the last section: back to the end (↩), composing resumes on the next bar");
        // Bar 25.3 is past the first bar of CHORUS, so back leads to its own start at 24, which
        // the text calls bar 25.
        QTest::newRow("in CHORUS")
            << true << 25.3 << qint64(25) << false << 0 << QVariant(24) << QVariant()
            << "Back a section: CHORUS at bar 25. Nothing is erased" << lastSection;
        // At 24.6 the first bar of CHORUS is still playing. Going back to 24 would hardly move, so
        // the target is VERSE at 8.
        QTest::newRow("first bar of CHORUS")
            << true << 24.6 << qint64(24) << false << 0 << QVariant(8) << QVariant()
            << "Back a section: VERSE at bar 9. Nothing is erased" << lastSection;
        QTest::newRow("first bar of VERSE")
            << true << 8.5 << qint64(8) << false << 0 << QVariant(0) << QVariant(24)
            << "Back a section: INTRO at bar 1. Nothing is erased"
            << "Forward a section: CHORUS at bar 25";
        // The clock says 3.1, inside INTRO, but the engine reports bar 20. That lies in VERSE, so
        // back is 8 and forward is 24.
        QTest::newRow("the engine's bar wins")
            << true << 3.1 << qint64(20) << false << 0 << QVariant(8) << QVariant(24)
            << "Back a section: VERSE at bar 9. Nothing is erased"
            << "Forward a section: CHORUS at bar 25";
        // The plan's first section starts at bar 4 and that bar is playing, so nothing in the plan
        // lies before it. Back still leads to bar 0, which the text calls THE TOP.
        QTest::newRow("plan starts at 4")
            << false << 4.6 << qint64(0) << false << 4 << QVariant(0) << QVariant()
            << "Listen from the previous section: THE TOP at bar 1. "
               "Nothing is erased"
            << "The song hasn't got further than this yet. While "
               "listening, ▶▶ moves a section";
        // The clock stands at 32, past the end of CHORUS, yet back leads to the first section and
        // not to the last: a finished song is heard from its beginning.
        QTest::newRow("complete, not listening")
            << false << 32.0 << qint64(0) << true << 0 << QVariant(0) << QVariant()
            << "Listen from the previous section: INTRO at bar 1. Nothing is erased"
            << "The song is finished. While listening, ▶▶ moves a section";
    }
    void sectionNavigation() {
        QFETCH(bool, active);
        QFETCH(double, clockBar);
        QFETCH(qint64, reviewBar);
        QFETCH(bool, complete);
        QFETCH(int, firstStart);
        QFETCH(QVariant, previous);
        QFETCH(QVariant, next);
        QFETCH(QString, backHelp);
        QFETCH(QString, forwardHelp);
        ReviewRig r;
        Snap s;
        s.songBars = 32;
        s.plan = {{QStringLiteral("INTRO"), firstStart, 8 - firstStart},
                  {QStringLiteral("VERSE"), 8, 16},
                  {QStringLiteral("CHORUS"), 24, 8}};
        // The replacement plan is a single section from bar 4 to 32, so the bars before 4 belong
        // to no section.
        if (firstStart > 0) {
            s.plan = {{QStringLiteral("VERSE"), firstStart, 28}};
        }
        s.bar = static_cast<qint64>(clockBar);
        // Splits the position for the snapshot: 25.3 becomes bar 25 and beat 1.2.
        s.beat = (clockBar - static_cast<double>(s.bar)) * 4;
        s.complete = complete;
        // The heard bar differs from the clock's bar only while listening; otherwise both bar and
        // frontier follow the clock.
        s.review = reviewBlock(active, active ? reviewBar : s.bar, active ? 30 : s.bar);
        r.apply(s);
        r.apply(s);
        QCOMPARE(r.review->sections()->previousSectionStartValue(), previous);
        QCOMPARE(r.review->sections()->nextSectionStartValue(), next);
        QCOMPARE(r.review->backSectionHelp(), backHelp);
        QCOMPARE(r.review->forwardSectionHelp(), forwardHelp);
    }

    // The forward control's help says what it then does.
    void forwardSection_data() {
        // Forward goes to the next section start, held to the frontier. In the last section it
        // goes back to the end instead. When not listening there is nothing ahead to move to, so
        // it shows a hint while composing and does nothing once the song is finished.
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("frontier"); // while listening
        QTest::addColumn<double>("clockBar");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QVariant>("hintBar");
        QTest::newRow("to the next section")
            << true << false << qint64(30) << 9.0 << "Forward a section: CHORUS at bar 25"
            << QStringList{R"(review {"bar":24})"} << QVariant();
        QTest::newRow("last section: back to the end")
            << true << false << qint64(30) << 25.0
            << "At the last section: back to the end (↩), composing resumes on the next bar"
            << QStringList{R"(review "exit")"} << QVariant();
        // Bar 12.7 counts as bar 12, and the hint sits at 13, the first bar that isn't there yet.
        QTest::newRow("composing: not there yet")
            << false << false << qint64(0) << 12.7
            << "The song hasn't got further than this yet. While listening, ▶▶ moves a section"
            << QStringList{} << QVariant(13.0);
        QTest::newRow("finished, not listening: nothing")
            << false << true << qint64(0) << 31.5
            << "The song is finished. While listening, ▶▶ moves a section" << QStringList{}
            << QVariant();
        // CHORUS starts at 24, but only bars up to 20 may be heard. The command asks for 20, and
        // the help, counting from 1, names bar 21 and the section it lies in, VERSE.
        QTest::newRow("finished, the next start beyond what may be heard")
            << true << true << qint64(20) << 9.0 << "Forward a section: VERSE at bar 21"
            << QStringList{R"(review {"bar":20})"} << QVariant();
    }
    // The help is read before the move, since the state it describes changes with the move itself.
    void forwardSection() {
        QFETCH(bool, active);
        QFETCH(bool, complete);
        QFETCH(qint64, frontier);
        QFETCH(double, clockBar);
        QFETCH(QString, help);
        QFETCH(QStringList, sent);
        QFETCH(QVariant, hintBar);
        ReviewRig r;
        Snap s;
        s.songBars = 32;
        s.plan = {{QStringLiteral("INTRO"), 0, 8},
                  {QStringLiteral("VERSE"), 8, 16},
                  {QStringLiteral("CHORUS"), 24, 8}};
        s.bar = static_cast<qint64>(clockBar);
        s.beat = (clockBar - static_cast<double>(s.bar)) * 4;
        s.complete = complete;
        s.review = reviewBlock(active, s.bar, active ? frontier : s.bar);
        r.apply(s);
        r.apply(s);
        QCOMPARE(r.review->forwardSectionHelp(), help);
        r.review->forwardSection();
        r.sender->flush();
        QCOMPARE(r.sender->sent(), sent);
        // An absent hint becomes an invalid variant, so one comparison covers both a missing hint
        // and one at the wrong bar.
        QCOMPARE(r.review->hintPill()->mapHint() ? QVariant(r.review->hintPill()->mapHint()->bar)
                                                 : QVariant(),
                 hintBar);
    }

    // Without the block there are no targets in either direction, and both controls give the same
    // reason in place of a section.
    void navigationWithoutListeningBack() {
        ReviewRig r;
        r.apply(Snap{});
        QCOMPARE(r.review->sections()->previousSectionStart(), std::optional<qint64>());
        QCOMPARE(r.review->nextSectionStart(), std::optional<qint64>());
        QCOMPARE(r.review->backSectionHelp(),
                 QStringLiteral("Listening back needs a newer sound engine"));
        QCOMPARE(r.review->forwardSectionHelp(),
                 QStringLiteral("Listening back needs a newer sound engine"));
    }

    // ---- Live changes and the hooks of the play actions --------------------------------------

    void liveChangesWhileListening() {
        // A knob turned while composing is heard at once, so no note is due. While listening the
        // change can't be heard in the bars already composed, and the time of the note is
        // recorded.
        ReviewRig r;
        r.apply(composing());
        r.link->setKnob(QStringLiteral("energy"), 0.7);
        QVERIFY(!r.review->liveNoteAt());
        r.apply(listening());
        // Moves the time on, so the recorded value has to come from the second change and not from
        // the start of the test.
        r.time->advance(0.1);
        r.link->setKnob(QStringLiteral("energy"), 0.8);
        QCOMPARE(r.review->liveNoteAt(), std::optional<double>(r.client->now()));
    }

    // A finished song has nothing left to compose, so the play key starts listening at bar 0 and
    // sends no transport command. The snapshot is applied twice, as in the other tests of a
    // complete song, to have the flag in place.
    void playKeyFromTheCompleteSongListensFromTheTop() {
        ReviewRig r;
        Snap s = composing(64);
        s.complete = true;
        s.transport = QStringLiteral("stopped");
        r.apply(s);
        r.apply(s);
        r.link->playPause();
        QCOMPARE(r.sender->sent(), QStringList{R"(review {"bar":0})"});
    }
};

VELMORIN_TEST(tst_review, ReviewTest, Core)
#include "tst_review.moc"
