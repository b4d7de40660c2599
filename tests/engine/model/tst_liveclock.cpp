/*
 * Checks how a musical clock turns an anchor (a beat position at a known time, plus a tempo) into
 * beats, bars, countdowns and loop phases. Qt Test pairs a slot with its _data partner by name and
 * runs it once per row. clockAt sets the anchor fields directly and the queries take the time as
 * an argument, so no real time has to pass and the expected values can be worked out by hand.
 */
#include "TestClass.h"
#include "engine/model/LiveClock.h"

#include <QTest>
#include <limits>

using engine::LiveClock;

namespace {

LiveClock clockAt(double beats, double time, double bpm, bool running) {
    LiveClock c(0);
    c.anchorBeats = beats;
    c.anchorTime = time;
    c.bpm = bpm;
    c.running = running;
    return c;
}

constexpr double undefinedTime = std::numeric_limits<double>::quiet_NaN();
// Works as a marker because the real counts in the table are positive. A row that uses it leaves
// btnbAnchor and btnbTime as the constructor set them.
constexpr double noCount = -1; // table marker: no engine count

} // namespace

class LiveClockTest : public QObject {
    Q_OBJECT
private slots:
    void extrapolatesAtMostOneSecond_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("beats");
        // Anchored at beat 8 at time 100, 120 bpm.
        QTest::newRow("at the anchor") << true << 100.0 << 8.0;
        // 120 bpm is 2 beats a second, so 0.5 s adds 1 beat to 8. The elapsed time is held between
        // 0 and 1 second: 105 gives 10 just as 101 does, and 99 stays at 8.
        QTest::newRow("half a second") << true << 100.5 << 9.0;
        QTest::newRow("one second") << true << 101.0 << 10.0;
        QTest::newRow("capped past one second") << true << 105.0 << 10.0;
        QTest::newRow("before the anchor") << true << 99.0 << 8.0;
        // NaN fails ordered comparisons, so a clamp alone may let it through; the result must
        // still be the anchor's beat.
        QTest::newRow("undefined time") << true << undefinedTime << 8.0;
        QTest::newRow("stopped") << false << 100.7 << 8.0;
    }
    void extrapolatesAtMostOneSecond() {
        QFETCH(bool, running);
        QFETCH(double, t);
        QFETCH(double, beats);
        const LiveClock c = clockAt(8, 100, 120, running);
        QCOMPARE(c.beats(t), beats);
        QCOMPARE(c.barPosition(t), beats / 4);
    }

    void countsToTheNextBar_data() {
        QTest::addColumn<double>("anchorBeats");
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("count"); // engine count, noCount when absent
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("toNextBar");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("left");
        // Anchor time 10, 120 bpm, engine count taken at time 10.
        QTest::newRow("on a bar line") << 8.0 << false << noCount << 10.0 << 4.0 << 0.0 << 4.0;
        QTest::newRow("one beat in") << 9.0 << false << noCount << 10.0 << 3.0 << 0.25 << 3.0;
        QTest::newRow("running into the next bar")
            << 11.0 << true << noCount << 10.5 << 4.0 << 0.0 << 4.0;
        // Beat -1 is one beat before a bar line, so 3 of 4 beats have passed. A plain remainder
        // would keep the minus sign and break both numbers.
        QTest::newRow("negative beats") << -1.0 << false << noCount << 10.0 << 1.0 << 0.75 << 1.0;
        // Half a second uses 1 beat of a count of 0.5, leaving -0.5. beatsToNextBar wraps that to
        // 3.5, while barCountdown stays finished at progress 1 with 0 left.
        QTest::newRow("engine count wraps, countdown holds")
            << 0.0 << true << 0.5 << 10.5 << 3.5 << 1.0 << 0.0;
        QTest::newRow("engine count runs down") << 0.0 << true << 3.0 << 10.5 << 2.0 << 0.5 << 2.0;
        QTest::newRow("engine count exactly spent")
            << 0.0 << true << 1.0 << 10.5 << 4.0 << 1.0 << 0.0;
        QTest::newRow("engine count while paused")
            << 0.0 << false << 3.0 << 99.0 << 3.0 << 0.25 << 3.0;
        QTest::newRow("engine count before its time")
            << 0.0 << true << 3.0 << 9.0 << 3.0 << 0.25 << 3.0;
    }
    void countsToTheNextBar() {
        QFETCH(double, anchorBeats);
        QFETCH(bool, running);
        QFETCH(double, count);
        QFETCH(double, t);
        QFETCH(double, toNextBar);
        QFETCH(double, progress);
        QFETCH(double, left);
        LiveClock c = clockAt(anchorBeats, 10, 120, running);
        if (count != noCount) {
            c.btnbAnchor = count;
            c.btnbTime = 10;
        }
        QCOMPARE(c.beatsToNextBar(t), toNextBar);
        const auto countdown = c.barCountdown(t);
        QCOMPARE(countdown.progress, progress);
        QCOMPARE(countdown.left, left);
    }

    void lanePhase_data() {
        QTest::addColumn<double>("clockBeats");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("bars");
        QTest::addColumn<double>("expected");
        // Entry taken at beat 16.
        QTest::newRow("wraps to zero") << 20.0 << 0.5 << 2.0 << 0.0;
        // The phase moves on by the beats since the entry over the loop length: 0.5 + (18 - 16) /
        // (2 * 4) = 0.75, keeping only the fraction.
        QTest::newRow("a quarter on") << 18.0 << 0.5 << 2.0 << 0.75;
        QTest::newRow("behind the entry") << 14.0 << 0.5 << 2.0 << 0.25;
        // Zero bars would divide by zero; with a length of one beat, half a beat past the entry
        // gives 0.5.
        QTest::newRow("tiny loop counts as one beat") << 16.5 << 0.0 << 0.0 << 0.5;
    }
    void lanePhase() {
        QFETCH(double, clockBeats);
        QFETCH(double, phase);
        QFETCH(double, bars);
        QFETCH(double, expected);
        LiveClock c = clockAt(clockBeats, 0, 120, false);
        c.lanePhase.insert(QStringLiteral("bass"), {phase, 16, bars});
        QCOMPARE(c.phase(QStringLiteral("bass"), 0), expected);
        QCOMPARE(c.phase(QStringLiteral("drums"), 0), 0.0);
    }
};

VELMORIN_TEST(tst_liveclock, LiveClockTest, Core)
#include "tst_liveclock.moc"
