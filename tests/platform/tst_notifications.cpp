// System notifications over a session bus of the test's own.

#include "PrivateBus.h"
#include "TestClass.h"
#include "platform/SystemNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

class NotificationsTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
    }

    void heardByName() {
        platform::SystemNotificationListener recheck(
            QStringLiteral("com.quillfen.velmorin.output.recheck"));
        platform::SystemNotificationListener other(QStringLiteral("com.quillfen.velmorin.key.1"));
        // Checked before posting, because a bus signal is not kept for those who subscribe later.
        QVERIFY(recheck.isListening());
        QSignalSpy heard(&recheck, &platform::SystemNotificationListener::posted);
        QSignalSpy otherHeard(&other, &platform::SystemNotificationListener::posted);
        QVERIFY(platform::postSystemNotification(
            QStringLiteral("com.quillfen.velmorin.output.recheck")));
        // Delivery comes through the event loop, so the count is polled; comparing at once could
        // still see 0.
        QTRY_COMPARE(heard.size(), 1);
        // Compared only after the first listener has heard the post; before that, a zero would
        // prove nothing.
        QCOMPARE(otherHeard.size(), 0);
    }

    // Another process's signal, from any object path, with a further argument.
    void heardFromAnyPath() {
        platform::SystemNotificationListener recheck(
            QStringLiteral("com.quillfen.velmorin.output.recheck"));
        // The spy is attached before the signal is sent, so that it cannot miss the delivery.
        QSignalSpy heard(&recheck, &platform::SystemNotificationListener::posted);
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/somewhere/else"),
                                                         QStringLiteral("com.quillfen.velmorin"),
                                                         QStringLiteral("Notify"));
        // The notification's name travels as the first argument. The number after it must not keep
        // the listener from matching.
        signal << QStringLiteral("com.quillfen.velmorin.output.recheck") << qint64(7);
        QVERIFY(other.send(signal));
        QTRY_COMPARE(heard.size(), 1);
        // Qt keeps a named connection until it is closed by name, even when the local object goes
        // out of scope.
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }
};

VELMORIN_TEST(tst_notifications, NotificationsTest, Core)
#include "tst_notifications.moc"
