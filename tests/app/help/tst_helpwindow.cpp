#include "ImageCompare.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/help/HelpPage.h"
#include "app/help/HelpWindow.h"

#include <QDir>
#include <QElapsedTimer>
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

namespace {

// Takes what a script run in the page answers.
class ScriptAnswer : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void take(const QVariant& value) {
        answer = value;
        answered = true;
    }
    QVariant answer;
    bool answered = false;
};

// "rgb(1, 2, 3)" or "rgba(1, 2, 3, 0.5)".
QColor cssColour(const QString& text) {
    const QStringList parts =
        text.section(u'(', 1).section(u')', 0, 0).split(u',', Qt::SkipEmptyParts);
    if (parts.size() < 3) {
        return {};
    }
    QColor colour(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                  parts[2].trimmed().toInt());
    colour.setAlphaF(parts.size() > 3 ? parts[3].trimmed().toFloat() : 1.0F);
    return colour;
}

} // namespace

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

    // Runs script in the shown page and answers its result.
    QVariant evaluate(const QString& script) {
        ScriptAnswer answer;
        m_engine.globalObject().setProperty(QStringLiteral("scriptAnswer"),
                                            m_engine.newQObject(&answer));
        QJSValue callback =
            m_engine.evaluate(QStringLiteral("(function (r) { scriptAnswer.take(r); })"));
        QMetaObject::invokeMethod(view(), "runJavaScript", Q_ARG(QString, script),
                                  Q_ARG(QJSValue, callback));
        const bool answered = QTest::qWaitFor([&] { return answer.answered; }, 10000);
        m_engine.globalObject().deleteProperty(QStringLiteral("scriptAnswer"));
        return answered ? answer.answer : QVariant();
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

    // Shows the page and waits until it has loaded. A show of the address
    // already shown may reload it, and that load may end after the next
    // show, and on a busy machine loads and answers come late: the page in
    // the view must be the one asked for, read after each load the window
    // reports (or, when none comes for a while, from the page as it stands).
    bool showAndWait(HelpPage page, const QString& anchor = {}) {
        QSignalSpy loaded(help(), &HelpWindow::loaded);
        if (!help()->show(page, anchor)) {
            return false;
        }
        const QString wanted = app::helpPageUrl(page, anchor).toString();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            if (loaded.isEmpty() && !loaded.wait(5000)) {
                if (evaluate(QStringLiteral("document.readyState === 'complete' ? location.href "
                                            ": ''"))
                        .toString() == wanted) {
                    return true;
                }
                continue;
            }
            loaded.clear();
            if (evaluate(QStringLiteral("location.href")).toString() == wanted) {
                return true;
            }
        }
        return false;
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

    // Each show goes to its anchor, or to the top of the page without one, the
    // same address included: wherever the page was scrolled, and after the
    // window was closed.
    void everyShowGoesToItsAnchor_data() {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<bool>("closed");
        QTest::newRow("the anchor again") << "culvane" << false;
        QTest::newRow("the anchor after closing") << "culvane" << true;
        QTest::newRow("the top again") << "" << false;
        QTest::newRow("the top after closing") << "" << true;
    }
    void everyShowGoesToItsAnchor() {
        QFETCH(QString, anchor);
        QFETCH(bool, closed);
        const auto scrollY = [this] { return view()->property("scrollPosition").toPointF().y(); };
        // Shown from another page: a fresh load of the page at its anchor.
        QVERIFY(showAndWait(HelpPage::Licence));
        QVERIFY(showAndWait(HelpPage::Help, anchor));
        QTRY_VERIFY_WITH_TIMEOUT(anchor.isEmpty() ? scrollY() == 0 : scrollY() > 100, 10000);
        const double shown = scrollY();

        // Left elsewhere on the page.
        run(QStringLiteral("window.scrollTo(0, %1)").arg(anchor.isEmpty() ? 600 : 0));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(scrollY() - shown) > 100, 10000);
        if (closed) {
            help()->window()->close();
            QTRY_VERIFY(!help()->window()->isVisible());
        }
        QVERIFY(help()->show(HelpPage::Help, anchor));
        QCOMPARE(view()->property("url").toUrl(), app::helpPageUrl(HelpPage::Help, anchor));
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(scrollY() - shown) < 2,
            qPrintable(QString::number(scrollY()) + u' ' + QString::number(shown)), 10000);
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

    // Every page the help shows is readable on the window: the help's pages,
    // the fonts' full notices (plain text, over the window's own colour) and
    // the page shown when one cannot be opened.
    void everyPageIsReadable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("script"); // run on the page to go where the test looks
        QTest::newRow("help") << int(HelpPage::Help) << QString();
        QTest::newRow("licence") << int(HelpPage::Licence) << QString();
        QTest::newRow("privacy") << int(HelpPage::Privacy) << QString();
        for (const char* face : {"VMsg", "VMin", "VMso", "VMfi", "VMmr", "VMpx"}) {
            QTest::newRow(face) << int(HelpPage::Licence)
                                << QStringLiteral(
                                       "document.querySelector('a[href$=\"%1-LICENCE.txt\"]')"
                                       ".click()")
                                       .arg(QLatin1String(face));
        }
        QTest::newRow("a page that cannot be opened")
            << int(HelpPage::Help) << QStringLiteral("location.href = 'missing.html'");
    }
    void everyPageIsReadable() {
        QFETCH(int, page);
        QFETCH(QString, script);
        QVERIFY(showAndWait(HelpPage(page)));
        if (!script.isEmpty()) {
            QSignalSpy loaded(help(), &HelpWindow::loaded);
            run(script);
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        }
        const QStringList colours =
            evaluate(QStringLiteral(
                         "[getComputedStyle(document.body).color,"
                         " getComputedStyle(document.documentElement).backgroundColor,"
                         " getComputedStyle(document.body).backgroundColor,"
                         " document.contentType, document.body.innerText.length].join(' | ')"))
                .toString()
                .split(QStringLiteral(" | "));
        QCOMPARE(colours.size(), 5);
        QVERIFY2(colours[4].toInt() > 100, qPrintable(colours.join(u',')));
        // Where the page draws no background, the window's colour shows.
        const QColor window(0x07, 0x08, 0x1a);
        const QColor pageColour = cssColour(colours[1]);
        const QColor background = pageColour.alpha() == 255 ? pageColour : window;
        const double ratio = kit::contrastRatio(cssColour(colours[0]), background);
        QVERIFY2(ratio >= 7, qPrintable(colours.join(u',') + u' ' + QString::number(ratio)));
        if (colours[3] == QLatin1String("text/plain")) {
            // The notice keeps the window's colour behind it.
            QCOMPARE(cssColour(colours[1]).alpha(), 0);
            QCOMPARE(cssColour(colours[2]).alpha(), 0);
            QVERIFY(kit::screenshot(help()->window(), QStringLiteral("help-notice"), 300));
        }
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
