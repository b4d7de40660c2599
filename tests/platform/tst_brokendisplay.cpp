/*
 * Drives BrokenDisplay inside the test process, with the exit replaced by a function that only
 * records its status. The message handler, the display handler and the fake exit all append to one
 * list, so a test can compare what happened, in order, with a single expected list. init installs
 * the recording message handler before a test constructs a BrokenDisplay, which must pass messages
 * on to it, and cleanup puts back the handler the test framework had.
 */
#include "TestClass.h"
#include "platform/BrokenDisplay.h"

#include <QMutex>
#include <QTest>
#include <QThread>
#include <atomic>

using platform::BrokenDisplay;

namespace {

// What the process would have done and seen, in order.
QMutex eventsLock;
// Guarded by eventsLock, because messages can be logged from a thread other than the main one.
QStringList events;
// Null until the handler runs, since init resets it; a test compares it with its own thread.
std::atomic<QThread*> handlerThread{nullptr};

void note(const QString& event) {
    const QMutexLocker lock(&eventsLock);
    events << event;
}

// Returns a copy made under the lock, so the caller can compare it without holding the lock.
QStringList noted() {
    const QMutexLocker lock(&eventsLock);
    return events;
}

// Returns to its caller, unlike a real exit, so the test goes on and can check what came before.
void fakeExit(int status) {
    note(QStringLiteral("exit %1").arg(status));
}

// The message handler installed before: it records what reaches it.
void earlierHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    note(QStringLiteral("logged ") + message);
}

const auto brokenByEventLoop =
    QStringLiteral("The X11 connection broke (error 1). Did the X11 server die?");

} // namespace

// Qt's warnings about a broken display, raised in this process: the handler
// runs on the main thread, then the process would end with status 1; every
// message still reaches the handler installed before.
class BrokenDisplayTest : public QObject {
    Q_OBJECT

    QtMessageHandler testHandler_ = nullptr;

    BrokenDisplay::Handler recordingHandler() {
        return [] {
            handlerThread = QThread::currentThread();
            note(QStringLiteral("handler"));
        };
    }

private slots:
    void init() {
        {
            const QMutexLocker lock(&eventsLock);
            events.clear();
        }
        handlerThread = nullptr;
        // The returned pointer is the framework's own handler; without it cleanup could not
        // restore normal test logging.
        testHandler_ = qInstallMessageHandler(&earlierHandler);
    }
    void cleanup() { qInstallMessageHandler(testHandler_); }

    void knowsTheWarningsThatEndTheProcess_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ends");
        QTest::newRow("event loop") << int(QtWarningMsg) << brokenByEventLoop << true;
        QTest::newRow("Xlib") << int(QtWarningMsg)
                              << QStringLiteral("The X11 connection broke: I/O error (code 1)")
                              << true;
        QTest::newRow("another warning")
            << int(QtWarningMsg) << QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow)")
            << false;
        QTest::newRow("the words, not a warning") << int(QtInfoMsg) << brokenByEventLoop << false;
        // The words are all there but follow a prefix, so a search anywhere in the message would
        // wrongly accept this row.
        QTest::newRow("the words inside")
            << int(QtWarningMsg) << QStringLiteral("Velmorin: ") + brokenByEventLoop << false;
    }
    void knowsTheWarningsThatEndTheProcess() {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, ends);
        QCOMPARE(BrokenDisplay::announcesExit(static_cast<QtMsgType>(type), message), ends);
    }

    void warningRunsTheHandlerThenEnds() {
        {
            const BrokenDisplay watch(recordingHandler(), &fakeExit);
            QVERIFY(watch.installed());
            qWarning("an ordinary warning");
            qWarning("%s", qPrintable(brokenByEventLoop));
            // The ordinary warning adds one entry and the broken display three: logged first, then
            // the handler, then the exit.
            QCOMPARE(noted(), (QStringList{QStringLiteral("logged an ordinary warning"),
                                           QStringLiteral("logged ") + brokenByEventLoop,
                                           QStringLiteral("handler"), QStringLiteral("exit 1")}));
            QCOMPARE(handlerThread.load(), QThread::currentThread());
            // A second instance installs nothing while this one watches.
            const BrokenDisplay second(recordingHandler(), &fakeExit);
            QVERIFY(!second.installed());
        }
        // Gone, it has put the earlier handler back.
        qWarning("%s", qPrintable(brokenByEventLoop));
        // Four entries from the scope above and one newly logged line make 5; a watch still in
        // force would have added its handler and exit as well.
        QCOMPARE(noted().size(), 5);
        QCOMPARE(noted().last(), QStringLiteral("logged ") + brokenByEventLoop);
    }

    // Xlib may see the broken connection first, on a render thread.
    void warningOnAnotherThreadRunsTheHandlerOnTheMainThread() {
        const BrokenDisplay watch(recordingHandler(), &fakeExit);
        std::unique_ptr<QThread> thread(
            QThread::create([] { qWarning("The X11 connection broke: I/O error (code 1)"); }));
        thread->start();
        // Polls while running this thread's event loop, so that a handler passed over from the
        // other thread can run here. A plain wait() would hold the loop up.
        QTRY_VERIFY(thread->isFinished());
        QCOMPARE(noted(),
                 (QStringList{QStringLiteral("logged The X11 connection broke: I/O error (code 1)"),
                              QStringLiteral("handler"), QStringLiteral("exit 1")}));
        QCOMPARE(handlerThread.load(), QThread::currentThread());
    }
};

VELMORIN_TEST(tst_brokendisplay, BrokenDisplayTest, Core)
#include "tst_brokendisplay.moc"
