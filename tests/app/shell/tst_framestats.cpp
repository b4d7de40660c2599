/*
 * Feeds fixed inputs to the frame pacer's rest calculation, the statistics switch, the /proc text
 * readers and the report formatters, and compares the results with exact values. QtTest runs each
 * function ending in _data first to build a table, then runs the test of the same name once per
 * row, and that test fetches its columns by name. Times, environment and /proc text are all handed
 * in as arguments. Where an optional result is compared with a number, a missing value is folded
 * to -1.
 */
#include "TestClass.h"
#include "app/shell/FramePacer.h"
#include "app/shell/FrameStats.h"

#include <QtTest>

// The frame-statistics switch and what it reads of /proc, and the rest the
// frame pacer takes after a swap.
class FrameStatsTest : public QObject {
    Q_OBJECT

private slots:
    // A swap that came early rests to the end of the period; one that waited
    // for the display (about a period, a little early or late) does not.
    void pacingRest_data() {
        // The streamed values must have exactly the column's type, which is why the rows write
        // qint64(0) and not a plain 0.
        QTest::addColumn<qint64>("sinceLastNs");
        QTest::addColumn<qint64>("periodNs");
        QTest::addColumn<qint64>("restNs");
        const qint64 ms = 1000000;
        const qint64 period = 16666667;
        // A negative time means that no swap came before, so there is nothing to rest from; zero,
        // in the next row, is a real time and rests the whole period.
        QTest::newRow("first frame") << qint64(-1) << period << qint64(0);
        QTest::newRow("at once") << qint64(0) << period << period;
        QTest::newRow("5 ms") << 5 * ms << period << period - 5 * ms;
        // This row and the next fix the cut-off between them: with 14 ms gone the remaining
        // 2666667 ns are rested, with 15 ms gone the remaining 1666667 ns are not.
        QTest::newRow("just early of waiting") << 14 * ms << period << period - 14 * ms;
        QTest::newRow("waited, a little early") << 15 * ms << period << qint64(0);
        QTest::newRow("waited") << period << period << qint64(0);
        // The plain difference would be 16666667 - 40000000, a negative rest; the expected result
        // stops at 0.
        QTest::newRow("slow frame") << 40 * ms << period << qint64(0);
        QTest::newRow("no period") << 5 * ms << qint64(0) << qint64(0);
        QTest::newRow("144 Hz, early") << 2 * ms << 6944444LL << 6944444LL - 2 * ms;
    }

    void pacingRest() {
        QFETCH(qint64, sinceLastNs);
        QFETCH(qint64, periodNs);
        QFETCH(qint64, restNs);
        QCOMPARE(app::framePacingRestNs(sinceLastNs, periodNs), restNs);
    }

    void switchOn_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable"); // "-" for unset
        QTest::addColumn<bool>("on");
        QTest::newRow("nothing") << QStringList{"velmorin"} << "-" << false;
        QTest::newRow("variable 1") << QStringList{"velmorin"} << "1" << true;
        QTest::newRow("variable 0") << QStringList{"velmorin"} << "0" << false;
        // Set but empty is a different input from unset, and both leave the switch off.
        QTest::newRow("variable empty") << QStringList{"velmorin"} << "" << false;
        QTest::newRow("variable yes") << QStringList{"velmorin"} << "yes" << false;
        QTest::newRow("option") << QStringList{"velmorin", "--frame-stats"} << "-" << true;
        QTest::newRow("option beside 0") << QStringList{"velmorin", "--frame-stats"} << "0" << true;
        // The option counts only as a whole word, so a value attached to it does not switch the
        // statistics on.
        QTest::newRow("other option") << QStringList{"velmorin", "--frame-stats=1"} << "-" << false;
    }

    void switchOn() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(bool, on);
        // Starts empty instead of copying the system's environment, so a variable set on the test
        // machine cannot change a row.
        QProcessEnvironment environment;
        if (variable != QLatin1String("-")) {
            environment.insert(QStringLiteral("VELMORIN_FRAME_STATS"), variable);
        }
        QCOMPARE(app::frameStatsRequested(arguments, environment), on);
    }

    void cpuTicks_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<qint64>("ticks"); // -1: none
        // The tail follows user and system time, the 14th and 15th fields of the stat line. In the
        // first row these are 250 and 75, which add up to 325.
        const QByteArray tail = " 0 0 0 0 20 0 9 0 4242 1000 100\n";
        QTest::newRow("plain") << QByteArray("123 (velmorin) S 1 123 123 0 -1 4194560 5000 0 0 0 "
                                             "250 75") +
                                      tail
                               << qint64(325);
        // A command name with spaces and parentheses of its own.
        QTest::newRow("odd name") << QByteArray("9 (a) b (c) R 1 9 9 0 -1 0 1 0 0 0 7 3") + tail
                                  << qint64(10);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        // There are plenty of numbers here but no parentheses, so the fields have no place to be
        // counted from.
        QTest::newRow("no command")
            << QByteArray("123 S 1 2 3 4 5 6 7 8 9 10 11 12 13") << qint64(-1);
        QTest::newRow("too short") << QByteArray("1 (x) S 1 2 3") << qint64(-1);
        QTest::newRow("not numbers")
            << QByteArray("1 (x) S 1 1 1 0 -1 0 0 0 0 0 a b 0 0") << qint64(-1);
    }

    void cpuTicks() {
        QFETCH(QByteArray, stat);
        QFETCH(qint64, ticks);
        const std::optional<qint64> read = app::cpuTicksFromProcStat(stat);
        QCOMPARE(read.value_or(-1), ticks);
    }

    void memory() {
        const QByteArray status = "Name:\tvelmorin\nVmPeak:\t 900000 kB\nVmHWM:\t  307200 kB\n"
                                  "VmRSS:\t  204800 kB\nThreads:\t12\n";
        // The field is in kB and the result in units of 1024 kB: 307200 / 1024 = 300.
        QCOMPARE(app::memoryFieldMb(status, "VmHWM").value_or(-1), 300.0);
        QCOMPARE(app::memoryFieldMb(status, "VmRSS").value_or(-1), 200.0);
        QVERIFY(!app::memoryFieldMb(status, "VmSwap"));
        QVERIFY(!app::memoryFieldMb("VmHWM:\tlots kB\n", "VmHWM"));
        // The unit is checked too: a number followed by anything but kB gives no value here.
        QVERIFY(!app::memoryFieldMb("VmHWM:\t12 pages\n", "VmHWM"));
    }

    void reportLine() {
        app::FrameReport r;
        r.seconds = 2;
        // Filled by position, so the order must follow the struct's fields. The averages are sums
        // over counts: 120 frames in 2 s give 60.0 fps, 24.0 / 120 gives 0.20 ms and 720.0 / 120
        // gives 6.00 ms.
        r.totals = {120, 120, 24.0, 120, 48.0, 1.5, 120, 720.0, 9.25, 41.26, {}};
        r.cpuShare = 0.4249;
        r.rssMb = 181.2;
        r.peakRssMb = 190.6;
        QCOMPARE(app::formatFrameReport(r),
                 QStringLiteral("frame-stats: fps 60.0 sync 0.20 ms render 0.40 ms (max 1.50) "
                                "swap 6.00 ms (max 9.25) worst gap 41.3 ms cpu 0.42 rss 181 MB "
                                "peak 191 MB"));
        // Nothing drawn and nothing known of the process: zeros, no CPU or memory.
        app::FrameReport idle;
        // The counts stay at zero while the seconds do not, so the averages must print 0.00 and
        // not the result of dividing by zero.
        idle.seconds = 2;
        QCOMPARE(app::formatFrameReport(idle),
                 QStringLiteral("frame-stats: fps 0.0 sync 0.00 ms render 0.00 ms (max 0.00) "
                                "swap 0.00 ms (max 0.00) worst gap 0.0 ms"));
        // The frames' swap times, in ms on the monotonic clock, for frame-stats.
        QCOMPARE(app::formatFrameTimes({5021'345'678, 5038'000'049}),
                 QStringLiteral("frame-times: 5021.3 5038.0"));
        // Without frames the label stands alone, with no space after the colon.
        QCOMPARE(app::formatFrameTimes({}), QStringLiteral("frame-times:"));
    }
};

VELMORIN_TEST(tst_framestats, FrameStatsTest, Core)
#include "tst_framestats.moc"
