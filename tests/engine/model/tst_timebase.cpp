#include "engine/model/TimeBase.h"

#include <QDateTime>
#include <QTest>
#include <cmath>

using engine::ManualTimeBase;
using engine::SystemTimeBase;

class TimeBaseTest : public QObject {
    Q_OBJECT
private slots:
    void referenceDate() {
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const double expected =
            static_cast<double>(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
        QVERIFY(std::fabs(engine::secondsSinceReferenceDate() - expected) < 1.0);
    }

    void manualTimeRunsTasksInDueOrder() {
        ManualTimeBase time(10);
        QStringList ran;
        time.schedule(2, [&] { ran << QStringLiteral("b@%1").arg(time.now()); });
        time.schedule(1, [&] {
            ran << QStringLiteral("a@%1").arg(time.now());
            // Falls due inside the same advance: runs too, at its own time.
            time.schedule(0.5, [&] { ran << QStringLiteral("c@%1").arg(time.now()); });
        });
        const auto dropped = time.schedule(1.5, [&] { ran << QStringLiteral("x"); });
        time.cancel(dropped);
        time.schedule(-1, [&] { ran << QStringLiteral("now@%1").arg(time.now()); });
        time.advance(3);
        QCOMPARE(ran, (QStringList{"now@10", "a@11", "c@11.5", "b@12"}));
        QCOMPARE(time.now(), 13.0);
        QCOMPARE(time.pendingCount(), 0);
    }

    void systemTimeRunsAndCancels() {
        SystemTimeBase time;
        int ran = 0;
        time.schedule(0.01, [&] {
            ++ran;
            time.schedule(0, [&] { ran += 100; });
        });
        const auto cancelled = time.schedule(0.01, [&] { ran += 10; });
        time.cancel(cancelled);
        time.cancel(cancelled);
        QTRY_COMPARE(ran, 101);
        QTest::qWait(30);
        QCOMPARE(ran, 101);
    }
};

QTEST_GUILESS_MAIN(TimeBaseTest)
#include "tst_timebase.moc"
