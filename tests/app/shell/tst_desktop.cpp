// How the application presents itself to the desktop: its name for the
// launcher entry and its icon, and a window brought forward by a later start.
#include "TestClass.h"
#include "app/shell/BringForward.h"
#include "app/shell/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTest>
#include <QWindow>

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    // The launcher entry's name, and an icon even where the icon theme has
    // none installed (the one built in).
    void identity() {
        app::applyDesktopIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.quillfen.Velmorin"));
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(64, 64).isNull());
        QWindow window;
        QVERIFY(!window.icon().isNull());
    }

    // Minimised or hidden, the window shows again.
    void bringForward_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }
    void bringForward() {
        QFETCH(bool, minimised);
        QWindow window;
        window.resize(320, 200);
        if (minimised) {
            window.showMinimized();
            QTRY_VERIFY(window.windowStates().testFlag(Qt::WindowMinimized));
        }
        app::bringForward(window);
        QTRY_VERIFY(window.isVisible());
        QVERIFY(!window.windowStates().testFlag(Qt::WindowMinimized));
    }
};

VELMORIN_TEST(tst_desktop, DesktopTest, Gui)
#include "tst_desktop.moc"
