// A short session as a player has it, in the main window against the
// simulated engine, at the window's first size and at its smallest: keys
// pressed, listening back with a key's branch card, the input panel and the
// preferences. The views log no QML warning, no text is drawn over another
// and nothing sticks out of the card that holds it. With
// VELMORIN_TEST_SCREENSHOTS set, each stage is saved as a picture.
#include "LayoutCheck.h"
#include "LinkRig.h"
#include "MainWindowRig.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "engine/model/EngineClient.h"
#include "ui/FontRegistry.h"

#include <QCursor>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>
#include <memory>

class SessionTest : public QObject {
    Q_OBJECT

    rig::Engines engines_;
    std::unique_ptr<kit::MainWindowRig> app_;
    QString size_;

    // No text over another anywhere below `root` (where no panel named as a
    // cover lies over it), and nothing out of the boxes named; each fault on
    // a line of its own.
    static QStringList layoutFaults(QQuickItem* root, const QStringList& boxes,
                                    const QStringList& covers = {}) {
        QList<QQuickItem*> over;
        for (const QString& name : covers) {
            over << kit::findVisibleItem(root, name);
        }
        QStringList faults = kit::overlappingTexts(root, over);
        for (const QString& name : boxes) {
            QQuickItem* box = kit::findVisibleItem(root, name);
            if (box == nullptr || !box->isVisible()) {
                faults << name + QStringLiteral(" is not shown");
                continue;
            }
            faults << kit::itemsOutside(box);
        }
        return faults;
    }

    // Every fault is logged (a failure message holds only so much).
    static bool clean(const QStringList& faults) {
        for (const QString& fault : faults) {
            qInfo("%s", qPrintable(fault));
        }
        return faults.isEmpty();
    }

    void shoot(QQuickWindow* window, const QString& stage) {
        QVERIFY(kit::screenshot(window, QStringLiteral("session-%1-%2").arg(stage, size_)));
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        QVERIFY(QFileInfo::exists(rig::simRunSh()));
    }

    void cleanup() {
        app_.reset();
        engines_.stopAll();
    }

    void session_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440 x 900") << QSize(1440, 900);
        QTest::newRow("1180 x 740") << QSize(1180, 740);
    }
    void session() {
        QFETCH(QSize, size);
        size_ = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Whatever the views log from QML fails the test: binding loops,
        // type errors, missing properties.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|file:/|QML|[Bb]inding")));

        rig::clearSupportFolder();
        const int port = rig::freePort();
        QVERIFY(port > 0);
        engines_.start(port, {QStringLiteral("--seed"), QStringLiteral("3")});
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port), 20000);
        app_ = std::make_unique<kit::MainWindowRig>(port);
        QQuickWindow* window = app_->window();
        QVERIFY(window != nullptr);
        // Set in the application's fonts: what wraps, fits or overlaps
        // depends on them.
        QVERIFY2(!ui::registeredFaces().isEmpty(), "the application's fonts were not found");
        const int menuBar = window->property("menuBarHeight").toInt();
        window->resize(size.width(), size.height() + menuBar);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The pointer off the window: no tooltip over the views.
        QCursor::setPos(window->screen(), window->geometry().bottomRight() + QPoint(40, 40));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY_WITH_TIMEOUT(app_->client()->connected(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(app_->shown("surfaceLayer"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(app_->client()->optionList().size() >= 4, 20000);
        QCOMPARE(window->contentItem()->size(), QSizeF(size.width(), size.height() + menuBar));

        // A few keys, as the song goes on.
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_3}) {
            const qint64 steps = app_->client()->map().path.size();
            QTest::keyClick(window, key);
            QTRY_VERIFY_WITH_TIMEOUT(app_->client()->map().path.size() > steps, 20000);
        }
        shoot(window, QStringLiteral("playing"));
        // The lanes keep their texts out of the transport beside them.
        QVERIFY(clean(layoutFaults(window->contentItem(), {}) +
                      kit::textsOutside(app_->item("lanesSlot"))));

        // Listening back from the top; a key asks first with its card.
        songmap::Review* review = app_->features()->review();
        review->listenFromBar(0);
        QTRY_VERIFY_WITH_TIMEOUT(review->review().active, 20000);
        QTest::keyClick(window, Qt::Key_2);
        QTRY_COMPARE(review->reviewConfirm(), std::optional<int>(1));
        QTRY_COMPARE(app_->item("keyBranchConfirm")->opacity(), 1.0);
        QTRY_COMPARE(app_->item("reviewBanner")->opacity(), 1.0);
        QTRY_COMPARE(app_->item("keyCaption0")->opacity(), 0.0);
        shoot(window, QStringLiteral("listening"));
        QVERIFY(clean(layoutFaults(window->contentItem(), {QStringLiteral("reviewBanner")}) +
                      kit::cutTexts(app_->item("reviewBanner"))));
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!review->review().active, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!app_->item("reviewBanner")->isVisible(), 20000);

        // The input panel over the recording row.
        app_->features()->recorder()->setInputPanelOpen(true);
        QTRY_VERIFY(app_->item("inputPanel") != nullptr);
        QTRY_VERIFY(app_->item("inputPanel")->isVisible());
        shoot(window, QStringLiteral("input"));
        QVERIFY(clean(layoutFaults(window->contentItem(),
                                   {QStringLiteral("inputPanel"), QStringLiteral("trimBox")},
                                   {QStringLiteral("inputPanel")})));
        app_->features()->recorder()->setInputPanelOpen(false);

        // The preferences.
        app_->shell().showPreferences();
        QQuickWindow* prefs = nullptr;
        QTRY_VERIFY((prefs = kit::topLevelWindow(QStringLiteral("preferencesWindow"))) != nullptr &&
                    prefs->isExposed());
        shoot(prefs, QStringLiteral("preferences"));
        QVERIFY(
            clean(layoutFaults(prefs->contentItem(),
                               {QStringLiteral("foldersCard"), QStringLiteral("startQuitCard"),
                                QStringLiteral("audioInputCard"), QStringLiteral("scorerCard")})));
        // The long detail of a switch takes up to its two lines, uncut.
        QQuickItem* detail =
            kit::findItem(kit::findItem(prefs->contentItem(), QStringLiteral("quitEngineRow")),
                          QStringLiteral("switchDetail"));
        QVERIFY(detail != nullptr);
        QVERIFY(detail->property("lineCount").toInt() <= 2);
        QVERIFY(clean(kit::cutTexts(detail->parentItem())));
        prefs->close();
    }
};

VELMORIN_TEST(tst_session, SessionTest, Gui)

#include "tst_session.moc"
