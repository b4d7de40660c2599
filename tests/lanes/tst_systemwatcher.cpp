// The system's output watcher on a machine without a sound server: no default
// device, no failure, and the re-check notification is still heard.

#include "PrivateBus.h"
#include "TestClass.h"
#include "lanes/model/SystemOutputWatcher.h"
#include "platform/SystemNotification.h"

#include <QSignalSpy>
#include <QTest>

class SystemWatcherTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;
    bool haveBus_ = false;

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
        QVERIFY(platform::postSystemNotification(
            QStringLiteral("com.quillfen.velmorin.output.recheck")));
        QTRY_VERIFY(told.contains(QVariantList{QStringLiteral("recheck")}));
        QCOMPARE(told.count(QVariantList{QStringLiteral("recheck")}), 1);
    }
};

VELMORIN_TEST(tst_lanes_systemwatcher, SystemWatcherTest, Core)
#include "tst_systemwatcher.moc"
