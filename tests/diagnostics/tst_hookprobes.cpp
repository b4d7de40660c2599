// The probes' files: one-line state files replaced in one step, logs that
// grow, the ring's timing trials with their summary, the song map's frame
// rate with its counters, and the window file; each writer makes the logs
// folder on a fresh account.

#include "TestClass.h"
#include "diagnostics/model/HookProbes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList readLines(const QString& path) {
    return readText(path).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class HookProbesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // A logs folder that does not exist yet.
    QString folder() const { return home_.filePath(QStringLiteral("fresh/Velmorin/logs")); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }

private slots:
    void init() { QDir(home_.filePath(QStringLiteral("fresh"))).removeRecursively(); }

    // review.state and rec.state always hold exactly one line, written into
    // a folder made for them.
    void stateFilesHoldOneLine() {
        diagnostics::writeReviewState(true, 12, 40, false, true, folder());
        diagnostics::writeReviewState(true, 13, 40, false, false, folder());
        const QStringList review = readLines(file(QStringLiteral("review.state")));
        QCOMPARE(review.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^1 13 40 0 0 \d+(\.\d+)?$)"))
                     .match(review.first())
                     .hasMatch(),
                 qPrintable(review.first()));
        QVERIFY(readText(file(QStringLiteral("review.state"))).endsWith(u'\n'));

        diagnostics::writeRecState(QStringLiteral("armed"), std::nullopt, 2, folder());
        diagnostics::writeRecState(QStringLiteral("recording"), 4, 3, folder());
        const QStringList rec = readLines(file(QStringLiteral("rec.state")));
        QCOMPARE(rec.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^recording 4 3 \d+(\.\d+)?$)"))
                     .match(rec.first())
                     .hasMatch(),
                 qPrintable(rec.first()));
    }

    // trim.log grows by one time-stamped line per call.
    void trimLogGrows() {
        diagnostics::appendTrimLog(QStringLiteral("mock trim 12 ms"), folder());
        diagnostics::appendTrimLog(QStringLiteral("latency_trim -3.5 ms -> HTTP 200 {}"), folder());
        const QStringList lines = readLines(file(QStringLiteral("trim.log")));
        QCOMPARE(lines.size(), 2);
        const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )"));
        QVERIFY(iso.match(lines.at(0)).hasMatch());
        QVERIFY(lines.at(0).endsWith(QStringLiteral(" mock trim 12 ms")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" latency_trim -3.5 ms -> HTTP 200 {}")));
    }

    void windowFile() {
        diagnostics::writeWindowFrame(QRectF(100, 17, 1440, 900), folder());
        QCOMPARE(readText(file(QStringLiteral("r8-window.txt"))),
                 QStringLiteral("100,17,1440,900\n"));
    }

    // 120 bpm: a snapshot of the next bar with 3.9 beats to go puts the bar
    // line 50 ms before it; a ring full 30 ms before that is 30 ms early.
    void ringTrialMeasuresEarliness() {
        diagnostics::RingProbe probe(folder());
        const double now = 1000;
        const double barStart = now - 0.05;
        probe.recordRingFrame(true, 7, 0.5, barStart - 0.5);
        probe.recordRingFrame(true, 7, 1.0, barStart - 0.03);
        probe.recordRingFrame(true, 7, 1.0, now - 0.02);
        probe.logRingTiming(8, 3.9, true, 120, now);
        const QStringList lines = readLines(file(QStringLiteral("ring.log")));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(
                     QStringLiteral(" trial 1 bar 7->8  ring full yes  early +30.0 ms  (snapshot "
                                    "80.0 ms after full, 100% filled, bpm 120.0)")),
                 qPrintable(lines.first()));
        QVERIFY(!probe.armedBar());
    }

    // A ring that never filled is measured from the snapshot; stale rings,
    // stopped songs and the same bar close (or keep) the trial silently.
    void ringTrialsWithoutLines() {
        diagnostics::RingProbe probe(folder());
        probe.recordRingFrame(true, 3, 0.8, 10.0);
        probe.logRingTiming(3, 2, true, 120, 10.05); // same bar: still open
        QCOMPARE(probe.armedBar(), std::optional<qint64>(3));
        probe.logRingTiming(4, 4, true, 120, 10.05);
        QCOMPARE(readLines(file(QStringLiteral("ring.log"))).size(), 1);
        QVERIFY(readText(file(QStringLiteral("ring.log")))
                    .contains(QStringLiteral("ring full no  early +0.0 ms")));

        probe.recordRingFrame(true, 4, 1, 20.0);
        probe.logRingTiming(5, 4, true, 120, 20.2); // drawn 0.2 s ago
        probe.recordRingFrame(true, 5, 1, 30.0);
        probe.logRingTiming(6, 4, false, 120, 30.01); // not playing
        probe.recordRingFrame(false, 6, 1, 40.0);     // clock stopped: no trial
        probe.logRingTiming(7, 4, true, 120, 40.01);
        QCOMPARE(readLines(file(QStringLiteral("ring.log"))).size(), 1);
        QCOMPARE(probe.earlyTimes().size(), 1);
    }

    // The 20th and 40th trials are followed by a summary over the last 20;
    // the 19th is not.
    void ringSummaryEveryTwentyTrials() {
        diagnostics::RingProbe probe(folder());
        for (int trial = 1; trial <= 40; ++trial) {
            const double now = trial * 10.0;
            const double early = trial <= 20 ? (trial % 2 == 0 ? 20.0 : 10.0) : 5.0;
            probe.recordRingFrame(true, trial, 1, now - early / 1000.0);
            probe.recordRingFrame(true, trial, 1, now - 0.01);
            probe.logRingTiming(trial + 1, 4, true, 120, now);
            if (trial == 19) {
                QVERIFY(!readText(file(QStringLiteral("ring.log")))
                             .contains(QStringLiteral("SUMMARY")));
            }
        }
        const QStringList summaries =
            readLines(file(QStringLiteral("ring.log"))).filter(QStringLiteral("SUMMARY"));
        QCOMPARE(summaries,
                 (QStringList{QStringLiteral("SUMMARY last 20 trials: worst early +20.0 ms, mean "
                                             "+15.0 ms, early by > 1 frame (16.7 ms): 10"),
                              QStringLiteral("SUMMARY last 20 trials: worst early +5.0 ms, mean "
                                             "+5.0 ms, early by > 1 frame (16.7 ms): 0")}));
    }

    // 300 frames over 5 s with one 40 ms pause: 60 fps, worst gap 40 ms, the
    // counters sorted by name, then emptied.
    void frameRateOverFiveSeconds() {
        diagnostics::FrameProbe probe(folder());
        double now = 100;
        probe.logFrameRate(now);
        for (int i = 1; i <= 300; ++i) {
            now = i == 300 ? 105.0 : now + (i == 150 ? 0.04 : (5.0 - 0.04) / 299);
            if (i == 10) {
                probe.bumpFrameCounter(QStringLiteral("particle frames"),
                                       QStringLiteral("12 on screen"));
                probe.bumpFrameCounter(QStringLiteral("aa layer"), QStringLiteral("x"));
                probe.bumpFrameCounter(QStringLiteral("particle frames"),
                                       QStringLiteral("14 on screen"));
            }
            probe.logFrameRate(now);
        }
        for (int i = 1; i <= 300; ++i) {
            probe.logFrameRate(i == 300 ? 110.0 : 105.0 + i * 5.0 / 300);
        }
        const QStringList lines = readLines(file(QStringLiteral("frames.log")));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(
            lines.at(0).endsWith(QStringLiteral(" fps 60.0  worst gap 40.0 ms  aa layer 1 (x)  "
                                                "particle frames 2 (14 on screen)")),
            qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(" fps 60.0  worst gap 16.7 ms")),
                 qPrintable(lines.at(1)));
    }
};

VELMORIN_TEST(tst_hookprobes, HookProbesTest, Core)
#include "tst_hookprobes.moc"
