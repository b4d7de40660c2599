#include "Screenshots.h"
#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/help/HelpPage.h"
#include "app/help/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using app::HelpPage;
using app::HelpWindow;

class TestHelpWindow : public QObject {
    Q_OBJECT

public:
    // Under Xvfb the web engine's GPU context now and then fails to come up
    // and the page then never scrolls; the page is drawn in software here.
    static void initMain() {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        }
        app::prepareHelpWindow();
    }

private:
    QQmlEngine m_engine;
    QList<QUrl> m_openedOutside;

    HelpWindow* help() { return HelpWindow::forEngine(&m_engine); }
    QObject* view() { return help()->webView(); }

    // Runs script in the shown page (no result).
    void run(const QString& script) {
        QVERIFY(QMetaObject::invokeMethod(view(), "runJavaScript", Q_ARG(QString, script)));
    }

    QString probe() {
        const QTemporaryDir folder;
        help()->probeForTest(folder.path());
        const QString file = QDir(folder.path()).filePath(QStringLiteral("help-probe.txt"));
        if (!QTest::qWaitFor([&] { return QFile::exists(file); }, 10000)) {
            return {};
        }
        QFile reader(file);
        reader.open(QIODevice::ReadOnly);
        return QString::fromUtf8(reader.readAll());
    }

    bool showAndWait(HelpPage page, const QString& anchor = {}) {
        QSignalSpy loaded(help(), &HelpWindow::loaded);
        if (!help()->show(page, anchor)) {
            return false;
        }
        return loaded.wait(20000);
    }

private slots:
    void initTestCase() {
        QVERIFY(!HelpWindow::helpRoot().isEmpty());
        help()->setOpenOutside([this](const QUrl& url) { m_openedOutside.append(url); });
        QCOMPARE(HelpWindow::forEngine(&m_engine), help());
    }

    void opensTheHelpPageAtTheAnchor() {
        QVERIFY(showAndWait(HelpPage::Help, QStringLiteral("culvane")));
        QQuickWindow* window = help()->window();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(app::isHelpWindow(window));
        QCOMPARE(window->title(), QStringLiteral("Velmorin Help"));
        QCOMPARE(view()->property("url").toUrl(),
                 QUrl(QStringLiteral("velmorin-help://local/Help/index.html#culvane")));
        // The page scrolled down to the anchor.
        QTRY_VERIFY_WITH_TIMEOUT(view()->property("scrollPosition").toPointF().y() > 100, 10000);

        const QStringList fields = probe().split(QStringLiteral(" | "));
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields[0], QStringLiteral("velmorin-help://local/Help/index.html#culvane"));
        QCOMPARE(fields[1], QStringLiteral("Velmorin Help"));
        QVERIFY(fields[2].toInt() > 1000);        // the text is there
        QCOMPARE(fields[3], QStringLiteral("1")); // and its style sheet
        QVERIFY2(fields[6].contains(QStringLiteral("Velmorin Text")), qPrintable(fields[6]));

        QVERIFY(kit::screenshot(window, QStringLiteral("help"), 500));
    }

    void secondShowReusesTheWindow() {
        QQuickWindow* first = help()->window();
        QVERIFY(showAndWait(HelpPage::Licence));
        QCOMPARE(help()->window(), first);
        QCOMPARE(help()->page(), HelpPage::Licence);
        QCOMPARE(first->title(), QStringLiteral("Licence"));
        QVERIFY(showAndWait(HelpPage::Privacy));
        QCOMPARE(first->title(), QStringLiteral("Privacy"));
    }

    void externalLinksOpenOutsideAndThePageStays() {
        QVERIFY(showAndWait(HelpPage::Licence));
        const QUrl before = view()->property("url").toUrl();
        m_openedOutside.clear();
        run(QStringLiteral("document.querySelector('a[href^=\"https:\"]').click()"));
        QTRY_COMPARE(m_openedOutside.size(), 1);
        QCOMPARE(m_openedOutside.first().host(), QStringLiteral("www.apache.org"));
        // The page answers a script run after the click, from where it was.
        QCOMPARE(QUrl(probe().section(QStringLiteral(" | "), 0, 0)), before);
        QCOMPARE(view()->property("url").toUrl(), before);
    }

    void otherSchemesGoNowhere() {
        QVERIFY(showAndWait(HelpPage::Privacy));
        const QUrl before = view()->property("url").toUrl();
        m_openedOutside.clear();
        run(QStringLiteral("location.href = 'file:///etc/passwd'"));
        // The page answers a script run after the attempt, from where it was.
        QCOMPARE(QUrl(probe().section(QStringLiteral(" | "), 0, 0)), before);
        QVERIFY(m_openedOutside.isEmpty());
        QCOMPARE(view()->property("url").toUrl(), before);
    }

    void missingFileShowsTheFallbackPage() {
        QVERIFY(showAndWait(HelpPage::Help));
        QSignalSpy loaded(help(), &HelpWindow::loaded);
        run(QStringLiteral("location.href = '../../../etc/passwd'"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        const QUrl shown = loaded.first().first().toUrl();
        QCOMPARE(shown.scheme(), QStringLiteral("data"));
        const QString page = QUrl::fromPercentEncoding(shown.toEncoded());
        QVERIFY(
            page.contains(QStringLiteral("This page could not be opened (missing help file).")));
        QCOMPARE(help()->window()->title(), QStringLiteral("Velmorin Help"));
        // Showing a page again recovers from the fallback.
        QVERIFY(showAndWait(HelpPage::Help));
        QCOMPARE(probe().split(QStringLiteral(" | ")).value(3), QStringLiteral("1"));
    }

    // A page without a title of its own, a font's full notice opened from
    // the Licence page, keeps the window's title.
    void pageWithoutTitleKeepsTheWindowTitle() {
        QVERIFY(showAndWait(HelpPage::Licence));
        QCOMPARE(help()->window()->title(), QStringLiteral("Licence"));
        QSignalSpy loaded(help(), &HelpWindow::loaded);
        run(QStringLiteral("document.querySelector('a[href$=\"-LICENCE.txt\"]').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QVERIFY2(loaded.first().first().toUrl().path().endsWith(QStringLiteral("-LICENCE.txt")),
                 qPrintable(loaded.first().first().toUrl().toString()));
        QCOMPARE(probe().section(QStringLiteral(" | "), 1, 1), QString());
        QCOMPARE(help()->window()->title(), QStringLiteral("Licence"));
    }

    // Escape and Ctrl+W close the window, with the page holding the keys.
    void closesWithEscapeAndCtrlW_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void closesWithEscapeAndCtrlW() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QVERIFY(showAndWait(HelpPage::Help));
        QQuickWindow* window = help()->window();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QMetaObject::invokeMethod(view(), "forceActiveFocus");
        QTRY_VERIFY(view()->property("activeFocus").toBool());
        // Under a bare X server the focus may still move after the window
        // reports itself active, and a key sent in between meets no
        // shortcut: the key goes again until the window has closed.
        QTRY_VERIFY([&] {
            QTest::keyClick(window, Qt::Key(key), modifiers);
            return !window->isVisible();
        }());
    }

    void unknownPageNameOpensNothing() {
        QTest::ignoreMessage(QtWarningMsg, "Velmorin: no help page named help");
        QVERIFY(!help()->show(QStringLiteral("help")));
    }
};

VELMORIN_TEST(tst_helpwindow, TestHelpWindow, Gui)

#include "tst_helpwindow.moc"
