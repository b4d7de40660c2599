// The shared frame tick: one clock per window, ticking only while a ticker
// runs, at each ticker's own rate, and without a window on a timer.
#include "TestClass.h"
#include "ui/FrameClock.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

using ui::FrameClock;
using ui::FrameTicker;

// Checks FrameTicker and FrameClock against real windows. Most cases show a window, wait until it
// is exposed, attach tickers with setWindow(), start them and let the event loop run until the
// counters in their callbacks move. The clock's running() count shows which tickers are registered
// with it, while the counters show who was really called. Tickers are stack objects declared after
// their window and counters, so they are destroyed first and no callback outlives what it
// captured.
class FrameClockTest : public QObject {
    Q_OBJECT

private slots:
    void oneClockPerWindowRestingWhenIdle() {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FrameClock* clock = FrameClock::of(&window);
        QCOMPARE(FrameClock::of(&window), clock);
        QCOMPARE(FrameClock::of(nullptr), nullptr);

        int a = 0;
        int b = 0;
        FrameTicker first([&a] { ++a; });
        FrameTicker second([&b] { ++b; });
        first.setWindow(&window);
        second.setWindow(&window);
        first.start();
        second.start();
        QCOMPARE(clock->running(), 2);
        // The retrying check runs the event loop while it waits, which lets the window draw
        // frames; a plain QVERIFY here would look before any had come.
        QTRY_VERIFY(a > 5 && b > 5);

        first.stop();
        second.stop();
        QCOMPARE(clock->running(), 0);
        // Taken right after stop() with no event loop in between, so any later rise in a would be
        // a tick delivered to a stopped ticker.
        const int rested = a;
        // The window's frames go on (a third ticker counts them); the
        // stopped tickers see none of them.
        int c = 0;
        FrameTicker third([&c] { ++c; });
        third.setWindow(&window);
        third.start();
        QTRY_VERIFY(c > 5);
        QCOMPARE(a, rested);
        third.stop();
    }

    void slowerTickerSkipsFrames() {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int fast = 0;
        int slow = 0;
        FrameTicker every([&fast] { ++fast; });
        FrameTicker third([&slow] { ++slow; });
        third.setInterval(100);
        every.setWindow(&window);
        third.setWindow(&window);
        every.start();
        third.start();
        QTRY_VERIFY(slow >= 3);
        // At most one tick of the slow one per 95 ms, so it falls behind.
        QVERIFY(fast > slow);
    }

    // A ticker that asks for no frames keeps the clock at rest and takes the
    // frames the window draws for other reasons.
    void tickerAskingForNoFramesFollowsTheWindowsFrames() {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int followed = 0;
        FrameTicker follower([&followed] { ++followed; });
        follower.setAsksForFrames(false);
        follower.setInterval(1);
        follower.setWindow(&window);
        follower.start();
        QVERIFY(follower.isActive());
        // An active ticker need not be a counted one: isActive() is true above, yet running()
        // stays 0 because this ticker asks for no frames.
        QCOMPARE(FrameClock::of(&window)->running(), 0);
        const int before = followed;
        window.update();
        QTRY_VERIFY(followed > before);
        follower.stop();
        QVERIFY(!follower.isActive());
        QCOMPARE(FrameClock::of(&window)->running(), 0);
    }

    void withoutWindowATimerTicks() {
        int ticks = 0;
        FrameTicker ticker([&ticks] { ++ticks; });
        ticker.start();
        QVERIFY(ticker.isActive());
        QTRY_VERIFY(ticks >= 3);
        ticker.stop();
        QVERIFY(!ticker.isActive());
    }

    void tickerStoppingOrGoingDuringATick() {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int ticks = 0;
        // Declared before killer, whose callback resets it by reference. Later ticks reset an
        // already empty pointer, which does nothing.
        auto doomed = std::make_unique<FrameTicker>([] {});
        FrameTicker* raw = doomed.get();
        FrameTicker killer([&] {
            ++ticks;
            doomed.reset();
        });
        FrameTicker quitter([&] { ++ticks; });
        raw->setWindow(&window);
        killer.setWindow(&window);
        quitter.setWindow(&window);
        killer.start();
        raw->start();
        quitter.start();
        QTRY_VERIFY(ticks >= 4);
        QVERIFY(!doomed);
        // Three tickers were started and one was destroyed without stop(), so a count of 2 shows
        // that destruction alone takes a ticker off its clock.
        QCOMPARE(FrameClock::of(&window)->running(), 2);
    }

    void windowChangeMovesTheTicker() {
        QQuickWindow one;
        QQuickWindow two;
        for (QQuickWindow* w : {&one, &two}) {
            w->resize(64, 64);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        FrameTicker ticker([] {});
        ticker.setWindow(&one);
        ticker.start();
        QCOMPARE(FrameClock::of(&one)->running(), 1);
        // The ticker is still running here: changing its window must take it off the first clock
        // and put it on the second, without another start().
        ticker.setWindow(&two);
        QCOMPARE(FrameClock::of(&one)->running(), 0);
        QCOMPARE(FrameClock::of(&two)->running(), 1);
    }
};

VELMORIN_TEST(tst_frameclock, FrameClockTest, Gui)
#include "tst_frameclock.moc"
