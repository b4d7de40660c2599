// The hooks that work the main window with input of their own: the fader
// gestures on the lanes' pills and the File menu, on Main.qml as the
// application loads it, over a client that is never started (its actions go
// to the kit's fake sender), with the hooks installed as a run with
// VELMORIN_TEST_HOOKS=1 and nothing stored makes them.

#include "ClientSetters.h"
#include "FakeSender.h"
#include "ImageCompare.h"
#include "MainWindowRig.h"
#include "PrivateBus.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/TestHooks.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/FaderTaper.h"
#include "lanes/view/FaderPill.h"
#include "platform/Folders.h"
#include "summon/model/SummonModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

struct LaneState {
    double gainDb = 0;
    bool mute = false;
    bool solo = false;

    bool operator==(const LaneState&) const = default;
};

QMap<QString, LaneState> laneStates(const engine::EngineClient& client) {
    QMap<QString, LaneState> states;
    for (const engine::LaneModel& lane : client.laneList()) {
        states.insert(lane.role, {lane.gainDb, lane.mute, lane.solo});
    }
    return states;
}

QString labelsLogPath() {
    return QDir(platform::logsFolder()).filePath(QStringLiteral("labels.log"));
}

QStringList faderLogLines() {
    QFile file(lanes::faderLogPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

} // namespace

class WindowHooksTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;
    std::unique_ptr<kit::MainWindowRig> app_;

    diagnostics::HookRegistry* hooks() const {
        auto* testHooks = app_->features()->findChild<diagnostics::TestHooks*>();
        return testHooks != nullptr ? &testHooks->registry() : nullptr;
    }

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
        // The switch from the environment only, as a checker sets it.
        qputenv("VELMORIN_TEST_HOOKS", "1");
        QFile::remove(labelsLogPath());
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        app_ = kit::MainWindowRig::offline();
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(app_->window()));
        QVERIFY(hooks() != nullptr);
        engine::EngineClient& client = *app_->client();
        kit::applySnapshot(client, kit::lanesSnapshot({"drums:-10", "bass:-6", "pads:-3"}));
        kit::ClientSetters(client).setConnected(true);
        kit::ClientSetters(client).setReady(true);
        kit::ClientSetters(client).setEngineHasMixer(true);
        QTRY_VERIFY(app_->item(QStringLiteral("fader-pads")) != nullptr &&
                    app_->item(QStringLiteral("fader-pads"))->isVisible());
        // Once the surface has faded in over the start-up view.
        QTRY_COMPARE(app_->item(QStringLiteral("surfaceLayer"))->opacity(), 1.0);
        app_->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
        // The window's first pointer gesture after start-up can miss the
        // pill under Xvfb; one drag of nothing first, so that each case
        // below meets a window that has taken a gesture already.
        QFile::remove(lanes::faderLogPath());
        QVERIFY(hooks()->deliverPath(QStringLiteral("fader.drag"), 1500));
        QTRY_VERIFY_WITH_TIMEOUT(
            faderLogLines().filter(QStringLiteral(" dB")).filter("HOOK").size() == 1, 10000);
    }

    void cleanupTestCase() { app_.reset(); }

    void init() { QFile::remove(lanes::faderLogPath()); }

    // The song map writes its labels log by the same switch as every other
    // hook output: here the variable alone.
    void songMapWritesItsLabelsLog() {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(labelsLogPath()), 10000);
    }

    // Each fader hook moves the gain of the lane it names as the same
    // gesture with a real pointer would, and changes nothing else: no other
    // lane, no mute or solo (a drag that ends over the solo button included),
    // no pill left pressed. The fader log has both HOOK lines and the pill's
    // own line, each on a line of its own.
    void faderHooksMoveTheirGain_data() {
        QTest::addColumn<QString>("hook");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("role");
        // Where the press lands on the pill (0 to 1), or -1 for a fine drag
        // from the gain shown; the drag in points and its scale; or a reset.
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("reset");
        QTest::newRow("click left of the middle")
            << "fader.click" << 1040ll << "bass" << 0.4 << 0.0 << 1.0 << false;
        QTest::newRow("click near the end")
            << "fader.click" << 2090ll << "pads" << 0.9 << 0.0 << 1.0 << false;
        QTest::newRow("alt-click resets")
            << "fader.altclick" << 0ll << "drums" << 0.5 << 0.0 << 1.0 << true;
        QTest::newRow("drag left")
            << "fader.drag" << 1380ll << "bass" << 0.5 << -120.0 << 1.0 << false;
        QTest::newRow("drag past the pill")
            << "fader.drag" << 1700ll << "bass" << 0.5 << 200.0 << 1.0 << false;
        QTest::newRow("drag of nothing")
            << "fader.drag" << 1500ll << "bass" << 0.5 << 0.0 << 1.0 << false;
        QTest::newRow("fine drag")
            << "fader.shiftdrag" << 2400ll << "pads" << -1.0 << -100.0 << 0.15 << false;
    }
    void faderHooksMoveTheirGain() {
        QFETCH(QString, hook);
        QFETCH(qint64, state);
        QFETCH(QString, role);
        QFETCH(double, from);
        QFETCH(double, dx);
        QFETCH(double, scale);
        QFETCH(bool, reset);
        auto* pill = qobject_cast<lanes::FaderPill*>(app_->item("fader-" + role));
        QVERIFY(pill != nullptr);
        const double width = pill->width();
        const double before = pill->gainDb();
        double expected = pill->defaultDb();
        if (!reset) {
            const double start = from < 0 ? lanes::faderPosition(before) : from;
            expected = lanes::faderDb(std::clamp(start + scale * dx / width, 0.0, 1.0));
        }
        QMap<QString, LaneState> others = laneStates(*app_->client());
        app_->wire().clearSent();

        QVERIFY(hooks()->deliverPath(hook, state));
        // The second HOOK line is written once the gesture is over.
        QTRY_VERIFY_WITH_TIMEOUT(
            faderLogLines().filter(QStringLiteral(" dB")).filter("HOOK").size() == 1, 10000);

        QMap<QString, LaneState> after = laneStates(*app_->client());
        QVERIFY2(std::abs(after.value(role).gainDb - expected) < 0.051,
                 qPrintable(QStringLiteral("%1 dB, expected %2: %3")
                                .arg(after.value(role).gainDb)
                                .arg(expected)
                                .arg(faderLogLines().join(u'|'))));
        QVERIFY(!after.value(role).mute && !after.value(role).solo);
        others.remove(role);
        after.remove(role);
        QCOMPARE(after, others);
        QVERIFY(!pill->dragging());
        for (const QString& track : app_->wire().sentNamed(QStringLiteral("track"))) {
            QVERIFY2(track.contains("\"" + role + "\"") && !track.contains("solo") &&
                         !track.contains("mute"),
                     qPrintable(track));
        }

        const QStringList lines = faderLogLines();
        QCOMPARE(lines.last(), QString()); // the text ends in a line feed
        QVERIFY2(!lines.first(lines.size() - 1).contains(QString()), qPrintable(lines.join(u'|')));
        QCOMPARE(lines.filter(" HOOK ").size(), 2);
        QVERIFY2(
            !lines.filter(QRegularExpression("^\\S+ " + role + " (jump|drag|reset)")).isEmpty(),
            qPrintable(lines.join(u'|')));
    }

    // The hover hook forces the hover the song map shows, whatever the
    // pointer does; -1 gives the map back to the pointer.
    void hoverHookDrivesTheMap() {
        QQuickItem* gestures = app_->item(QStringLiteral("mapGestures"));
        QVERIFY(gestures != nullptr);
        QTest::mouseMove(app_->window(), QPoint(2, 2));
        QCOMPARE(gestures->property("hoverText").toString(), QString());
        for (const auto& [state, shown] : {std::pair{qint64{3}, QStringLiteral("node 3")},
                                           std::pair{qint64{-1050}, QStringLiteral("header 50")},
                                           std::pair{qint64{-2}, QStringLiteral("playhead")},
                                           std::pair{qint64{-1}, QString()}}) {
            QVERIFY(hooks()->deliverPath(QStringLiteral("hover"), state));
            QTRY_COMPARE(gestures->property("hoverText").toString(), shown);
        }
    }

    // r8.filemenu writes the window's frame and shows the File menu.
    void fileMenuHookShowsTheMenu() {
        QDir().mkpath(platform::logsFolder());
        QFile::remove(QDir(platform::logsFolder()).filePath(QStringLiteral("r8-window.txt")));
        QObject* menu = app_->window()->findChild<QObject*>(QStringLiteral("fileMenu"));
        QVERIFY(menu != nullptr);
        QVERIFY(!menu->property("visible").toBool());
        QVERIFY(hooks()->deliverPath(QStringLiteral("r8.filemenu"), 0));
        QTRY_VERIFY(menu->property("visible").toBool());
        QVERIFY(
            QFile::exists(QDir(platform::logsFolder()).filePath(QStringLiteral("r8-window.txt"))));
        QVERIFY(app_->item(QStringLiteral("fileNew")) != nullptr);
        QVERIFY(app_->item(QStringLiteral("fileNew"))->isVisible());
    }

    // window.render draws the content anew at its size, off screen: lanes
    // the player has scrolled show from their top, without a scroll bar,
    // exactly as before the scroll.
    void renderShowsTheLanesFromTheirTop() {
        QQuickWindow* window = app_->window();
        const int menuBar = window->property("menuBarHeight").toInt();
        const QSize content(window->width(), window->height() - menuBar);
        QTest::mouseMove(window, QPoint(2, window->height() / 2));
        QStringList lanes;
        for (const char* role : {"drums", "bass", "pads", "lead", "keys", "fx", "vox", "perc",
                                 "strings", "brass", "arp", "sub"}) {
            lanes << QString::fromLatin1(role) + QStringLiteral(":-6");
        }
        kit::applySnapshot(*app_->client(), kit::lanesSnapshot(lanes, R"("ready":true)"));
        // The fresh song's SUMMON, which would cover the lanes, goes.
        app_->features()->summon()->closeSummon();
        QTRY_VERIFY(!app_->shown("summonLayerSlot"));
        // The lane row has grown for the lanes.
        const QObject* surface = app_->item("surfaceLayer")->property("item").value<QObject*>();
        QTRY_COMPARE(app_->item("laneRow")->height(),
                     262 + surface->property("extraLaneHeight").toDouble());
        QQuickItem* scroll = app_->item(QStringLiteral("lanesScroll"));
        QVERIFY(scroll != nullptr);
        QTRY_VERIFY(scroll->property("contentHeight").toDouble() > scroll->height() + 40);

        const QString path =
            QDir(platform::logsFolder())
                .filePath(
                    QStringLiteral("render-%1x%2.png").arg(content.width()).arg(content.height()));
        const auto render = [this, &path] {
            QFile::remove(path);
            QImage image;
            if (hooks()->deliverPath(QStringLiteral("window.render"), 0)) {
                image.load(path);
            }
            return image.convertToFormat(QImage::Format_ARGB32);
        };
        // The lanes' strips, left of their meters (which fall as time goes
        // on), in the render (the content without the menu bar) and in the
        // live window.
        const QQuickItem* slot = app_->item(QStringLiteral("lanesSlot"));
        const QObject* panel = slot->childItems().value(0)->property("panel").value<QObject*>();
        QVERIFY(panel != nullptr);
        const double strips = panel->property("stripWidth").toDouble() - 51;
        const QRect lanesRect = slot->mapRectToItem(app_->item(QStringLiteral("rootView")),
                                                    QRectF(0, 0, strips, slot->height()))
                                    .toAlignedRect();
        const QRect liveLanesRect = lanesRect.translated(0, menuBar);

        const QImage atTop = render();
        QVERIFY2(!atTop.isNull(), qPrintable(path));
        QCOMPARE(atTop.size(), content);
        // Before the scroll, the render shows the lanes as the window does.
        // Between two drawings the backdrop drifts a little behind the glass
        // of the strips; another row in their place differs by far more.
        constexpr int drift = 48;
        const QImage liveAtTop = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(kit::largestDifference(atTop.copy(lanesRect), liveAtTop.copy(liveLanesRect)) <=
                drift);
        scroll->setProperty("contentY",
                            scroll->property("contentHeight").toDouble() - scroll->height());
        QTRY_VERIFY(scroll->property("contentY").toDouble() > 40);
        // The live window shows them scrolled; the render does not.
        QVERIFY(kit::drawFrames(window, 2));
        const QImage liveScrolled = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(kit::largestDifference(liveScrolled.copy(liveLanesRect),
                                       liveAtTop.copy(liveLanesRect)) > drift);
        const QImage scrolled = render();
        QVERIFY(!scrolled.isNull());
        QVERIFY(kit::largestDifference(scrolled.copy(lanesRect), atTop.copy(lanesRect)) <= drift);
        scroll->setProperty("contentY", 0);
    }
};

VELMORIN_TEST(tst_windowhooks, WindowHooksTest, Gui)

#include "tst_windowhooks.moc"
