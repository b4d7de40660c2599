// Whether the desktop's portal answers, on a session bus of the test's own:
// nothing there, then a stand-in that takes the portal's name (as a running
// portal does); and when a file dialog is the platform's own.
#include "PrivateBus.h"
#include "TestClass.h"
#include "platform/DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

// One private bus, started in initTestCase, serves the whole class. The first test takes and gives
// up the portal's name on it; the second passes the portal's presence as a plain value.
class DesktopPortalTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            // Skipping from initTestCase skips the whole class, so a machine that cannot start a
            // bus reports a skip and no failure.
            QSKIP(qPrintable(reason));
        }
    }

    void answersOnlyWhileAPortalHoldsItsName() {
        QVERIFY(!platform::desktopPortalAvailable());
        // A named connection, separate from the default session connection, plays the portal's
        // process; it has to be closed by the same name at the end.
        QDBusConnection portal = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                               QStringLiteral("test-portal"));
        QVERIFY(portal.isConnected());
        QVERIFY(portal.registerService(QString::fromLatin1(platform::desktopPortalService)));
        QTRY_VERIFY(platform::desktopPortalAvailable());
        QVERIFY(portal.unregisterService(QString::fromLatin1(platform::desktopPortalService)));
        QTRY_VERIFY(!platform::desktopPortalAvailable());
        QDBusConnection::disconnectFromBus(QStringLiteral("test-portal"));
    }

    void nativeDialogChoice_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("native");
        QTest::newRow("portal theme, portal runs") << "xdgdesktopportal" << true << true;
        // The one row that expects false: the portal's absence counts only when the theme is the
        // portal's, as the next two rows show.
        QTest::newRow("portal theme, no portal") << "xdgdesktopportal" << false << false;
        QTest::newRow("another theme decides") << "gtk3" << false << true;
        QTest::newRow("no theme") << "" << false << true;
    }
    void nativeDialogChoice() {
        QFETCH(QString, theme);
        QFETCH(bool, portal);
        QFETCH(bool, native);
        QCOMPARE(platform::useNativeFileDialog(theme, portal), native);
    }
};

VELMORIN_TEST(tst_desktopportal, DesktopPortalTest, Core)
#include "tst_desktopportal.moc"
