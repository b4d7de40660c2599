#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/help/HelpWindow.h"
#include "app/selftest/SnapshotFuzzApp.h"
#include "app/shell/AppShell.h"
#include "app/shell/BringForward.h"
#include "app/shell/DesktopDialogs.h"
#include "app/shell/DesktopIdentity.h"
#include "app/shell/FramePacer.h"
#include "app/shell/FrameStats.h"
#include "app/shell/GraphicsChoice.h"
#include "app/shell/LaunchArguments.h"
#include "app/shell/RestingHoverRefresh.h"
#include "engine/link/ClientLink.h"
#include "engine/link/EnginePort.h"
#include "engine/model/EngineClient.h"
#include "platform/BrokenDisplay.h"
#include "platform/HeapArenas.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "songfiles/model/SongFiles.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

namespace {

// How long a later start waits for the running one to take its songs: as long
// as the bus's own limit, since a first start still loading its window
// answers only once that is done, and giving up would open a second window on
// the same engine.
constexpr int handOverWaitMs = 25000;

} // namespace

int main(int argc, char* argv[]) {
    // Two allocator heaps, set before any thread starts (HeapArenas.h).
    platform::limitHeapArenas();
    // Pictures mapped one by one, not left inside the heaps (HeapArenas.h).
    platform::mapLargeBlocks();
    // ---- Before the application object exists (URL schemes and the like) ----
    app::prepareHelpWindow();    // the help scheme and the web engine
    app::preferDesktopDialogs(); // the desktop's own file dialogs where it has them
    // The snapshot self-test draws off screen, and runs beside a running
    // Velmorin rather than handing anything to it.
    const bool selfTest = app::snapshotFuzzRequested(argc, argv);
    if (selfTest) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // ---------------------------------------------------------------------------

    // A widget application: where the desktop offers no file dialog of its
    // own, Qt's widget file dialog stands in (ui::FileChooser).
    QApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("quillfen"));
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    // No display name: Qt would append it to every window's title.
    QGuiApplication::setApplicationVersion(app::appShortVersion());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    app::applyDesktopIdentity();

    // One Velmorin per session and engine: a later start hands its songs to
    // the running one, which comes forward, and ends here.
    const QStringList songs =
        app::songArguments(QCoreApplication::arguments(), QDir::currentPath());
    platform::SingleInstance instance(platform::SingleInstance::serviceNameFor(
        engine::configuredEnginePort(), engine::defaultEnginePort,
        qEnvironmentVariable("VELMORIN_HOOK_TAG")));
    switch (selfTest ? platform::SingleInstance::Role::Alone
                     : instance.claimOrHand(songs, handOverWaitMs)) {
    case platform::SingleInstance::Role::Handed:
        return 0;
    case platform::SingleInstance::Role::Alone:
        if (!selfTest) {
            qInfo("Velmorin: no answer on the session bus; this window runs on its own");
        }
        break;
    case platform::SingleInstance::Role::First:
        break;
    }

    // GL or Qt Quick's software renderer, before the first window.
    app::applyGraphicsChoice(QCoreApplication::arguments(),
                             QProcessEnvironment::systemEnvironment());

    // The snapshot fuzzing self-test takes over here when the command line
    // asks for it (it ends the process); the application's own client has not
    // been made yet.
    if (const std::optional<int> status =
            app::runSnapshotFuzzIfRequested(QCoreApplication::arguments())) {
        return *status;
    }

    app::AppShell shell(nullptr);
    // SIGTERM, SIGINT and SIGHUP quit through the event loop like Quit, asking
    // nothing, so the will-terminate step still stops an engine we launched.
    const platform::TerminationSignals terminationSignals(
        [&shell](int) { shell.quit()->quitWithoutQuestions(); });
    // The one engine client, made the first time the window's content reads
    // it, with its link to the engine and every feature installed into it
    // (AppShell.features).
    engine::ClientLink* link = nullptr;
    app::Features* features = nullptr;
    // A confirmed quit (Quit, Close, a signal) launches no engine from then on.
    shell.quit()->setTerminate([&link] {
        if (link != nullptr) {
            link->beginQuit();
        }
        QCoreApplication::quit();
    });
    // When the display goes away Qt ends the process on the spot: the engine
    // we launched goes too, as at an ordinary quit.
    const platform::BrokenDisplay brokenDisplay([&link] {
        if (link != nullptr) {
            link->handleSuddenEnd();
        }
    });
    shell.setClientFactory(
        [&link, &features, songs](QObject* parent) -> app::AppShell::ClientParts {
            auto* client = new engine::EngineClient({}, parent);
            link = new engine::ClientLink(*client, client);
            features = app::installFeatures(*client, *link);
            if (!songs.isEmpty()) {
                features->songFiles()->openFromOutside(songs.constFirst());
            }
            return {client, features};
        });
    shell.setClientStarter([&link](QObject*) {
        if (link != nullptr) {
            link->start();
        }
    });
    shell.setRelaunch([&link] {
        if (link != nullptr) {
            link->relaunch();
        }
    });

    QQmlApplicationEngine engine;
    // Our module lives under qrc:/qt/qml, which this Qt does not search by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/qml/Main.qml")));

    // Frames no faster than the display shows them, even where the swap does
    // not wait for it.
    auto* mainWindow = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    const app::FramePacer pacer(mainWindow);
    // Qt Quick's hover bookkeeping grows while the pointer rests over a
    // changing scene; a mouse move now and then empties it.
    const app::RestingHoverRefresh hoverRefresh(mainWindow);

    // A later start: this window comes forward and opens the song it names.
    QObject::connect(&instance, &platform::SingleInstance::activated, mainWindow, [mainWindow] {
        if (mainWindow != nullptr) {
            app::bringForward(*mainWindow);
        }
    });
    QObject::connect(&instance, &platform::SingleInstance::openRequested, &application,
                     [&features](const QStringList& files) {
                         if (features != nullptr && !files.isEmpty()) {
                             features->songFiles()->openFromOutside(files.constFirst());
                         }
                     });

    // VELMORIN_FRAME_STATS=1 or --frame-stats: fps, sync and render times,
    // CPU share and memory on standard error every two seconds.
    std::unique_ptr<app::FrameStats> frameStats;
    if (app::frameStatsRequested(QCoreApplication::arguments(),
                                 QProcessEnvironment::systemEnvironment())) {
        frameStats = std::make_unique<app::FrameStats>(mainWindow);
    }
    return QGuiApplication::exec();
}
