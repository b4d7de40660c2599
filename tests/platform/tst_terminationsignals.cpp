#include "TestClass.h"
#include "platform/TerminationSignals.h"

#include <QTest>
#include <QThread>
#include <csignal>

using platform::TerminationSignals;

namespace {

volatile std::sig_atomic_t seenByOwnHandler = 0;

extern "C" void ownHandler(int signal) {
    seenByOwnHandler = signal;
}

void setDisposition(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

auto disposition(int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

// Signals raised in this process, each caught by a TerminationSignals and
// handed to the event loop.
class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The test may run under nohup or a shell that ignores some of these.
        for (const int signal : TerminationSignals::handled) {
            setDisposition(signal, SIG_DFL);
        }
        seenByOwnHandler = 0;
    }

    void signalReachesTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalReachesTheEventLoop() {
        QFETCH(int, signal);
        QList<int> seen;
        QList<QThread*> threads;
        const TerminationSignals catcher([&](int s) {
            seen << s;
            threads << QThread::currentThread();
        });
        QVERIFY(catcher.installed());
        QCOMPARE(::raise(signal), 0);
        // Not from inside the signal handler: only once the loop runs.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen, QList<int>{signal});
        QCOMPARE(threads, QList<QThread*>{thread()});
        // Caught once: a second one would end the process as before.
        QVERIFY(disposition(signal) == SIG_DFL);
    }

    void ignoredSignalStaysIgnored() {
        setDisposition(SIGHUP, SIG_IGN);
        QList<int> seen;
        const TerminationSignals catcher([&](int s) { seen << s; });
        QVERIFY(disposition(SIGHUP) == SIG_IGN);
        QCOMPARE(::raise(SIGHUP), 0);
        QCOMPARE(::raise(SIGTERM), 0);
        // The pipe keeps the order: a caught SIGHUP would come first.
        QTRY_COMPARE(seen, QList<int>{SIGTERM});
    }

    void previousHandlersComeBack() {
        setDisposition(SIGINT, &ownHandler);
        {
            const TerminationSignals catcher([](int) {});
            QVERIFY(disposition(SIGINT) != &ownHandler);
        }
        QVERIFY(disposition(SIGINT) == &ownHandler);
        QCOMPARE(::raise(SIGINT), 0);
        QCOMPARE(int(seenByOwnHandler), int(SIGINT));
    }

    void oneInstanceAtATime() {
        QList<int> first;
        QList<int> second;
        const TerminationSignals owner([&](int s) { first << s; });
        {
            const TerminationSignals other([&](int s) { second << s; });
            QVERIFY(owner.installed());
            QVERIFY(!other.installed());
        }
        // The owner still has them after the other one went away.
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(first, QList<int>{SIGTERM});
        QVERIFY(second.isEmpty());
    }
};

VELMORIN_TEST(tst_terminationsignals, TerminationSignalsTest, Core)
#include "tst_terminationsignals.moc"
