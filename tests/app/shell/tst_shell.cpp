// Warming texts, surface geometry and the quit guard.
#include "ClientSetters.h"
#include "TestClass.h"
#include "app/shell/AppShell.h"
#include "app/shell/QuitGuard.h"
#include "app/shell/SurfaceLayout.h"
#include "app/shell/WarmingModel.h"
#include "app/shell/WindowState.h"
#include "engine/model/EngineClient.h"
#include "engine/model/EnginePhase.h"
#include "engine/model/ExportUI.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using engine::EnginePhase;

// Drives the shell's models and its quit, placement and loop video rules directly, without loading
// the main window. The cases share no fields: those that need objects build their own and read the
// results back through getters and signal spies. Where the application would show a dialog, end
// the process or wait, a test passes in lambdas that count or store the call, or a clock moved by
// hand. The warming and quit warning tests take their rows from the matching _data slot. The loop
// video tests change process-wide state, the environment and the scene graph backend, so they
// clear it again before they end.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void warmingTexts_data() {
        QTest::addColumn<EnginePhase>("phase");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("failed");
        const QString warming = QStringLiteral("warming up the library…");
        const QString down = QStringLiteral("the sound engine is not running");
        QTest::newRow("probing") << EnginePhase::probing() << false << warming
                                 << "Looking for the sound engine" << false;
        QTest::newRow("launching 0 s") << EnginePhase::launching(0) << false << warming
                                       << "Starting the sound engine · 0 s" << false;
        QTest::newRow("launching 7 s") << EnginePhase::launching(7) << false << warming
                                       << "Starting the sound engine · 7 s" << false;
        QTest::newRow("connecting")
            << EnginePhase::connecting() << false << warming << "Connecting" << false;
        QTest::newRow("live, not ready") << EnginePhase::live() << false << warming
                                         << "Getting your sounds ready for the keys" << false;
        // Once the engine is live, only the ready flag separates this row from the one before: the
        // status empties while the headline keeps the warming text.
        QTest::newRow("live, ready") << EnginePhase::live() << true << warming << "" << false;
        QTest::newRow("failed") << EnginePhase::failed("The sound engine could not start.") << false
                                << down << "The sound engine could not start." << true;
        // The failed flag and the headline follow the phase, not the message, so a failure without
        // any text still counts as one.
        QTest::newRow("failed, empty message")
            << EnginePhase::failed("") << false << down << "" << true;
    }
    void warmingTexts() {
        QFETCH(EnginePhase, phase);
        QFETCH(bool, ready);
        QFETCH(QString, headline);
        QFETCH(QString, status);
        QFETCH(bool, failed);
        app::WarmingModel model;
        model.setPhase(QVariant::fromValue(phase));
        model.setReady(ready);
        QCOMPARE(model.headline(), headline);
        QCOMPARE(model.status(), status);
        QCOMPARE(model.failed(), failed);
    }

    void warmingModelNotifiesOnChangeOnly() {
        app::WarmingModel model;
        QSignalSpy spy(&model, &app::WarmingModel::changed);
        // A new model already stands at probing, so setting that phase is no change and must not
        // signal.
        model.setPhase(QVariant::fromValue(EnginePhase::probing()));
        QCOMPARE(spy.count(), 0);
        model.setPhase(QVariant::fromValue(EnginePhase::launching(1)));
        // Phases compare by value, seconds included: the second launching(1) is a separate object
        // but equal to the first, so the two calls give one signal.
        model.setPhase(QVariant::fromValue(EnginePhase::launching(1)));
        QCOMPARE(spy.count(), 1);
        model.setPhase(QVariant()); // not a phase: probing
        QCOMPARE(model.status(), QStringLiteral("Looking for the sound engine"));
    }

    void surfaceGeometry() {
        // The limit itself belongs to the wide layout: 1319.5 is compact, 1320 is not.
        QCOMPARE(app::surface::compactTopBar(1319.5), true);
        QCOMPARE(app::surface::compactTopBar(1320), false);
        // The index is the number of lanes. Up to six lanes ask for nothing extra, seven ask for
        // 2, and from ten on the request stays at 88.
        const QList<int> asked{0, 0, 0, 0, 0, 0, 0, 2, 26, 57, 88, 88, 88};
        for (int n = 0; n < asked.size(); ++n) {
            QCOMPARE(app::surface::lanesExtraHeight(n), asked.at(n));
        }
        // Six lanes ask for no extra height, so they get none however much room there is.
        QCOMPARE(app::surface::extraLaneHeight(2000, 6), 0.0);
        // The ten-lane results fit the first argument less 773, held between zero and the 88 that
        // ten lanes ask for: 900 leaves 127 and is cut to 88, 780 leaves 7, 773 leaves exactly
        // nothing, and 600 would be negative and gives 0.
        QCOMPARE(app::surface::extraLaneHeight(900, 10), 88.0);
        QCOMPARE(app::surface::extraLaneHeight(780, 10), 7.0);
        QCOMPARE(app::surface::extraLaneHeight(773, 10), 0.0);
        QCOMPARE(app::surface::extraLaneHeight(600, 10), 0.0);
        // The middle value, 392, is 28 percent of 1400. The same share would be 280 at 1000 and
        // 448 at 1600, so the outer two rows pin the lower limit of 352 and the upper one of 420.
        QCOMPARE(app::surface::knobColumnWidth(1000), 352.0);
        QCOMPARE(app::surface::knobColumnWidth(1400), 392.0);
        QCOMPARE(app::surface::knobColumnWidth(1600), 420.0);
        // The key row takes what the map leaves above its 170.
        QCOMPARE(app::surface::keyRowRoom(740, 262), 140.0);
        // With the second argument at 262, each further point of the first goes to the key row:
        // from 740 to 900 is 160 more, and the room grows from 140 to 300.
        QCOMPARE(app::surface::keyRowRoom(900, 262), 300.0);
        // Going down at that same rate, 400 would come out at -200; the room stops at zero instead
        // of turning negative.
        QCOMPARE(app::surface::keyRowRoom(400, 262), 0.0);
    }

    void quitWarnings_data() {
        QTest::addColumn<QString>("rec");
        QTest::addColumn<bool>("rendering");
        QTest::addColumn<QString>("warning");
        const QString take =
            "A take is being recorded. Quitting now stops it and the take is lost.";
        const QString render =
            "An export is still rendering. Quitting now stops it and leaves no file.";
        QTest::newRow("idle") << "idle" << false << "";
        // An armed recorder has nothing to lose yet; the warning starts with the count-in.
        QTest::newRow("armed") << "armed" << false << "";
        QTest::newRow("counting") << "counting" << false << take;
        // A take and an export are both at stake here, and only the take's warning is given.
        QTest::newRow("recording") << "recording" << true << take;
        QTest::newRow("finishing") << "finishing" << false << take;
        QTest::newRow("rendering") << "idle" << true << render;
    }
    void quitWarnings() {
        QFETCH(QString, rec);
        QFETCH(bool, rendering);
        QFETCH(QString, warning);
        // No warning comes back as an empty optional, which is turned into the empty text that the
        // idle and armed rows expect.
        QCOMPARE(app::quitWarning(rec, rendering).value_or(QString()), warning);
    }

    // Keep Going stays; Quit Anyway goes through the unsaved-changes step and
    // then quits once, without asking again.
    void quitGuardFlow() {
        QString rec = QStringLiteral("idle");
        bool rendering = false;
        // The lambdas capture by reference, so later changes to rec and rendering reach both
        // guards without setting the inputs again. The two variables are declared before the
        // guards and so outlive them.
        const app::QuitInputs inputs{[&] { return rec; }, [&] { return rendering; }};
        app::QuitGuard guard;
        guard.setInputs(inputs);
        int terminated = 0;
        guard.setTerminate([&] { ++terminated; });
        QSignalSpy asked(&guard, &app::QuitGuard::question);

        guard.requestQuit(); // nothing at stake
        QCOMPARE(asked.count(), 0);
        QCOMPARE(terminated, 1);
        QVERIFY(guard.quitConfirmed());

        // The rest needs a fresh guard: the first one is confirmed by now, and a confirmed guard
        // asks no more questions.
        app::QuitGuard busy;
        busy.setInputs(inputs);
        int busyTerminated = 0;
        busy.setTerminate([&] { ++busyTerminated; });
        QSignalSpy question(&busy, &app::QuitGuard::question);
        rendering = true;
        busy.requestQuit();
        QCOMPARE(question.count(), 1);
        QVERIFY(question.at(0).at(0).toString().startsWith("An export is still rendering."));
        busy.requestQuit(); // the question is on screen already
        QCOMPARE(question.count(), 1);
        busy.answer(false); // Keep Going
        QCOMPARE(busyTerminated, 0);
        QVERIFY(!busy.quitConfirmed());

        // The export is still marked as rendering, so the next question also shows that the take's
        // warning comes first.
        rec = QStringLiteral("recording");
        bool stepAsked = false;
        std::function<void(bool)> proceed;
        // The step only stores the continuation it is handed. That lets the test look at the guard
        // between the answer and the end of the step, where it must not have terminated yet.
        busy.setUnsavedChangesStep([&](std::function<void(bool)> p) {
            stepAsked = true;
            proceed = std::move(p);
        });
        busy.requestQuit();
        QCOMPARE(question.count(), 2);
        QVERIFY(question.at(1).at(0).toString().startsWith("A take is being recorded."));
        busy.answer(true); // Quit Anyway
        QVERIFY(stepAsked);
        QCOMPARE(busyTerminated, 0);
        proceed(true); // the song was saved or dropped
        QCOMPARE(busyTerminated, 1);
        QVERIFY(busy.quitConfirmed());
        // The take still counts as recording, yet the request goes straight through. The
        // unsaved-changes step would only store its continuation again, so the count rising to 2
        // shows that the step was passed over as well.
        busy.requestQuit(); // the second pass does not ask again
        QCOMPARE(question.count(), 2);
        QCOMPARE(busyTerminated, 2);
    }

    // A request to end from the system (a signal) quits with a take
    // recording and the question on screen: no question, no unsaved-changes
    // step, one termination.
    void quitWithoutQuestions() {
        app::QuitGuard guard;
        guard.setInputs({[] { return QStringLiteral("recording"); }, [] { return false; }});
        int terminated = 0;
        guard.setTerminate([&] { ++terminated; });
        bool stepAsked = false;
        // This step drops its continuation, so a quit that went through it would never reach the
        // terminate call.
        guard.setUnsavedChangesStep([&](std::function<void(bool)>) { stepAsked = true; });
        QSignalSpy question(&guard, &app::QuitGuard::question);
        // The question is opened first, so that the quit below has one to close.
        guard.requestQuit();
        QCOMPARE(question.count(), 1);
        QVERIFY(guard.questionOpen());

        guard.quitWithoutQuestions();
        QCOMPARE(terminated, 1);
        QVERIFY(guard.quitConfirmed());
        QVERIFY(!guard.questionOpen());
        QVERIFY(!stepAsked);
        QCOMPARE(question.count(), 1);
        guard.answer(true); // a late answer from the dialog changes nothing
        QCOMPARE(terminated, 1);
        QVERIFY(!stepAsked);
    }

    // VELMORIN_NO_LOOP switches the video off whatever its value, the empty
    // one included.
    void loopVideoSwitch() {
        qunsetenv("VELMORIN_NO_LOOP");
        QVERIFY(app::loopVideoWanted());
        qputenv("VELMORIN_NO_LOOP", "");
        QVERIFY(!app::loopVideoWanted());
        // The shell is built while the variable is set but empty, and must then offer no video to
        // the views.
        app::AppShell shell(nullptr);
        QVERIFY(shell.loopVideo().isEmpty());
        qputenv("VELMORIN_NO_LOOP", "0");
        QVERIFY(!app::loopVideoWanted());
        qunsetenv("VELMORIN_NO_LOOP");
    }

    // No video under Qt Quick's software renderer, which cannot let a video
    // output go away safely: chosen by the application or by the user's Qt
    // variable (or its older name). No window exists here, so the choice can
    // still change and be put back.
    void noLoopVideoWithTheSoftwareRenderer() {
        qunsetenv("VELMORIN_NO_LOOP");
        QVERIFY(app::loopVideoWanted());
        QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
        QVERIFY(!app::loopVideoWanted());
        QVERIFY(app::AppShell(nullptr).loopVideo().isEmpty());
        // The backend choice is undone before the variables are tried; left in place, it would
        // switch the video off by itself and the loop below would prove nothing.
        QQuickWindow::setSceneGraphBackend(QString());
        QVERIFY(app::loopVideoWanted());
        for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
            qputenv(name, "software");
            QVERIFY2(!app::loopVideoWanted(), name);
            // Each name is cleared before the next is set, so one variable alone causes each
            // refusal.
            qunsetenv(name);
        }
        qputenv("QT_QUICK_BACKEND", "rhi");
        qputenv("QMLSCENE_DEVICE", "software"); // read only without QT_QUICK_BACKEND
        QVERIFY(app::loopVideoWanted());
        // The environment belongs to the whole process, so both names are cleared for the tests
        // that follow.
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QMLSCENE_DEVICE");
    }

    // A remembered frame narrower than 1200 gives way to the default content
    // size under the menu bar; a wider one is kept.
    void windowPlacement() {
        QWindow narrow;
        // The last argument is the menu bar's height, which is added to the default content
        // height: 900 + 30 gives 930.
        app::AppShell::placeWindow(&narrow, QRect(10, 10, 1100, 800), 30);
        QCOMPARE(narrow.size(), QSize(1440, 930));
        QWindow wide;
        app::AppShell::placeWindow(&wide, QRect(20, 30, 1300, 820), 30);
        // A kept frame is used as it stands, position included; the menu bar's 30 is not added to
        // its height of 820.
        QCOMPARE(wide.geometry(), QRect(20, 30, 1300, 820));
        QWindow fresh;
        // A null rectangle stands for no remembered frame and takes the same default, here with no
        // menu bar to add.
        app::AppShell::placeWindow(&fresh, QRect(), 0);
        QCOMPARE(fresh.size(), QSize(1440, 900));
    }

    void versionText() {
        app::AppShell shell(nullptr);
        QCOMPARE(shell.versionText(), QStringLiteral("1.0 (build 0)"));
    }

    // The surface moves while the song wants it and the window is seen: hidden,
    // not even while playing; shown again, for at least a second.
    void windowStateFollowsTheWindow() {
        // The client takes ownership of the clock, and the raw pointer is kept only to move it by
        // hand. It is valid as long as the client lives.
        auto* time = new engine::ManualTimeBase();
        engine::EngineClient client{std::unique_ptr<engine::TimeBase>(time)};
        app::WindowState window;
        window.follow(&client);
        QVERIFY(!window.motion());
        kit::ClientSetters(client).setTransport(QStringLiteral("playing"));
        client.refreshMotion();
        QVERIFY(window.motion());
        window.setWindowVisible(false);
        QVERIFY(!window.motion());
        // The transport stops while the window is hidden, so the motion seen after showing it
        // comes from the showing and not from playback.
        kit::ClientSetters(client).setTransport(QStringLiteral("stopped"));
        window.setWindowVisible(true);
        QVERIFY(window.motion());
        // The manual clock steps past the one second without any real waiting.
        time->advance(1.1);
        QVERIFY(!window.motion());

        QSignalSpy menu(&window, &app::WindowState::exportMenuOpenChanged);
        window.toggleExportMenu();
        // The toggle has already opened the menu, so setting it open again changes nothing and the
        // spy stays at one signal.
        window.setExportMenuOpen(true);
        QVERIFY(window.exportMenuOpen());
        QCOMPARE(menu.size(), 1);
        window.toggleExportMenu();
        QVERIFY(!window.exportMenuOpen());
    }
};

VELMORIN_TEST(tst_shell, ShellTest, Gui)
#include "tst_shell.moc"
