// The system's output watcher: against a sound server of the test's own it
// reads the server's default and hears each change at once; without a
// server it reads the toolkit's default; the re-check notification is heard
// either way.

#include "PrivateBus.h"
#include "PulseRig.h"
#include "TestClass.h"
#include "lanes/model/SystemOutputWatcher.h"
#include "platform/SystemNotification.h"

#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int serverMs = 10000;

const QVariantList defaultChanged{QStringLiteral("default changed")};
const QVariantList recheck{QStringLiteral("recheck")};

} // namespace

class SystemWatcherTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;
    bool haveBus_ = false;

    void postRecheck() {
        QVERIFY(platform::postSystemNotification(
            QStringLiteral("com.quillfen.velmorin.output.recheck")));
    }

private slots:
    void initTestCase() {
        QString reason;
        haveBus_ = bus_.start(&reason);
        if (!haveBus_) {
            qInfo("%s", qPrintable(reason));
        }
    }

    void recheckIsTold() {
        lanes::SystemOutputWatcher watcher;
        QSignalSpy told(&watcher, &lanes::OutputWatcher::defaultMayHaveChanged);
        watcher.start();
        watcher.start(); // once
        // Whatever this machine has, reading the default never fails.
        const std::optional<QString> name = watcher.defaultOutputName();
        QVERIFY(!name || !name->isEmpty());
        if (!haveBus_) {
            QSKIP("no session bus for the re-check");
        }
        postRecheck();
        QTRY_VERIFY(told.contains(recheck));
        QCOMPARE(told.count(recheck), 1);
    }

    // The server's default, each change of it, a re-check answered by the
    // server, the toolkit's reading while the server is gone, and the server
    // again once it is back; the log is told where the default comes from.
    void followsTheSoundServer() {
        pulse::PrivateServer server;
        QString reason;
        if (!server.start(&reason)) {
            QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + reason));
        }
        lanes::SystemOutputWatcher watcher;
        QSignalSpy told(&watcher, &lanes::OutputWatcher::defaultMayHaveChanged);
        watcher.start();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.source().startsWith(QStringLiteral("the sound server (")),
                                 serverMs);
        QCOMPARE(watcher.defaultOutputName(), std::optional<QString>("Simulated Speakers"));
        told.clear(); // the toolkit's reading, told until the server answered, may have differed

        QVERIFY(server.setDefaultSink(QStringLiteral("headphones")));
        QTRY_COMPARE_WITH_TIMEOUT(told.count(defaultChanged), 1, serverMs);
        QCOMPARE(watcher.defaultOutputName(), std::optional<QString>("Simulated Headphones"));
        QVERIFY(server.setDefaultSink(QStringLiteral("usb")));
        QTRY_COMPARE_WITH_TIMEOUT(told.count(defaultChanged), 2, serverMs);
        QCOMPARE(watcher.defaultOutputName(), std::optional<QString>("usb audio interface"));

        if (haveBus_) {
            told.clear();
            postRecheck();
            QTRY_COMPARE_WITH_TIMEOUT(told.count(recheck), 1, serverMs);
            QCOMPARE(watcher.defaultOutputName(), std::optional<QString>("usb audio interface"));
        }

        server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(
            watcher.source().startsWith(QStringLiteral("QtMultimedia (no sound server: ")),
            serverMs);
        QVERIFY(server.start(&reason));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.source().startsWith(QStringLiteral("the sound server (")),
                                 serverMs);
        // The new server's default is the speakers.
        QCOMPARE(watcher.defaultOutputName(), std::optional<QString>("Simulated Speakers"));
    }
};

VELMORIN_TEST(tst_lanes_systemwatcher, SystemWatcherTest, Core)
#include "tst_systemwatcher.moc"
