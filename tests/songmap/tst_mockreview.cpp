/*
 * Runs the in-app imitation of listening back against a scripted engine and a clock moved by hand.
 * Starting to listen pauses a playing engine, ticks then carry the client's clock forward, and
 * leaving waits for a due time before the engine is resumed. Branching resumes the engine too,
 * then seeks and, for a key, presses. The order of the sent commands is the main evidence, so most
 * tests compare the whole list.
 */
#include "ReviewRig.h"
#include "TestClass.h"
#include "engine/model/PlayFeedback.h"
#include "songmap/model/MockReview.h"

#include <cmath>

using namespace rig;

namespace {

// The engine composing at bar 16 without listening back of its own.
Snap engineAt(qint64 bar = 16, const QString& transport = QStringLiteral("playing")) {
    // The snapshot gets no review block, and its running flag follows from the transport text, so
    // "paused" also gives a stopped engine.
    Snap s;
    s.bar = bar;
    s.transport = transport;
    s.running = transport == u"playing";
    return s;
}

} // namespace

// The in-app imitation of listening back: it pauses the engine, drives the
// client's clock through the composed bars and publishes the listening state.
class MockReviewTest : public QObject {
    Q_OBJECT

private slots:
    void theSwitch() {
        qputenv("VELMORIN_MOCK_REVIEW", "1");
        QVERIFY(songmap::MockReview::enabled());
        // The switch wants exactly "1"; another non-empty value leaves the imitation off.
        qputenv("VELMORIN_MOCK_REVIEW", "yes");
        QVERIFY(!songmap::MockReview::enabled());
        qunsetenv("VELMORIN_MOCK_REVIEW");
    }

    void drivesTheClock() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        QVERIFY(r.review->available());
        r.review->listenFromBar(4);
        QCOMPARE(r.sender->sent(), QStringList{"pause null"});
        songmap::MockReview& mock = *r.review->mockReview();
        QVERIFY(mock.active());
        QVERIFY(mock.pausedServer());
        QCOMPARE(r.review->review().mock, true);
        QCOMPARE(r.review->review().bar, 4);
        QCOMPARE(r.review->review().frontier, 16);
        // Bar 4 starts at beat 16, with four beats to a bar.
        QCOMPARE(r.client->clock().anchorBeats, 16.0);
        QVERIFY(r.client->clock().running);
        QVERIFY(!r.client->clock().btnbAnchor);

        // 120 bpm: two beats a second, moved on 60 times a second.
        r.time->advance(1.0);
        // One second adds two beats to 16. The tolerance is one tick's worth, 2/60 of a beat,
        // because the position moves in ticks.
        QVERIFY2(std::fabs(mock.mb() - 18.0) < 2.0 / 60 + 1e-9,
                 qPrintable(QString::number(mock.mb())));
        QVERIFY(std::fabs(r.client->clock().beats(r.client->now()) - 18.0) < 0.05);
        // 6.2 seconds in all make 12.4 beats, so the position is about 28.4, inside bar 7.
        r.time->advance(5.2);
        QCOMPARE(r.review->review().bar, 7);
        // Snapshots meanwhile neither anchor the clock nor change the state.
        const double beats = r.client->clock().anchorBeats;
        Snap own = engineAt(16, QStringLiteral("paused"));
        own.review = reviewBlock(true, 2, 9);
        r.apply(own);
        QVERIFY(r.client->engineHasReview()); // still learnt from the snapshot
        QCOMPARE(r.client->clock().anchorBeats, beats);
        QCOMPARE(r.review->review().bar, 7);
        // The snapshot said "paused", but while the imitation runs the client goes on showing its
        // own transport.
        QCOMPARE(r.client->transport(), QStringLiteral("playing"));
    }

    void holdsAtTheFrontier() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(30); // clamped to the map's bar, 16
        QCOMPARE(r.review->review().bar, 16);
        QVERIFY(r.review->review().atFrontier);
        QVERIFY(!r.client->clock().running);
        r.time->advance(1);
        // The frontier, bar 16, starts at beat 64, and a second of ticks doesn't move the clock
        // past it.
        QCOMPARE(r.client->clock().anchorBeats, 64.0);
    }

    void aStallMovesAQuarterSecondAtMost() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(2);
        const double before = r.review->mockReview()->mb();
        // Time jumps without ticks in between. Three seconds would be six beats, but a tick counts
        // a quarter second at most, which is half a beat at 120 bpm.
        r.time->setNow(r.client->now() + 3);
        r.time->advance(0); // the one overdue tick
        QVERIFY(std::fabs(r.review->mockReview()->mb() - before - 0.5) < 1e-9);
    }

    void returnsToTheEnd() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(2);
        r.review->exitReview();
        const double due = *r.review->reviewReturnDue();
        QCOMPARE(r.review->mockReview()->returnDue(), std::optional<double>(due));
        QVERIFY(r.review->review().active);
        // Stops 0.02 s short of the due time, where the return must still be waiting. The next
        // 0.04 s is longer than two ticks, so one lands past it.
        r.time->advance(due - r.client->now() - 0.02);
        QVERIFY(r.review->review().active);
        r.time->advance(0.04); // the first tick at or after the due time
        QVERIFY(!r.review->review().active);
        QVERIFY(!r.review->mockReview()->timerRunning());
        QCOMPARE(r.sender->sent(), (QStringList{"pause null", "resume null"}));
        // The engine's next snapshot ends the return (the engine is at the frontier).
        r.apply(engineAt(16));
        QVERIFY(!r.review->reviewReturning());
    }

    void aPausedEngineIsLeftAlone() {
        ReviewRig r(true);
        r.apply(engineAt(16, QStringLiteral("paused")));
        r.review->listenFromBar(2);
        r.review->exitReview();
        r.run(3);
        QVERIFY(!r.review->review().active);
        // The imitation resumes only what it paused itself. This engine was already paused, so
        // neither command goes out.
        QVERIFY(r.sender->sent().isEmpty());
    }

    void playPauseToggles() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(2);
        r.link->playPause();
        QVERIFY(!r.review->mockReview()->running());
        QVERIFY(!r.client->clock().running);
        const double mb = r.review->mockReview()->mb();
        r.time->advance(1);
        QCOMPARE(r.review->mockReview()->mb(), mb);
        r.link->playPause();
        r.time->advance(1);
        // A second of running is two beats; 1.9 leaves room for the last tick.
        QVERIFY(r.review->mockReview()->mb() > mb + 1.9);
        QCOMPARE(r.sender->sent(), QStringList{"pause null"}); // the engine was not asked
    }

    void keyBranchSeeksThenPresses() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(9);
        // Bar 9 starts at beat 36, and 37.9 is still inside it, so the branch seeks to bar 9.
        r.time->advance(0.95); // 36 + 1.9 beats
        QVERIFY(std::fabs(r.review->mockReview()->mb() - 37.9) < 0.05);
        r.link->press(2);
        r.link->press(2);
        QVERIFY(!r.review->review().active);
        QCOMPARE(r.client->feedback()->keyHits().at(2), 1);
        r.run(0.3);
        // The seek must come before the press, or the key would act at the engine's old position.
        QCOMPARE(r.sender->sent(),
                 (QStringList{"pause null", "resume null", R"(seek {"bar":9})", "press 2"}));
    }

    void mapBranchSeeksTheCardsBar() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(9);
        // The card asks for bar 5 while bar 9 is being heard; the seek has to follow the card.
        r.review->branchCard()->askMapBranch(5, std::nullopt);
        r.review->branchCard()->confirmPendingMapBranch();
        r.sender->script(QStringLiteral("seek"), {{200, R"({"ok":false,"error":"no bar 5"})"}});
        r.run(0.3);
        QCOMPARE(r.sender->sent(), (QStringList{"pause null", "resume null", R"(seek {"bar":5})"}));
        QCOMPARE(r.toasts(), QStringList{"Branch / no bar 5"});
    }

    void clearEndsItWithoutResuming() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(9);
        r.review->exitReview();
        // Clearing during the return also drops its due time, so no late tick sends a resume after
        // the stop.
        r.link->clearSong();
        QVERIFY(!r.review->mockReview()->active());
        QVERIFY(!r.review->mockReview()->returnDue());
        QCOMPARE(r.sender->sent(), (QStringList{"pause null", "stop null"}));
    }

    // A retry of the imitation's branch is dropped once CLEAR came in between.
    void staleBranchAfterClear() {
        ReviewRig r(true);
        r.apply(engineAt(16));
        r.review->listenFromBar(9);
        r.link->press(2);
        r.link->press(2);
        r.link->clearSong();
        // A second is enough for the delayed seek and press to show up if they were still alive;
        // neither does.
        r.run(1);
        QCOMPARE(r.sender->sent(), (QStringList{"pause null", "resume null", "stop null"}));
    }
};

VELMORIN_TEST(tst_mockreview, MockReviewTest, Core)
#include "tst_mockreview.moc"
