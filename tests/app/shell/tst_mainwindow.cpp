// Main.qml as the application loads it, over the real client, its link and
// its features: the menus, F1, closing the window and the quit question, and
// RELAUNCH after a failed start (a running engine is looked for first, then
// one is launched), against the simulated engine on a free loopback port.
#include "LinkRig.h"
#include "MainWindowRig.h"
#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/help/HelpWindow.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/link/StartupMessage.h"
#include "engine/model/EngineClient.h"
#include "songfiles/model/SongFiles.h"
#include "songfiles/model/SongQuestions.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using Kind = engine::EnginePhase::Kind;
using namespace Qt::StringLiterals;

class MainWindowTest : public QObject {
    Q_OBJECT

public:
    // The help page is drawn in software under Xvfb (see tst_helpwindow).
    static void initMain() {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        }
        app::prepareHelpWindow();
    }

private:
    QTemporaryDir scratch_;
    QString failingRunSh_;
    int port_ = 0;
    rig::Engines engines_;
    std::unique_ptr<kit::MainWindowRig> app_;

    void click(QQuickItem* item) {
        QVERIFY(item != nullptr);
        QTRY_VERIFY(item->isVisible());
        QTest::mouseClick(
            app_->window(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // What a window manager sends to close a window: WM_DELETE_WINDOW in a
    // WM_PROTOCOLS client message.
    static void sendDeleteWindow(const QWindow& window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 != nullptr);
        xcb_connection_t* c = x11->connection();
        const auto atom = [c](const char* name) {
            const xcb_intern_atom_cookie_t cookie =
                xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name);
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
            const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply); // xcb hands out malloc'd replies
            return found;
        };
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window.winId());
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c);
    }

    // Shows the question of a take being recorded, as the recorder would.
    void recordingTake() {
        app::QuitInputs inputs;
        inputs.recState = [] { return QStringLiteral("recording"); };
        app_->shell().quit()->setInputs(inputs);
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        QVERIFY(scratch_.isValid());
        QVERIFY(QFileInfo::exists(rig::simRunSh()));
        // An engine that is not there: run.sh ends at once with 127.
        failingRunSh_ = scratch_.filePath(QStringLiteral("missing/run.sh"));
        rig::writeFile(failingRunSh_, "#!/bin/bash\nexit 127\n", true);
    }

    // Each case starts the application afresh: its start finds no engine on
    // the port and the engine it launches is missing.
    void init() {
        rig::clearSupportFolder();
        qputenv("VELMORIN_RUN_SH", failingRunSh_.toUtf8());
        port_ = rig::freePort();
        QVERIFY(port_ > 0);
        app_ = std::make_unique<kit::MainWindowRig>(port_);
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(app_->window()));
        app_->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
        QVERIFY(app_->client() != nullptr);
        QTRY_COMPARE(app_->kind(), Kind::Failed);
        QTRY_COMPARE(app_->text("warmingStatus"), engine::missingEngineMessage());
    }

    void cleanup() {
        app_.reset();
        engines_.stopAll();
    }

    // The window is the configured main window with File, Edit and Help.
    void menus() {
        QCOMPARE(app_->window()->title(), QStringLiteral("Untitled · Velmorin"));
        QCOMPARE(app_->shell().mainWindow(), app_->window());
        QCOMPARE(app_->window()->objectName(), QString::fromLatin1(app::mainWindowIdentifier));
        QCOMPARE(app_->window()->width(), 1440);
        const int menuBar = app_->window()->property("menuBarHeight").toInt();
        QVERIFY(menuBar > 0);
        QCOMPARE(app_->window()->height(), 900 + menuBar);
        QCOMPARE(app_->window()->minimumSize(), QSize(1180, 740 + menuBar));
        const QStringList menus = app_->eval(QStringLiteral(R"((function () {
            const out = [];
            for (let i = 0; i < menuBar.count; ++i) {
                const menu = menuBar.menuAt(i);
                const items = [];
                for (let j = 0; j < menu.count; ++j) {
                    const item = menu.itemAt(j);
                    items.push(item.text === undefined ? "-" : item.text);
                }
                out.push(menu.title + ": " + items.join(", "));
            }
            return out;
        })())"))
                                      .toStringList();
        QCOMPARE(menus,
                 (QStringList{
                     QStringLiteral("&File: New, Open…, Open Folder…, Open Recent, -, Close, Save, "
                                    "Save As…, -, Quit Velmorin"),
                     QStringLiteral("&Edit: Preferences…"),
                     QStringLiteral("&Help: Velmorin Help, -, Licence, Privacy, -, "
                                    "About Velmorin"),
                 }));

        // Preferences… and Velmorin Help name their shortcuts.
        QCOMPARE(app_->eval(QStringLiteral("menuBar.menuAt(1).itemAt(0).shortcutText")).toString(),
                 QStringLiteral("Ctrl+,"));
        QCOMPARE(app_->eval(QStringLiteral("menuBar.menuAt(2).itemAt(0).shortcutText")).toString(),
                 QStringLiteral("F1"));

        // Help ▸ About Velmorin opens the About dialog.
        QCOMPARE(app_->eval(QStringLiteral("about.opened")).toBool(), false);
        app_->eval(QStringLiteral("menuBar.menuAt(2).itemAt(5).action.trigger()"));
        QTRY_VERIFY(app_->eval(QStringLiteral("about.opened")).toBool());
        QVERIFY(app_->item("aboutVersion") != nullptr);
        QCOMPARE(app_->item("aboutVersion")->property("text").toString(),
                 QStringLiteral("Version 1.0 (build 0)"));
    }

    // With nothing to lose, closing the window quits at once.
    void closeQuitsWithoutAQuestion() {
        app_->window()->close();
        QTRY_COMPARE(app_->terminated(), 1);
        QVERIFY(app_->shell().quit()->quitConfirmed());
        QVERIFY(!app_->shell().quit()->questionOpen());
    }

    // While a take records, closing the window (and Ctrl+Q) asks first: Keep
    // Going stays, Quit Anyway quits.
    void closeAsksTheQuitQuestion() {
        recordingTake();
        app_->window()->close();
        QTRY_VERIFY(app_->shown("quitWarning"));
        QCOMPARE(app_->item("quitWarning")->property("text").toString(),
                 QStringLiteral(
                     "A take is being recorded. Quitting now stops it and the take is lost."));
        QVERIFY(app_->window()->isVisible());
        click(app_->item("keepGoing"));
        QTRY_VERIFY(!app_->shown("quitWarning"));
        QVERIFY(!app_->shell().quit()->questionOpen());
        QVERIFY(app_->window()->isVisible());
        QCOMPARE(app_->terminated(), 0);

        QTest::keyClick(app_->window(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(app_->shown("quitWarning"));
        click(app_->item("quitAnyway"));
        QTRY_COMPARE(app_->terminated(), 1);
        QVERIFY(app_->shell().quit()->quitConfirmed());
    }

    // Closed from outside while minimised (a taskbar's Close: the window
    // manager sends WM_DELETE_WINDOW), the window comes back with its
    // question: the take's or the export's warning, or the unsaved changes.
    void minimisedCloseShowsTheQuestion_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shownAs");
        QTest::newRow("a take records") << u"recording"_s << u"quitWarning"_s;
        QTest::newRow("an export renders") << u"rendering"_s << u"quitWarning"_s;
        QTest::newRow("unsaved changes") << u"unsaved"_s << u"saveChangesSave"_s;
    }
    void minimisedCloseShowsTheQuestion() {
        QFETCH(QString, reason);
        QFETCH(QString, shownAs);
        app::QuitInputs inputs;
        inputs.recState = [reason] { return reason == u"recording"_s ? reason : QString(); };
        inputs.exportRendering = [reason] { return reason == u"rendering"_s; };
        app_->shell().quit()->setInputs(inputs);
        songfiles::SongFiles* files = app_->features()->songFiles();
        if (reason == u"unsaved"_s) {
            // The song files' question, as a dirty song asks it.
            app_->shell().quit()->setUnsavedChangesStep([files](std::function<void(bool)> go) {
                files->questions()->askSaveChanges(
                    u"Night Drive"_s, [go](songfiles::SongQuestions::SaveChoice choice) {
                        go(choice == songfiles::SongQuestions::DontSave);
                    });
            });
        }
        QQuickWindow* window = app_->window();
        window->showMinimized();
        QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowMinimized));
        sendDeleteWindow(*window);
        QTRY_VERIFY(app_->shown(shownAs));
        QTRY_VERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
        QVERIFY(window->isVisible());
        QCOMPARE(app_->terminated(), 0);
    }

    // RELAUNCH after a failed start probes the port before launching: an
    // engine that came up meanwhile is used as it is; with none there, the
    // engine is launched and its start awaited.
    void relaunchAfterAFailedStart_data() {
        QTest::addColumn<bool>("engineRunning");
        QTest::newRow("an engine came up meanwhile") << true;
        QTest::newRow("no engine running") << false;
    }
    void relaunchAfterAFailedStart() {
        QFETCH(bool, engineRunning);
        QVERIFY(!app_->link()->link().process().isRunning());
        if (engineRunning) {
            engines_.start(port_, {});
            QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port_), 20000);
        } else {
            QVERIFY(!rig::listening(port_));
            qputenv("VELMORIN_RUN_SH", rig::simRunSh().toUtf8());
        }
        app_->clearPhases();
        click(app_->item("relaunchButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app_->kind() == Kind::Live, 30000);
        // The phases begin with the probe and end live; the engine is
        // launched after the probe only when none answered. (A loaded
        // machine may show a connection tried again on the way.)
        const QList<Kind> seen = app_->kinds();
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.mid(0, 2), (QList<Kind>{Kind::Launching, Kind::Probing}));
        QCOMPARE(seen.last(), Kind::Live);
        QCOMPARE(seen.mid(2).contains(Kind::Launching), !engineRunning);
        QCOMPARE(app_->link()->link().process().isRunning(), !engineRunning);
        QVERIFY(app_->client()->connected());
        // The surface may still be loading: looked up anew until it shows.
        QTRY_VERIFY_WITH_TIMEOUT(app_->shown("surfaceLayer"), 20000);
        QVERIFY(!app_->shown("relaunchButton"));
    }

    // F1 opens the help window at its first page, beside the main window.
    void f1OpensHelp() {
        app::HelpWindow* help = app::HelpWindow::forEngine(app_->qml());
        QVERIFY(help->window() == nullptr || !help->window()->isVisible());
        QSignalSpy loaded(help, &app::HelpWindow::loaded);
        QTest::keyClick(app_->window(), Qt::Key_F1);
        QTRY_VERIFY(help->window() != nullptr && help->window()->isVisible());
        QVERIFY(help->window() != app_->window());
        QCOMPARE(help->page(), app::HelpPage::Help);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QCOMPARE(loaded.first().first().toUrl(),
                 QUrl(QStringLiteral("velmorin-help://local/Help/index.html")));
        QCOMPARE(help->window()->title(), QStringLiteral("Velmorin Help"));
        help->window()->close();
        QTRY_VERIFY(!help->window()->isVisible());
        QVERIFY(app_->window()->isVisible());
        QCOMPARE(app_->terminated(), 0);
    }
};

VELMORIN_TEST(tst_mainwindow, MainWindowTest, Gui)

#include "tst_mainwindow.moc"
