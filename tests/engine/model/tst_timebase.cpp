/*
 * Checks delayed tasks on two time bases: one moved by hand and one that follows the real clock
 * through the event loop. With manual time, advance runs what falls due and the order and times
 * can be compared exactly; with system time the tests wait for a result. Tasks are tied to a
 * context object, and much of the code checks that its destruction cancels them.
 */
#include "TestClass.h"
#include "engine/model/TimeBase.h"

#include <QDateTime>
#include <QTest>
#include <cmath>
#include <memory>

using engine::ManualTimeBase;
using engine::SystemTimeBase;

class TimeBaseTest : public QObject {
    Q_OBJECT
private slots:
    void referenceDate() {
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const double expected =
            static_cast<double>(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
        // The two clock readings happen at slightly different moments, so they can only agree
        // within a tolerance.
        QVERIFY(std::fabs(engine::secondsSinceReferenceDate() - expected) < 1.0);
    }

    void manualTimeRunsTasksInDueOrder() {
        ManualTimeBase time(10);
        const QObject context;
        QStringList ran;
        // Each task records now() as it runs, which shows that advance steps the time to every due
        // moment instead of jumping straight to 13.
        time.schedule(2, context, [&] { ran << QStringLiteral("b@%1").arg(time.now()); });
        time.schedule(1, context, [&] {
            ran << QStringLiteral("a@%1").arg(time.now());
            // Falls due inside the same advance: runs too, at its own time.
            time.schedule(0.5, context, [&] { ran << QStringLiteral("c@%1").arg(time.now()); });
        });
        const auto dropped = time.schedule(1.5, context, [&] { ran << QStringLiteral("x"); });
        time.cancel(dropped);
        // A delay below zero counts as due at once: it runs at 10, not at 9, and ahead of the
        // tasks added before it.
        time.schedule(-1, context, [&] { ran << QStringLiteral("now@%1").arg(time.now()); });
        time.advance(3);
        QCOMPARE(ran, (QStringList{"now@10", "a@11", "c@11.5", "b@12"}));
        QCOMPARE(time.now(), 13.0);
        QCOMPARE(time.pendingCount(), 0);
    }

    void systemTimeRunsAndCancels() {
        SystemTimeBase time;
        const QObject context;
        int ran = 0;
        time.schedule(0.01, context, [&] {
            ++ran;
            // The tasks add 1, 100 and 10, so the total tells which of them ran: 101 means the
            // first and its nested task.
            time.schedule(0, context, [&] { ran += 100; });
        });
        const auto cancelled = time.schedule(0.01, context, [&] { ran += 10; });
        time.cancel(cancelled);
        // Cancelling the same task twice must do no harm.
        time.cancel(cancelled);
        QTRY_COMPARE(ran, 101);
        // A later task runs: the cancelled one has had its time and did not.
        bool later = false;
        time.schedule(0.02, context, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(ran, 101);
    }

    // A task never outlives its context: destroying the context cancels it,
    // on both time bases, and leaves the other tasks alone.
    void aDestroyedContextCancelsItsTasks_data() {
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual time") << true;
        QTest::newRow("system time") << false;
    }
    void aDestroyedContextCancelsItsTasks() {
        QFETCH(bool, manual);
        std::unique_ptr<engine::TimeBase> time;
        ManualTimeBase* manualTime = nullptr;
        if (manual) {
            auto t = std::make_unique<ManualTimeBase>(10);
            // A plain pointer for the calls that need ManualTimeBase; the unique_ptr keeps
            // ownership, and null means system time.
            manualTime = t.get();
            time = std::move(t);
        } else {
            time = std::make_unique<SystemTimeBase>();
        }
        struct Counter : QObject {
            int ran = 0;
        };
        auto gone = std::make_unique<Counter>();
        Counter kept;
        // The tasks use their context, as a task capturing `this` does.
        time->schedule(0, *gone, [c = gone.get()] { ++c->ran; });
        time->schedule(0.02, *gone, [c = gone.get()] { ++c->ran; });
        time->schedule(0.03, kept, [&kept] { ++kept.ran; });
        if (manualTime) {
            // Three pending shows that schedule only queues, even with a delay of 0.
            QCOMPARE(manualTime->pendingCount(), 3);
        }
        gone.reset();
        if (manualTime) {
            QCOMPARE(manualTime->pendingCount(), 1);
            QCOMPARE(manualTime->nextDue(), 10.03);
            manualTime->advance(1);
        }
        QTRY_COMPARE(kept.ran, 1); // later than the cancelled ones
        if (manualTime) {
            QCOMPARE(manualTime->pendingCount(), 0);
        }

        // A context destroyed by the task that runs before its other task.
        auto both = std::make_unique<Counter>();
        Counter* raw = both.get();
        int ranAfter = 0;
        // Destroys the context while tasks are being run, so the time base must not go on to a
        // task it picked out beforehand: raw would dangle.
        time->schedule(0, kept, [&both] { both.reset(); });
        time->schedule(0.01, *raw, [raw, &ranAfter] {
            ++raw->ran;
            ++ranAfter;
        });
        // Due after the cancelled task, so once it has run, a zero in ranAfter is conclusive on
        // system time as well.
        time->schedule(0.02, kept, [&kept] { ++kept.ran; });
        if (manualTime) {
            manualTime->advance(1);
        }
        QTRY_COMPARE(kept.ran, 2);
        QVERIFY(!both);
        QCOMPARE(ranAfter, 0);
    }
};

VELMORIN_TEST(tst_timebase, TimeBaseTest, Core)
#include "tst_timebase.moc"
