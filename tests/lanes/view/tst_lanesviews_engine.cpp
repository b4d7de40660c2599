// The lanes panel against the simulated engine: the song's lanes and two
// recorded takes with their waveforms, the input panel open over the YOU
// header and the export menu under an EXPORT anchor. With
// VELMORIN_TEST_SCREENSHOTS set, pictures of each go to that folder.

#include "ClientSetters.h"
#include "LanesPlugins.h"
#include "LinkRig.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/Devices.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/VocalSpace.h"
#include "lanes/view/LanesCanvas.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Upper limit for each wait that depends on the engine. The QTRY macros return as soon as their
// condition holds, so a large value lengthens only failing runs.
constexpr int settleMs = 20000;

// The six required properties have no defaults, so the loader must receive all of them as initial
// values or the window isn't created. exportMenuOpen is the one piece of state kept here: the test
// sets it from C++, and the menu's close request sets it back to false.
constexpr auto engineViewsQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Lanes

Window {
    id: root
    required property QtObject client
    // The window's state (the application's shell keeps it).
    property bool exportMenuOpen: false
    required property QtObject link
    required property QtObject mixer
    required property QtObject recorder
    required property QtObject devices
    required property QtObject vocalSpace
    width: 1000
    height: 640
    visible: true
    color: Theme.ink

    LanesView {
        id: lanes
        objectName: "lanes"
        x: 30
        y: 378
        width: 680
        height: 250
        client: root.client
        mixer: root.mixer
        recorder: root.recorder
        devices: root.devices
        vocalSpace: root.vocalSpace
        motion: true
    }

    Rectangle {
        id: exportButton
        x: 760
        y: 40
        width: 96
        height: 30
        radius: 15
        color: "#222640"
        Text {
            anchors.centerIn: parent
            text: "EXPORT"
            color: "white"
            font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1)
        }
    }

    VocalSpaceChip {
        x: 740
        y: 400
        vocalSpace: root.vocalSpace
    }

    InputPopoverLayer {
        anchors.fill: parent
        client: root.client
        recorder: root.recorder
        devices: root.devices
        anchorItem: lanes.youHeader
    }

    ExportMenuLayer {
        anchors.fill: parent
        client: root.client
        link: root.link
        open: root.exportMenuOpen
        anchorItem: exportButton
        onCloseRequested: root.exportMenuOpen = false
    }
}
)";

// Reports one fixed output name and watches nothing, so the machine's real audio outputs can't
// influence the test.
class QuietWatcher final : public lanes::OutputWatcher {
public:
    std::optional<QString> defaultOutputName() const override {
        return QStringLiteral("Simulated Speakers");
    }
    void start() override {}
};

bool found(QQuickItem* item, const QString& name) {
    return kit::findItem(item, name) != nullptr;
}

// Counts the lanes that are the song's own, leaving out those whose role marks a take.
int engineLanes(const engine::EngineClient& client) {
    int n = 0;
    for (const engine::LaneModel& lane : client.laneList()) {
        n += engine::isTakeRole(lane.role) ? 0 : 1;
    }
    return n;
}

// The complement of engineLanes(), so the two counts sum to the size of the list: five lanes with
// three of the song's own give two takes.
int takes(const engine::EngineClient& client) {
    return static_cast<int>(client.laneList().size()) - engineLanes(client);
}

} // namespace

// The single test runs in stages, each building on the state left by the one before: lanes, then
// takes, then the window over both, then a further recording. The stages can't be reordered
// freely.
class TestLanesViewsEngine : public QObject {
    Q_OBJECT

    rig::Engines engines_;

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // carries on with its next step.
    void shoot(QQuickWindow* window, const QString& name) {
        QVERIFY(kit::screenshot(window, name, 400));
    }

private slots:
    void init() { rig::clearSupportFolder(); }
    // Runs after a failed test too. A failing check returns from the test early, so the engines
    // are held in a member and stopped here rather than at the test's end.
    void cleanup() { engines_.stopAll(); }

    void threeLanesAndTwoTakes() {
        const int port = rig::freePort();
        // At 240 beats a minute a beat lasts a quarter of a second, which keeps the waits for bars
        // and recordings short.
        engines_.start(port, {QStringLiteral("--bpm"), QStringLiteral("240"),
                              QStringLiteral("--interval-ms"), QStringLiteral("50")});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        const lanes::LanesFeatures f =
            lanes::installLanes(c.client, c.link, std::make_unique<QuietWatcher>());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live() && !c.client.laneList().isEmpty(), settleMs);
        kit::ClientSetters(c.client).setEngineHasRecording(true);

        // Moves until the song has three lanes of its own.
        for (int i = 0; i < 12 && engineLanes(c.client) < 3; ++i) {
            // Read before the press, so that the wait below compares with the old length.
            const qsizetype steps = c.client.map().path.size();
            c.client.act(QStringLiteral("press"), i % 8);
            // The press lands on the next bar; its step then shows on the map.
            QTRY_VERIFY_WITH_TIMEOUT(c.client.map().path.size() > steps, settleMs);
        }
        // The loop may also have ended at its limit, so the count is checked here and printed on
        // failure.
        QVERIFY2(engineLanes(c.client) >= 3, QByteArray::number(engineLanes(c.client)));
        // Two takes of two bars each.
        for (int k = 1; k <= 2; ++k) {
            // The same key starts and ends a take. Waiting for "recording" in between keeps the
            // second press from arriving before the first has taken effect.
            f.recorder->recKey();
            QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("recording"),
                                      settleMs);
            QTRY_VERIFY_WITH_TIMEOUT(f.recorder->live().peaks.size() >= 32, settleMs);
            f.recorder->recKey();
            QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("idle"), settleMs);
            // Waits for the finished take to appear in the lane list as well, so round two starts
            // from exactly one take.
            QTRY_COMPARE_WITH_TIMEOUT(takes(c.client), k, settleMs);
        }

        // Locals are destroyed in reverse order: the window goes first, then this engine, and only
        // then the client and link that the window's properties point to.
        QQmlEngine engine;
        QString error;
        // Converts each pointer to a plain QObject pointer first, so the variant holds the type
        // that a QtObject property takes.
        const auto obj = [](QObject* o) { return QVariant::fromValue(o); };
        std::unique_ptr<QQuickWindow> window =
            kit::loadWindow(engine, engineViewsQml,
                            {{QStringLiteral("client"), obj(&c.client)},
                             {QStringLiteral("link"), obj(&c.link)},
                             {QStringLiteral("mixer"), obj(f.mixer)},
                             {QStringLiteral("recorder"), obj(f.recorder)},
                             {QStringLiteral("devices"), obj(f.devices)},
                             {QStringLiteral("vocalSpace"), obj(f.vocalSpace)}},
                            &error);
        QVERIFY2(window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // Every lane and take has its row, and the canvas drew their tiles.
        for (const engine::LaneModel& lane : c.client.laneList()) {
            // The name looked up is built from the role, so "bass" is sought as "fader-bass".
            QTRY_VERIFY2(found(window->contentItem(), QStringLiteral("fader-") + lane.role),
                         qPrintable(lane.role));
        }
        auto* canvas = window->findChild<lanes::WaveformCanvas*>(QStringLiteral("waveAll"));
        QVERIFY(canvas);
        // Three tiles for each of three lanes make nine. It is a lower bound, since the song may
        // have more lanes.
        QTRY_VERIFY(canvas->property("tileCount").toInt() >= 3 * 3);
        QTRY_VERIFY(canvas->ticking());
        shoot(window.get(), QStringLiteral("lanes-engine"));

        // Paused, the waveform rests on its last frame; playing, it moves again.
        c.client.act(QStringLiteral("pause"));
        // Without this wait, the check after resume could pass at once on the state from before
        // the pause.
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->ticking(), settleMs);
        c.client.act(QStringLiteral("resume"));
        QTRY_VERIFY_WITH_TIMEOUT(canvas->ticking(), settleMs);

        f.recorder->setInputPanelOpen(true);
        shoot(window.get(), QStringLiteral("lanes-engine-input"));
        // Closed again before the export menu opens, so each picture shows one of the two.
        f.recorder->setInputPanelOpen(false);
        window->setProperty("exportMenuOpen", true);
        shoot(window.get(), QStringLiteral("lanes-engine-export"));
        window->setProperty("exportMenuOpen", false);

        // Recording: the row lights up and the take grows.
        f.recorder->recKey();
        QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("recording"), settleMs);
        // Waits for some peaks to arrive, so the picture shows a take with a waveform.
        QTRY_VERIFY_WITH_TIMEOUT(f.recorder->live().peaks.size() >= 24, settleMs);
        shoot(window.get(), QStringLiteral("lanes-engine-recording"));
        // Ends this recording with a cancel instead of a second recKey(). Nothing is awaited
        // afterwards; cleanup() stops the engine.
        f.recorder->sendRec(QStringLiteral("cancel"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output is included below, after the full
// class definition.
VELMORIN_TEST(tst_lanesviews_engine, TestLanesViewsEngine, Gui)
#include "tst_lanesviews_engine.moc"
