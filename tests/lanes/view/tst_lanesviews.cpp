// The lanes panel, the export menu and the input popover as the surface
// places them, offscreen, over a real client with the lanes features fed by
// scripted snapshots; the actions they post go to a recording transport.

#include "ClientSetters.h"
#include "LanesPlugins.h"
#include "LanesRig.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "lanes/view/FaderPill.h"
#include "lanes/view/LanesPanel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr auto viewsQml = R"(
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
    width: 1100
    height: 600
    visible: true
    color: Theme.ink

    LanesView {
        id: lanes
        objectName: "lanes"
        x: 30
        // At the window's bottom, as the surface keeps the lanes.
        y: parent.height - 270
        width: 720
        height: 250
        client: root.client
        mixer: root.mixer
        recorder: root.recorder
        devices: root.devices
        vocalSpace: root.vocalSpace
        motion: false
    }

    Rectangle {
        id: exportButton
        objectName: "exportButton"
        x: 860
        y: 300
        width: 90
        height: 30
        color: "#333"
    }

    VocalSpaceChip {
        objectName: "vocalChip"
        x: 800
        y: 420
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

QByteArray threeLanesAndTake() {
    return rig::lanesSnapshot(
        {"drums", "bass", "pads", "you"},
        R"("vocal_space":{"on":false,"auto":true,"you_live":false,"dip_active":false,"dip_db":0})");
}

QByteArray tenLanes() {
    return rig::lanesSnapshot(
        {"drums", "kick", "snare", "hat", "perc", "bass", "chords", "pads", "lead", "arp"});
}

// The take with its detected key and played stretched, and an input chosen.
QByteArray takeWithBadges() {
    QByteArray json = threeLanesAndTake();
    json.replace(R"("role":"you","name":"you",)",
                 R"("role":"you","name":"you","stretched":true,"stretch":0.05,)"
                 R"("detectedKey":{"tonic":9,"minor":true,"confidence":0.9},)");
    json.replace(R"("vocal_space":)", R"("audio":{"inputs":["Mic"],"input":"Mic"},"vocal_space":)");
    return json;
}

// Three inputs and eight outputs, and two devices to trim between.
QByteArray manyDevices() {
    QByteArray json = threeLanesAndTake();
    json.replace(R"("vocal_space":)",
                 R"("audio":{"inputs":["Mic 1","Mic 2","Mic 3"],"input":"Mic 1",)"
                 R"("device":"Out 1","devices":["Out 1","Out 2","Out 3","Out 4","Out 5",)"
                 R"("Out 6","Out 7","Out 8"],"follow_default":true,"system_default":"Out 1",)"
                 R"("state":"ok"},)"
                 R"("rec":{"state":"idle","two_clock":true,"trim_ms":0,)"
                 R"("in_device":"Mic 1","out_device":"Out 1"},"vocal_space":)");
    return json;
}

// A point on the diagonal towards the top-left corner of a shape drawn in
// `size`: `distance` from the centre of the corner's arc (the circle's centre
// for a circle), so that a distance a little above the radius lies just
// outside the shape and a little below it just inside.
QPointF besideCorner(const QSizeF& size, const QString& shape, double radius, double distance) {
    QPointF centre(radius, radius);
    if (shape == QLatin1String("circle")) {
        radius = std::min(size.width(), size.height()) / 2;
        centre = QPointF(size.width() / 2, size.height() / 2);
    } else if (shape == QLatin1String("capsule")) {
        radius = size.height() / 2;
        centre = QPointF(radius, radius);
    }
    const double d = (radius + distance) / std::sqrt(2.0);
    return centre - QPointF(d, d);
}

// The fader log's action words, in order ("jump", "reset", "drag"…).
QStringList faderLogWords() {
    QFile file(lanes::faderLogPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList words;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        words += line.section(u' ', 2, 2);
    }
    return words;
}

} // namespace

class TestLanesViews : public QObject {
    Q_OBJECT

    std::unique_ptr<rig::Lanes> m_lanes;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
        found += kit::findItems(item, name);
    }
    QQuickItem* item(const QString& name) const {
        return kit::findVisibleItem(m_window->contentItem(), name);
    }
    QRectF rectOf(const QString& name) const {
        QQuickItem* i = item(name);
        if (i == nullptr) {
            return {};
        }
        return QRectF(i->mapToScene(QPointF(0, 0)), QSizeF(i->width(), i->height()));
    }
    QPoint centre(const QString& name) const { return rectOf(name).center().toPoint(); }
    QStringList tracks() const { return m_lanes->wire->jsonOf(QStringLiteral("track")); }
    int tracksWith(const char* key) const {
        return static_cast<int>(tracks().filter(QString::fromLatin1(key)).size());
    }

    // One mouse event as the window system hands it over, `afterMs` after the
    // one before on the event clock; the client's clock moves on as much.
    void sendMouse(QEvent::Type type, const QPoint& at, int afterMs) {
        m_lanes->time->advance(afterMs / 1000.0);
        kit::sendMouse(m_window.get(), type, at, afterMs);
    }
    // A person's double click: two 60 ms presses 80 ms apart, the second at
    // `second` (a hand's double click often lands a few px off the first).
    // The window detects it as it does for a real mouse.
    void doubleClick(const QPoint& first, const QPoint& second) {
        sendMouse(QEvent::MouseButtonPress, first, QTest::mouseDoubleClickInterval);
        QCoreApplication::processEvents();
        sendMouse(QEvent::MouseButtonRelease, first, 60);
        sendMouse(QEvent::MouseButtonPress, second, 80);
        sendMouse(QEvent::MouseButtonRelease, second, 60);
        QCoreApplication::processEvents();
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }
    void shoot(const QString& name) { QVERIFY(kit::screenshot(m_window.get(), name, 300)); }

private slots:
    void initTestCase() {
        // The fader log is written while the test hooks are on.
        qputenv("VELMORIN_TEST_HOOKS", "1");
    }

    void init() {
        m_lanes = std::make_unique<rig::Lanes>();
        kit::ClientSetters(*m_lanes->client).setConnected(true);
        kit::ClientSetters(*m_lanes->client).setReady(true);
        kit::ClientSetters(*m_lanes->client).setEngineHasRecording(true);
        kit::ClientSetters(*m_lanes->client).setEngineHasMixer(true);
        m_lanes->apply(threeLanesAndTake());
        m_engine = std::make_unique<QQmlEngine>();
        QString error;
        const auto obj = [](QObject* o) { return QVariant::fromValue(o); };
        m_window =
            kit::loadWindow(*m_engine, viewsQml,
                            {{QStringLiteral("client"), obj(m_lanes->client.get())},
                             {QStringLiteral("link"), obj(m_lanes->link.get())},
                             {QStringLiteral("mixer"), obj(m_lanes->features.mixer)},
                             {QStringLiteral("recorder"), obj(m_lanes->features.recorder)},
                             {QStringLiteral("devices"), obj(m_lanes->features.devices)},
                             {QStringLiteral("vocalSpace"), obj(m_lanes->features.vocalSpace)}},
                            &error);
        QVERIFY2(m_window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_lanes.reset();
    }

    void rowsAndHint() {
        // Three lanes, one placeholder, the take, the recording row.
        QVERIFY(item("row-drums") && item("row-bass") && item("row-pads"));
        QVERIFY(item("row-placeholder-0"));
        QVERIFY(item("row-you"));
        QVERIFY(rectOf("row-placeholder-0").top() < rectOf("row-you").top());
        QCOMPARE(rectOf("row-drums").height(), 36.0);
        QCOMPARE(item("recHint")->property("text").toString(),
                 QStringLiteral("no input · click YOU to choose one"));
        shoot(QStringLiteral("lanes"));
    }

    void tenLanesScrollUnderThePill() {
        m_lanes->apply(rig::lanesSnapshot(
            {"drums", "kick", "snare", "hat", "perc", "bass", "chords", "pads", "lead", "arp"}));
        auto* panel =
            qobject_cast<lanes::LanesPanel*>(item("lanes")->property("panel").value<QObject*>());
        QVERIFY(panel);
        QVERIFY(panel->compact());
        QVERIFY(!panel->fits());
        QCOMPARE(panel->rowH(), 28.0);
        QCOMPARE(panel->gap(), 3.0);
        QCOMPARE(panel->stripWidth(), 162.0);
        // 250 pt: the scroll area shows 219 pt; rows 7 to 9 are at most half visible.
        QCOMPARE(panel->visibleHeight(), 219.0);
        QTRY_VERIFY(item("morePill")->isVisible());
        QCOMPARE(item("morePill")->property("text").toString(), QStringLiteral("+3"));
        // The recording row stays pinned below the scroll area.
        QCOMPARE(rectOf("recRow").top(), rectOf("lanes").top() + 219 + 3);
        item("lanesScroll")->setProperty("contentY", 31);
        QTRY_COMPARE(item("morePill")->property("text").toString(), QStringLiteral("+2"));
        item("lanesScroll")->setProperty("contentY", 107);
        QTRY_VERIFY(!item("morePill")->isVisible());
        // Compact strips: no gain text beside the fader.
        QVERIFY(!item("gain-bass")->isVisible());
        shoot(QStringLiteral("lanes-scrolling"));
    }

    void faderDragPostsThrottledTrack() {
        auto* fader = qobject_cast<lanes::FaderPill*>(item("fader-bass"));
        QVERIFY(fader);
        const QRectF r = rectOf("fader-bass");
        const int y = static_cast<int>(r.center().y());
        const int x0 = static_cast<int>(r.left() + r.width() / 2);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(x0, y));
        // The click jumps to the middle: -13.2 dB, sent at once and shown.
        QCOMPARE(tracks(), QStringList{R"({"gain_db":-13.2,"role":"bass"})"});
        QTRY_COMPARE(item("gain-bass")->property("text").toString(), QStringLiteral("−13.2"));
        // A drag within 0.05 s waits; only the newest value goes after it.
        for (int dx = 10; dx <= 40; dx += 10) {
            QTest::mouseMove(m_window.get(), QPoint(x0 + dx, y));
        }
        QCOMPARE(tracks().size(), 1);
        m_lanes->time->advance(0.05);
        QCOMPARE(tracks().size(), 2);
        const double expected =
            std::round(lanes::faderDb(lanes::faderPosition(-13.2) + 40.0 / r.width()) * 10) / 10;
        QCOMPARE(m_lanes->wire->named("track").back().value.toObject().value("gain_db").toDouble(),
                 expected);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(x0 + 40, y));
        QVERIFY(!fader->dragging());
        QTRY_VERIFY(std::abs(fader->gainDb() - expected) < 0.001);

        // Alt-click (or Meta-click, which window managers leave alone)
        // returns to the default.
        m_lanes->time->advance(1);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::MetaModifier, QPoint(x0 - 30, y));
        QCOMPARE(tracks().last(), QStringLiteral(R"({"reset":true,"role":"bass"})"));
    }

    // An engine without a mixer refuses a fader's change: the notice says
    // so, and the strip goes on showing the lane's gain as the client holds
    // it (knob, gain text, tooltip), during the press and after; nothing is
    // sent.
    void aRefusedFaderChangeGoesBack_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::newRow("click") << 0 << Qt::NoModifier;
        QTest::newRow("drag") << 60 << Qt::NoModifier;
        QTest::newRow("fine drag") << 90 << Qt::ShiftModifier;
    }
    void aRefusedFaderChangeGoesBack() {
        QFETCH(int, dx);
        QFETCH(Qt::KeyboardModifier, modifier);
        const Qt::KeyboardModifiers modifiers(modifier);
        kit::ClientSetters(*m_lanes->client).setEngineHasMixer(false);
        auto* fader = qobject_cast<lanes::FaderPill*>(item("fader-bass"));
        QVERIFY(fader);
        const double gain = m_lanes->lane(QStringLiteral("bass"))->gainDb;
        QCOMPARE(fader->gainDb(), gain);
        const double knob = fader->knobX();
        const QString text = item("gain-bass")->property("text").toString();
        const QRectF r = rectOf("fader-bass");
        const QPoint from(static_cast<int>(r.left() + 0.25 * r.width()),
                          static_cast<int>(r.center().y()));
        const auto shownAsBefore = [&] {
            QCOMPARE(fader->gainDb(), gain);
            QCOMPARE(fader->knobX(), knob);
            QCOMPARE(item("gain-bass")->property("text").toString(), text);
        };
        QTest::mousePress(m_window.get(), Qt::LeftButton, modifiers, from);
        for (int step = 1; step <= 3 && dx != 0; ++step) {
            QTest::mouseEvent(QTest::MouseMove, m_window.get(), Qt::NoButton, modifiers,
                              from + QPoint(dx * step / 3, 0));
        }
        shownAsBefore();
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, modifiers, from + QPoint(dx, 0));
        shownAsBefore();
        QCOMPARE(m_lanes->toastTitles(),
                 QStringList{QStringLiteral("Faders need a newer sound engine")});
        m_lanes->time->advance(1);
        QCOMPARE(tracks(), QStringList());
        QCOMPARE(m_lanes->lane(QStringLiteral("bass"))->gainDb, gain);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }

    // A lane that comes in above a row under a held press moves the row
    // down: the drag and the hold stay with their own lane.
    void heldFaderStaysWithItsLane() {
        m_lanes->apply(rig::lanesSnapshot({"drums", "pads", "you"}));
        QTRY_VERIFY(item("fader-pads"));
        const QRectF r = rectOf("fader-pads");
        const int y = static_cast<int>(r.center().y());
        const int x0 = static_cast<int>(r.left() + r.width() / 2);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(x0, y));
        QTest::mouseMove(m_window.get(), QPoint(x0 + 10, y));
        m_lanes->time->advance(0.05);
        // BASS lands above PADS in the middle of the drag.
        m_lanes->apply(rig::lanesSnapshot({"drums", "bass", "pads", "you"}));
        QTRY_VERIFY(rectOf("row-pads").top() > rectOf("row-bass").top());
        for (int dx = 20; dx <= 40; dx += 10) {
            QTest::mouseMove(m_window.get(), QPoint(x0 + dx, y));
            m_lanes->time->advance(0.05);
        }
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(x0 + 40, y));
        QVERIFY2(tracksWith(R"("role":"pads")") >= 3, qPrintable(tracks().join(u' ')));
        QCOMPARE(tracks().filter(QStringLiteral(R"("role":"pads")")).size(), tracks().size());
    }

    void heldRemoveStaysWithItsTake() {
        m_lanes->apply(rig::lanesSnapshot({"drums", "pads", "lead", "you", "you2"}));
        QTRY_VERIFY(item("remove-you2"));
        const QPoint at = centre("remove-you2");
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
        m_lanes->time->advance(0.2);
        // A lane comes in above during the hold: the older take now sits
        // where the newer one was.
        m_lanes->apply(rig::lanesSnapshot({"drums", "bass", "pads", "lead", "you", "you2"}));
        QTRY_VERIFY(rectOf("row-you2").top() > rectOf("row-you").top());
        m_lanes->time->advance(0.1);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
        QCOMPARE(tracks(), QStringList{R"({"remove":true,"role":"you2"})"});
    }

    void muteAndSoloShowAtOnce() {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("mute-pads"));
        QCOMPARE(tracks(), QStringList{R"({"mute":true,"role":"pads"})"});
        QVERIFY(item("mute-pads")->property("on").toBool());
        QCOMPARE(item("mute-pads")->property("symbol").toString(),
                 QStringLiteral("speaker.slash.fill"));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("solo-drums"));
        QCOMPARE(tracks().last(), QStringLiteral(R"({"role":"drums","solo":true})"));
        QVERIFY(item("solo-drums")->property("on").toBool());
        // A snapshot that still says otherwise does not undo the override.
        m_lanes->apply(threeLanesAndTake());
        QVERIFY(item("mute-pads")->property("on").toBool());
        QVERIFY(item("solo-drums")->property("on").toBool());
    }

    void takeHoldRemovesAndShortPressHints() {
        QQuickItem* ring = item("remove-you");
        QVERIFY(ring);
        const QPoint at = centre("remove-you");
        // A press released after 0.2 s removes nothing and says HOLD.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
        m_lanes->time->advance(0.2);
        QCOMPARE(ring->property("label").toString(), QStringLiteral("REMOVE"));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
        QVERIFY(tracks().isEmpty());
        QCOMPARE(ring->property("label").toString(), QStringLiteral("HOLD"));
        QCOMPARE(ring->property("labelColor").value<QColor>(), QColor(0x4F, 0xE3, 0xFF));
        m_lanes->time->advance(1.25);
        QCOMPARE(ring->property("label").toString(), QString());
        // Held 0.3 s: removed exactly once, however long it is held.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
        m_lanes->time->advance(0.3);
        QCOMPARE(tracks(), QStringList{R"({"remove":true,"role":"you"})"});
        m_lanes->time->advance(2);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
        QCOMPARE(tracks().size(), 1);
        // The engine's pending removal shows without a press.
        QByteArray pending = threeLanesAndTake();
        pending.replace(R"("role":"you","name":"you",)",
                        R"("role":"you","name":"you","pending_remove":true,)");
        m_lanes->apply(pending);
        QTRY_COMPARE(ring->property("label").toString(), QStringLiteral("OUT ON THE BAR"));
        QCOMPARE(ring->property("progress").toDouble(), 1.0);
    }

    // However narrow the lanes, the take's key badge keeps left of the
    // remove button and its HOLD label, shortened to the key when the lane
    // has no room for "· in key", to its dot when it has none for the key
    // (as the smallest window's lanes); its text is never cut.
    void keyBadgeKeepsOffTheRemoveButton() {
        QByteArray keyed = threeLanesAndTake();
        keyed.replace(
            R"("role":"you","name":"you",)",
            R"("role":"you","name":"you","detectedKey":{"tonic":9,"minor":true,"confidence":0.9},)");
        m_lanes->apply(keyed);
        QQuickItem* lanes = item("lanes");
        QVERIFY(lanes);
        QTRY_VERIFY(item("keyBadge-you") != nullptr);
        bool shortened = false;
        bool dotOnly = false;
        for (const double width : {720.0, 560.0, 480.0, 420.0, 400.0, 380.0, 340.0}) {
            lanes->setWidth(width);
            QTRY_VERIFY(item("remove-you") != nullptr);
            // The rows lay out their badges on the next frame.
            QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
            m_window->contentItem()->update();
            QTRY_VERIFY(frames.count() > 1);
            QQuickItem* badge = item("keyBadge-you");
            QVERIFY(badge);
            const QRectF badgeRect = rectOf("keyBadge-you");
            QRectF button = rectOf("remove-you");
            QVERIFY2(badgeRect.right() <= button.left(), qPrintable(QString::number(width)));
            QVERIFY(kit::cutTexts(badge).isEmpty());
            QQuickItem* words = kit::findItem(badge, QStringLiteral("keyBadgeText"));
            if (!words->isVisible()) {
                dotOnly = true;
                QVERIFY(badgeRect.width() < badgeRect.height() + 6);
                continue;
            }
            QVERIFY2(!dotOnly, "the key came back in a narrower lane");
            const QString text = words->property("text").toString();
            shortened = shortened || text == QStringLiteral("A minor");
            QVERIFY(text == QStringLiteral("A minor") ||
                    text == QStringLiteral("A minor \u00b7 in key") ||
                    text == QStringLiteral("A minor \u00b7 clashes"));
        }
        shoot(QStringLiteral("lanes-key-badge-narrow"));
        QVERIFY(shortened);
        QVERIFY(dotOnly);
    }

    void toggleCountsToTheBar() {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("toggle-you"));
        QCOMPARE(tracks(), QStringList{R"({"active":false,"role":"you"})"});
        QTRY_COMPARE(item("toggleWord-you")->property("text").toString(), QStringLiteral("STOP"));
        QQuickItem* ring = item("ring-you");
        QVERIFY(ring->property("pending").toBool());
        // The clock stopped: a full ring.
        QCOMPARE(ring->property("arc").toDouble(), 1.0);
    }

    void popoversOpenAtTheirAnchorsAndCloseOutside() {
        auto* recorder = m_lanes->features.recorder;
        // The anchors have moved since the popover layers were made, as a
        // window's layout settles after its first frames.
        item("lanes")->setY(item("lanes")->y() - 20);
        item("exportButton")->setX(item("exportButton")->x() - 40);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        QVERIFY(recorder->inputPanelOpen());
        QTRY_VERIFY(item("inputPanel") != nullptr);
        const QRectF header = rectOf("recHeader");
        QTRY_COMPARE(rectOf("inputPanel").bottom(), header.top() - 10);
        QCOMPARE(rectOf("inputPanel").left(), header.left());
        QCOMPARE(rectOf("inputPanel").width(), 300.0);
        // A click inside the panel keeps it open.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          rectOf("inputPanel").topLeft().toPoint() + QPoint(150, 6));
        QVERIFY(recorder->inputPanelOpen());
        shoot(QStringLiteral("input-panel"));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(1080, 20));
        QVERIFY(!recorder->inputPanelOpen());

        m_window->setProperty("exportMenuOpen", true);
        const QRectF button = rectOf("exportButton");
        QTRY_COMPARE(rectOf("exportMenu").top(), button.bottom() + 8);
        QCOMPARE(rectOf("exportMenu").center().x(), button.center().x());
        QCOMPARE(item("exportStems")->property("detail").toString(),
                 QStringLiteral("mix.wav + 4 lane WAVs, aligned"));
        // Padding and header do not close it; outside does, without exporting.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          rectOf("exportMenu").topLeft().toPoint() + QPoint(4, 4));
        QVERIFY(m_window->property("exportMenuOpen").toBool());
        shoot(QStringLiteral("export-menu"));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!m_window->property("exportMenuOpen").toBool());
        QVERIFY(m_lanes->client->exportState().state != engine::ExportUI::State::Rendering);
        // A row exports and closes the menu.
        m_window->setProperty("exportMenuOpen", true);
        QTRY_VERIFY(item("exportMenu")->isVisible() && m_window->contentItem()->childAt(1, 1));
        QTRY_COMPARE(rectOf("exportMenu").top(), button.bottom() + 8);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("exportMix"));
        QVERIFY(!m_window->property("exportMenuOpen").toBool());
        // The row asked for the export; with no engine accepted it fails at once.
        QCOMPARE(m_lanes->client->exportState().state, engine::ExportUI::State::Failed);
    }

    // The input panel stays on its header as the window's layout moves it,
    // and inside the window however many devices it lists.
    void inputPanelFollowsItsHeaderInsideTheWindow() {
        m_lanes->apply(manyDevices());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        QTRY_VERIFY(item("inputPanel") != nullptr);
        const auto onHeader = [this] {
            const QRectF header = rectOf("recHeader");
            const QRectF panel = rectOf("inputPanel");
            return panel.left() == header.left() && panel.bottom() == header.top() - 10;
        };
        // 600 pt: the room above the header is short; the panel is kept under
        // the window's top, its list scrolls, and its last row can be reached.
        QTRY_VERIFY(onHeader());
        QVERIFY(rectOf("inputPanel").top() >= 0);
        QVERIFY(rectOf("inputNone").top() >= rectOf("inputPanel").top());
        QQuickItem* scroll = item("inputScroll");
        QVERIFY(scroll->property("interactive").toBool());
        scroll->setProperty("contentY",
                            scroll->property("contentHeight").toDouble() - scroll->height());
        QTRY_VERIFY(rectOf("output-Out 8").bottom() <= rectOf("inputPanel").bottom());
        shoot(QStringLiteral("input-panel-many"));
        // The window grows, then the lanes move sideways: the panel follows.
        m_window->resize(1100, 900);
        QTRY_COMPARE(item("lanes")->y(), 900.0 - 270);
        QTRY_VERIFY(onHeader());
        QVERIFY(!item("inputScroll")->property("interactive").toBool());
        item("lanes")->setX(item("lanes")->x() + 40);
        QTRY_VERIFY(onHeader());
        m_window->resize(1100, 600);
        QTRY_VERIFY(onHeader());
        QVERIFY(rectOf("inputPanel").top() >= 0);
    }

    // A press on a device row stays with its device while the lists change
    // under it: the release picks the device pressed while it stays under
    // the pointer, that device or nothing once it has moved, and nothing once
    // it has gone; never another device.
    void heldPressStaysWithItsDevice_data() {
        QTest::addColumn<QString>("list"); // "inputs" or "devices"
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("acts"); // "yes", "no", or "yes or no"
        for (const QString& list : {QStringLiteral("inputs"), QStringLiteral("devices")}) {
            const QByteArray name = list.toLatin1();
            QTest::addRow("%s, one added below", name.data()) << list << "below"
                                                              << "yes";
            QTest::addRow("%s, one added above", name.data()) << list << "above"
                                                              << "yes or no";
            QTest::addRow("%s, the one pressed leaves", name.data()) << list << "leaves"
                                                                     << "no";
        }
    }
    void heldPressStaysWithItsDevice() {
        QFETCH(QString, list);
        QFETCH(QString, change);
        QFETCH(QString, acts);
        const bool inputs = list == QLatin1String("inputs");
        const QString one = inputs ? QStringLiteral("Mic") : QStringLiteral("Out");
        const auto devicesSnapshot = [&](const QStringList& names) {
            const QString inputsJson =
                (inputs ? names : QStringList{"Mic 1", "Mic 2", "Mic 3"}).join(R"(",")");
            const QString devicesJson =
                (inputs ? QStringList{"Out 1", "Out 2", "Out 3"} : names).join(R"(",")");
            QByteArray json = threeLanesAndTake();
            json.replace(R"("vocal_space":)",
                         QStringLiteral(R"("audio":{"inputs":["%1"],"input":"Mic 1",)"
                                        R"("device":"Out 1","devices":["%2"],)"
                                        R"("follow_default":true,"system_default":"Out 1",)"
                                        R"("state":"ok"},"vocal_space":)")
                             .arg(inputsJson, devicesJson)
                             .toUtf8());
            return json;
        };
        const QString pressed = one + QStringLiteral(" 2");
        m_lanes->apply(devicesSnapshot({one + " 1", pressed, one + " 3"}));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        const QString row =
            (inputs ? QStringLiteral("input-") : QStringLiteral("output-")) + pressed;
        QTRY_VERIFY(item(row) != nullptr && item(row)->isVisible());
        QTRY_VERIFY(rectOf("inputPanel").bottom() == rectOf("recHeader").top() - 10);
        const QPoint at = centre(row);
        const QString sentName =
            inputs ? QStringLiteral("audio_input") : QStringLiteral("audio_device");
        m_lanes->wire->clearSent();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
        m_lanes->time->advance(0.2);
        QStringList next{one + " 1", pressed, one + " 3"};
        if (change == QLatin1String("below")) {
            next << one + " 4";
        } else if (change == QLatin1String("above")) {
            next.prepend(one + " 0");
        } else {
            next.removeAll(pressed);
        }
        m_lanes->apply(devicesSnapshot(next));
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        m_lanes->time->advance(0.2);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
        const QStringList sent = m_lanes->wire->jsonOf(sentName);
        QVERIFY2(sent.size() <= 1, qPrintable(sent.join(u' ')));
        QVERIFY2(sent.isEmpty() || sent.first().contains(pressed), qPrintable(sent.join(u' ')));
        if (acts != QLatin1String("yes or no")) {
            QCOMPARE(sent.size(), acts == QLatin1String("yes") ? 1 : 0);
        }
    }

    // The trim sends one request for a drag that changed it, nothing for a
    // press that moved nothing, and nothing for keys; its help covers the
    // whole row.
    void trimSendsOnlyWhatChanged() {
        m_lanes->apply(manyDevices());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        QTRY_VERIFY(item("trimKnob") != nullptr);
        const auto trims = [this] { return m_lanes->wire->jsonOf(QStringLiteral("latency_trim")); };
        const QPoint knob = centre("trimKnob");
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, knob);
        QTest::keyClick(m_window.get(), Qt::Key_Right);
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        m_lanes->time->advance(1);
        QCOMPARE(trims(), QStringList());
        QCOMPARE(item("trimValue")->property("text").toString(), QStringLiteral("+0 ms"));
        // A drag to the right end: one request, with the value shown.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, knob);
        const QRectF slider = rectOf("trimSlider");
        for (int x = knob.x(); x <= slider.right() + 20; x += 20) {
            QTest::mouseMove(m_window.get(), QPoint(x, knob.y()));
        }
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {},
                            QPoint(static_cast<int>(slider.right()) + 20, knob.y()));
        QCOMPARE(trims().size(), 1);
        QVERIFY(trims().first().contains(QStringLiteral("100")));
        QCOMPARE(item("trimValue")->property("text").toString(), QStringLiteral("+100 ms"));
        // A drag taken away (the window losing focus) sends nothing, and
        // the trim shows what it showed before.
        const QPoint end = centre("trimKnob");
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, end);
        QTest::mouseMove(m_window.get(), end - QPoint(40, 0));
        QTest::mouseMove(m_window.get(), end - QPoint(80, 0));
        QVERIFY(item("trimValue")->property("text").toString() != QStringLiteral("+100 ms"));
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(m_window.get(), &away);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, end - QPoint(80, 0));
        QCOMPARE(trims().size(), 1);
        QCOMPARE(item("trimValue")->property("text").toString(), QStringLiteral("+100 ms"));
        // Resting on TRIM or on the value asks for the row's help.
        for (const QString& part : {QStringLiteral("trimLabel"), QStringLiteral("trimValue")}) {
            kit::cursorAt(m_window.get(), centre(part));
            QTRY_VERIFY(kit::askedToolTips(m_window.get())
                            .filter(QStringLiteral("Moves future takes"))
                            .size() == 1);
        }
        shoot(QStringLiteral("input-panel-trim"));
    }

    void vocalChipClicks() {
        auto* vocal = m_lanes->features.vocalSpace;
        QVERIFY(vocal->present());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("vocalChip"));
        QCOMPARE(m_lanes->wire->jsonOf("vocal_space"), QStringList{"true"});
        QVERIFY(vocal->on() && !vocal->automatic());
        // The right button (which no window manager takes) asks for automatic.
        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, centre("vocalChip"));
        QCOMPARE(m_lanes->wire->jsonOf("vocal_space").last(), QStringLiteral("\"auto\""));
        QVERIFY(vocal->automatic());
    }

    // On, the chip's glow lies around its capsule, not under its faint pink
    // fill: inside, before its icon, it reads the same with the glow drawn
    // or not.
    void vocalChipGlowsAroundItsCapsule() {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("vocalChip"));
        QTRY_VERIFY(item("vocalChip")->property("on").toBool());
        QQuickItem* glow = item("vocalSpaceGlow");
        QVERIFY(glow && glow->isVisible());
        QTRY_VERIFY(glow->property("pictures").toInt() > 0);
        const QRectF chip = rectOf("vocalChip");
        const QPoint inside(static_cast<int>(chip.left() + 5), static_cast<int>(chip.center().y()));
        const QColor lit(m_window->grabWindow().pixel(inside));
        glow->setVisible(false);
        const QColor tint(m_window->grabWindow().pixel(inside));
        const int apart =
            std::max({std::abs(lit.red() - tint.red()), std::abs(lit.green() - tint.green()),
                      std::abs(lit.blue() - tint.blue())});
        QVERIFY2(apart <= 3, qPrintable(lit.name() + QStringLiteral(" against ") + tint.name()));
    }

    // A click jumps the fader at once; every later press of a quick series
    // (a double click's second, a triple click's third) only resets it,
    // wherever within the double-click distance it lands, also in lanes
    // that scroll: a triple click ends at the default, not at the pointer.
    void faderDoubleClickOnlyResets_data() {
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("a click") << 1 << QPoint() << false;
        QTest::newRow("double click on one pixel") << 2 << QPoint() << false;
        QTest::newRow("double click 4 px apart") << 2 << QPoint(4, 0) << false;
        QTest::newRow("double click 3 px left, 2 down") << 2 << QPoint(-3, 2) << false;
        QTest::newRow("double click 4 px apart, scrolling lanes") << 2 << QPoint(4, 0) << true;
        QTest::newRow("triple click on one pixel") << 3 << QPoint() << false;
        QTest::newRow("triple click 3 px apart") << 3 << QPoint(3, 1) << false;
    }

    void faderDoubleClickOnlyResets() {
        QFETCH(int, presses);
        QFETCH(QPoint, offset);
        QFETCH(bool, scrolling);
        if (scrolling) {
            m_lanes->apply(tenLanes());
            QTRY_VERIFY(item("lanesScroll")->property("interactive").toBool());
        }
        QFile::remove(lanes::faderLogPath());
        QTRY_VERIFY(item("fader-bass") != nullptr);
        const QRectF r = rectOf("fader-bass");
        const QPoint first(static_cast<int>(r.left() + 0.3 * r.width()),
                           static_cast<int>(r.center().y()));
        // The first press jumps at once, before it is released.
        sendMouse(QEvent::MouseButtonPress, first, QTest::mouseDoubleClickInterval);
        QCoreApplication::processEvents();
        QCOMPARE(tracksWith("gain_db"), 1);
        sendMouse(QEvent::MouseButtonRelease, first, 60);
        QStringList words{QStringLiteral("jump")};
        for (int k = 2; k <= presses; ++k) {
            // Dragging on after a reset press changes nothing.
            sendMouse(QEvent::MouseButtonPress, first + offset, 80);
            sendMouse(QEvent::MouseMove, first + offset + QPoint(12, 0), 20);
            sendMouse(QEvent::MouseButtonRelease, first + offset + QPoint(12, 0), 40);
            words << QStringLiteral("reset");
        }
        QCoreApplication::processEvents();
        m_lanes->time->advance(1);
        QCOMPARE(tracksWith("gain_db"), 1);
        QCOMPARE(tracksWith("reset"), presses - 1);
        QCOMPARE(faderLogWords(), words);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }

    // Each control answers the pointer inside its shape only: just outside
    // its circle or capsule (still inside its rectangle) the pointer finds
    // no hand, no tooltip, and a click does nothing; just inside, all three.
    void hitAreasFollowShapes_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("hold");
        QTest::addColumn<QString>("setup");
        const struct {
            const char* control;
            const char* shape;
            double radius;
            Qt::CursorShape cursor;
            const char* action;
            double hold;
            const char* setup;
        } controls[] = {
            {"mute-pads", "circle", 0, Qt::PointingHandCursor, "track", 0, ""},
            {"toggle-you", "capsule", 0, Qt::PointingHandCursor, "track", 0, ""},
            {"remove-you", "circle", 0, Qt::PointingHandCursor, "track", 0.3, ""},
            {"fader-bass", "rounded", 9, Qt::SizeHorCursor, "track", 0, ""},
            {"keyBadge-you", "capsule", 0, Qt::ArrowCursor, "", 0, ""},
            {"stretched-you", "capsule", 0, Qt::ArrowCursor, "", 0, ""},
            {"vocalChip", "capsule", 0, Qt::PointingHandCursor, "vocal_space", 0, ""},
            {"monitorSwitch", "capsule", 0, Qt::PointingHandCursor, "monitor", 0, "input panel"},
            {"morePill", "capsule", 0, Qt::ArrowCursor, "", 0, "ten lanes"},
        };
        for (const auto& c : controls) {
            for (const bool inside : {false, true}) {
                QTest::addRow("%s %s", c.control, inside ? "inside" : "outside")
                    << QString::fromLatin1(c.control) << QString::fromLatin1(c.shape) << c.radius
                    << static_cast<int>(inside ? c.cursor : Qt::ArrowCursor)
                    << QString::fromLatin1(inside ? c.action : "") << c.hold
                    << QString::fromLatin1(c.setup);
            }
        }
    }

    void hitAreasFollowShapes() {
        QFETCH(QString, control);
        QFETCH(QString, shape);
        QFETCH(double, radius);
        QFETCH(int, cursor);
        QFETCH(QString, action);
        QFETCH(double, hold);
        QFETCH(QString, setup);
        const bool inside = QString::fromLatin1(QTest::currentDataTag()).endsWith(u"inside");
        m_lanes->apply(setup == QLatin1String("ten lanes") ? tenLanes() : takeWithBadges());
        if (setup == QLatin1String("input panel")) {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
            QTRY_VERIFY(item("inputPanel") != nullptr);
        }
        QTRY_VERIFY(item(control) != nullptr && item(control)->isVisible());
        QQuickItem* target = item(control);
        // The rows lay out their badges on the next frame.
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        const QPointF local = besideCorner(target->size(), shape, radius, inside ? -2 : 2);
        QVERIFY(QRectF(QPointF(0, 0), target->size()).contains(local));
        const QPoint at = target->mapToScene(local).toPoint();
        m_lanes->wire->requests.clear();

        QCOMPARE(static_cast<int>(kit::cursorAt(m_window.get(), at)), cursor);
        QCOMPARE(!kit::askedToolTips(m_window.get()).isEmpty(), inside);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
        m_lanes->time->advance(hold);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
        QCOMPARE(m_lanes->wire->requests.size(), action.isEmpty() ? 0 : 1);
        if (!action.isEmpty()) {
            QCOMPARE(m_lanes->wire->requests.constFirst().name, action);
        }
    }

    // While a list scrolls, nothing of the scroll lies over a control at its
    // trailing edge: resting just inside the control's right end shows the
    // hand and its help, and a click (a hold for the remove button) there
    // acts. The lanes' rows with a take's remove button; the input panel,
    // in a window too low for it, with the monitor switch.
    void scrollingListsLeaveTheirControlsWhole_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("help");
        QTest::addColumn<double>("hold");
        QTest::addColumn<QString>("sent");
        QTest::newRow("take's remove button")
            << "lanesScroll"
            << "remove-you"
            << "Remove this take (hold)" << 0.3 << R"({"remove":true,"role":"you"})";
        QTest::newRow("monitor switch") << "inputScroll"
                                        << "monitorSwitch"
                                        << "" << 0.0 << "monitor";
    }
    void scrollingListsLeaveTheirControlsWhole() {
        QFETCH(QString, list);
        QFETCH(QString, control);
        QFETCH(QString, help);
        QFETCH(double, hold);
        QFETCH(QString, sent);
        if (list == QLatin1String("lanesScroll")) {
            m_lanes->apply(
                rig::lanesSnapshot({"drums", "kick", "snare", "hat", "bass", "pads", "you"}));
        } else {
            m_lanes->apply(manyDevices());
            m_window->resize(1100, 400);
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
            QTRY_VERIFY(item("inputPanel") != nullptr);
        }
        QTRY_VERIFY(item(list) != nullptr && item(list)->property("interactive").toBool());
        QQuickItem* scroll = item(list);
        // The control scrolled into the middle of the view, as far as the
        // list goes.
        QTRY_VERIFY(item(control) != nullptr);
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        const double top = item(control)->mapToItem(content, QPointF(0, 0)).y();
        const double most = scroll->property("contentHeight").toReal() - scroll->height();
        scroll->setProperty(
            "contentY",
            std::clamp(top - (scroll->height() - item(control)->height()) / 2, 0.0, most));
        QTRY_VERIFY(rectOf(control).bottom() <= rectOf(list).bottom() &&
                    rectOf(control).top() >= rectOf(list).top());
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        const QRectF shape = rectOf(control);
        const QPoint edge(static_cast<int>(std::floor(shape.right() - 2)),
                          static_cast<int>(shape.center().y()));
        QVERIFY(rectOf(list).right() - edge.x() < 10);
        m_lanes->wire->requests.clear();

        QCOMPARE(kit::cursorAt(m_window.get(), edge), Qt::PointingHandCursor);
        if (!help.isEmpty()) {
            QCOMPARE(kit::askedToolTips(m_window.get()), QStringList{help});
        }
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, edge);
        m_lanes->time->advance(hold);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, edge);
        if (sent.startsWith(u'{')) {
            QCOMPARE(tracks(), QStringList{sent});
        } else {
            QCOMPARE(m_lanes->wire->requests.size(), 1);
            QCOMPARE(m_lanes->wire->requests.constFirst().name, sent);
        }
    }

    // A press that the scrolling lanes take away (a flick of the list begun
    // on a control) ends as nothing: no hold fires, nothing is sent, and the
    // control is at rest.
    void pressTakenByAFlickSendsNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("take's remove button") << "remove-you";
        QTest::newRow("take's toggle") << "toggle-you";
        QTest::newRow("mute") << "mute-bass";
    }
    void pressTakenByAFlickSendsNothing() {
        QFETCH(QString, control);
        m_lanes->apply(
            rig::lanesSnapshot({"drums", "kick", "snare", "hat", "bass", "pads", "you"}));
        QTRY_VERIFY(item("lanesScroll") != nullptr &&
                    item("lanesScroll")->property("interactive").toBool());
        QQuickItem* scroll = item("lanesScroll");
        QTRY_VERIFY(item(control) != nullptr);
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        const double scrolled = scroll->property("contentY").toDouble();
        // Down on the control, then 60 px up within 0.12 s.
        const QPoint at = centre(control);
        QVERIFY(rectOf(QStringLiteral("lanesScroll")).contains(at));
        sendMouse(QEvent::MouseButtonPress, at, QTest::mouseDoubleClickInterval);
        for (int step = 1; step <= 6; ++step) {
            sendMouse(QEvent::MouseMove, at - QPoint(0, 10 * step), 20);
        }
        QTRY_VERIFY(scroll->property("contentY").toDouble() > scrolled);
        m_lanes->time->advance(0.5);
        sendMouse(QEvent::MouseButtonRelease, at - QPoint(0, 60), 20);
        m_lanes->time->advance(2);
        QCOMPARE(tracks(), QStringList{});
        if (control == QLatin1String("remove-you")) {
            QQuickItem* ring = item(control);
            QCOMPARE(ring->property("progress").toDouble(), 0.0);
            QCOMPARE(ring->property("label").toString(), QString());
        }
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }

    // A take's badges after its toggle's slot (12 from the strip, 68 wide):
    // the key badge 8 after it, the stretch badge 6 after what comes before.
    void takeBadgesKeepTheirGaps_data() {
        QTest::addColumn<bool>("key");
        QTest::newRow("stretched only") << false;
        QTest::newRow("key and stretched") << true;
    }
    void takeBadgesKeepTheirGaps() {
        QFETCH(bool, key);
        QByteArray json = threeLanesAndTake();
        json.replace(R"("role":"you","name":"you",)",
                     key ? R"("role":"you","name":"you","stretched":true,"stretch":0.05,)"
                           R"("detectedKey":{"tonic":9,"minor":true,"confidence":0.9},)"
                         : R"("role":"you","name":"you","stretched":true,"stretch":0.05,)");
        m_lanes->apply(json);
        QTRY_VERIFY(item("stretched-you") != nullptr && item("stretched-you")->isVisible());
        QCOMPARE(item("keyBadge-you") != nullptr && item("keyBadge-you")->isVisible(), key);
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        auto* panel =
            qobject_cast<lanes::LanesPanel*>(item("lanes")->property("panel").value<QObject*>());
        const double slotEnd = rectOf("row-you").left() + panel->stripWidth() + 12 + 68;
        const QRectF stretched = rectOf("stretched-you");
        if (key) {
            const QRectF badge = rectOf("keyBadge-you");
            QCOMPARE(badge.left() - slotEnd, 8.0);
            QCOMPARE(stretched.left() - badge.right(), 6.0);
        } else {
            QCOMPARE(stretched.left() - slotEnd, 6.0);
        }
    }

    // An open popover keeps the pointer from what lies beneath it: a
    // control under its dim area shows no cursor and no hover, and a double
    // click there closes the popover and reaches nothing else.
    void popoverKeepsThePointer_data() {
        QTest::addColumn<bool>("exportMenu");
        QTest::addColumn<QString>("beneath");
        QTest::newRow("export menu over a fader") << true << QStringLiteral("fader-drums");
        QTest::newRow("input panel over the vocal chip") << false << QStringLiteral("vocalChip");
    }

    void popoverKeepsThePointer() {
        QFETCH(bool, exportMenu);
        QFETCH(QString, beneath);
        const auto open = [&] {
            return exportMenu ? m_window->property("exportMenuOpen").toBool()
                              : m_lanes->features.recorder->inputPanelOpen();
        };
        if (exportMenu) {
            m_window->setProperty("exportMenuOpen", true);
            QTRY_VERIFY(item("exportMenu") != nullptr && item("exportMenu")->isVisible());
        } else {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
            QTRY_VERIFY(item("inputPanel") != nullptr);
        }
        QVERIFY(open());
        // Shown in full, as a person sees it before clicking beside it.
        QQuickItem* layer = item(exportMenu ? "exportDim" : "inputDim")->parentItem();
        QTRY_COMPARE(layer->opacity(), 1.0);
        const QPoint at = centre(beneath);
        QCOMPARE(kit::cursorAt(m_window.get(), at), Qt::ArrowCursor);
        QVERIFY(!item(beneath)->property("hovered").toBool());
        QVERIFY(kit::askedToolTips(m_window.get()).isEmpty());
        m_lanes->wire->requests.clear();
        doubleClick(at, at + QPoint(3, 0));
        QVERIFY(!open());
        m_lanes->time->advance(1);
        QCOMPARE(m_lanes->wire->sent(), QStringList());
    }

    // A popover fades out whole as it closes: its content stays, drawn,
    // through every step of the layer's fade and goes once the fade has
    // ended; a click on a row of it meanwhile does nothing.
    void popoverFadesOutWhole_data() {
        QTest::addColumn<bool>("exportMenu");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("row");
        QTest::newRow("export menu")
            << true << QStringLiteral("exportMenu") << QStringLiteral("exportMix");
        QTest::newRow("input panel")
            << false << QStringLiteral("inputPanel") << QStringLiteral("input-Mic 2");
    }

    void popoverFadesOutWhole() {
        QFETCH(bool, exportMenu);
        QFETCH(QString, content);
        QFETCH(QString, row);
        m_lanes->apply(manyDevices());
        if (exportMenu) {
            m_window->setProperty("exportMenuOpen", true);
        } else {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        }
        QTRY_VERIFY(item(content) != nullptr && item(row) != nullptr);
        QQuickItem* layer = item(exportMenu ? "exportDim" : "inputDim")->parentItem();
        QTRY_COMPARE(layer->opacity(), 1.0);
        const QPoint onRow = centre(row);
        const auto drawn = [&] {
            const QQuickItem* shown = item(content);
            return shown != nullptr && shown->isVisible() && shown->opacity() > 0;
        };
        // The layer's opacity at each step of the fade, and whether the
        // content was drawn at it.
        QList<QPair<double, bool>> steps;
        const QMetaObject::Connection watch =
            connect(layer, &QQuickItem::opacityChanged, this, [&] {
                steps.append({layer->opacity(), drawn()});
            });
        m_lanes->wire->requests.clear();

        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(1080, 20));
        QVERIFY(drawn());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, onRow);
        QTRY_COMPARE(layer->opacity(), 0.0);
        disconnect(watch);
        QTRY_VERIFY(!drawn());
        m_lanes->time->advance(1);
        QCOMPARE(m_lanes->wire->sent(), QStringList());
        QVERIFY(!steps.isEmpty());
        for (const auto& [opacity, wasDrawn] : steps) {
            QVERIFY2(wasDrawn || opacity <= 0, qPrintable(QString::number(opacity)));
        }
    }

    // The monitor switch's capsule turns teal as its knob slides, over the
    // same ease (it passes through colours between), not in one frame.
    void monitorSwitchEasesItsColour() {
        m_lanes->apply(takeWithBadges());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("recHeader"));
        QTRY_VERIFY(item("monitorCapsule") != nullptr);
        QQuickItem* capsule = item("monitorCapsule");
        QSignalSpy changes(capsule, SIGNAL(colorChanged()));
        item("monitorSwitch")->setProperty("on", true);
        const QColor teal = QColor::fromRgbF(0x2F / 255.0F, 0xD6 / 255.0F, 0xB0 / 255.0F, 0.85F);
        QTRY_VERIFY(qAbs(capsule->property("color").value<QColor>().greenF() - teal.greenF()) <
                    0.01);
        QVERIFY2(changes.size() >= 3, qPrintable(QString::number(changes.size())));
    }

    // A take's START/STOP capsule casts its shadow 2 pt down: over a grey
    // ground, the line just under the capsule is darker than the line just
    // over it.
    void takeToggleCastsItsShadow() {
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = kit::loadWindow(engine, R"(
import QtQuick
import Velmorin.Lanes

Window {
    width: 160
    height: 80
    visible: true
    color: "#808080"

    TakeToggle {
        objectName: "toggle"
        x: 40
        y: 24
        rowH: 28
        row: ({ "role": "you", "active": true, "toggleWord": "STOP" })
    }
}
)",
                                                                     {}, &error);
        QVERIFY2(window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem* toggle = kit::findItem(window.get(), QStringLiteral("toggle"));
        QVERIFY(toggle != nullptr);
        QVERIFY(kit::drawFrames(window.get(), 2));
        const QRectF capsule = toggle->mapRectToScene(toggle->boundingRect());
        const QImage shot = window->grabWindow();
        const int x = static_cast<int>(capsule.center().x());
        const QColor below(shot.pixel(x, static_cast<int>(capsule.bottom() + 2)));
        const QColor above(shot.pixel(x, static_cast<int>(capsule.top() - 3)));
        QVERIFY2(above.lightness() - below.lightness() >= 10,
                 qPrintable(QStringLiteral("%1 under the capsule, %2 over it")
                                .arg(below.lightness())
                                .arg(above.lightness())));
    }

    // The channel strip's lights: M when on glows in aqua beyond its
    // circle; the heard pill casts a halo of its lane's colour; the knob's
    // glow reaches past the pill's lower edge instead of stopping at it; the
    // pill's glass has its inner highlight along the top.
    void stripLightsReachPastTheirShapes() {
        const auto picture = [this] { return m_window->grabWindow(); };
        const auto at = [](const QImage& image, QPointF p) {
            return QColor(image.pixel(static_cast<int>(std::floor(p.x())),
                                      static_cast<int>(std::floor(p.y()))));
        };

        // M, off and on: just left of its circle.
        const QRectF mute = rectOf("mute-pads");
        const double d = std::min(mute.width(), mute.height());
        const QPointF besideMute(mute.center().x() - d / 2 - 2, mute.center().y());
        const QColor muteOff = at(picture(), besideMute);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, mute.center().toPoint());
        QTRY_VERIFY(item("mute-pads")->property("on").toBool());
        QTRY_VERIFY(at(picture(), besideMute).green() - muteOff.green() >= 12);

        // The heard drums pill's halo, 2 pt above it, against the muted one.
        const QRectF drums = rectOf("fader-drums");
        const QPointF aboveDrums(drums.center().x(), drums.top() - 2);
        const QColor heard = at(picture(), aboveDrums);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre("mute-drums"));
        QTRY_VERIFY(!item("fader-drums")->property("audible").toBool());
        QTRY_VERIFY(heard.red() - at(picture(), aboveDrums).red() >= 4);

        // The bass knob dragged: its glow 2 pt below the pill, under the knob,
        // against the same line away from the knob.
        auto* fader = qobject_cast<lanes::FaderPill*>(item("fader-bass"));
        QVERIFY(fader);
        const QRectF bass = rectOf("fader-bass");
        const QPoint press(static_cast<int>(bass.left() + bass.width() * 0.7),
                           static_cast<int>(bass.center().y()));
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, press);
        QTRY_VERIFY(fader->dragging());
        const double knob = bass.left() + fader->knobX();
        const double below = bass.bottom() + 2;
        QTRY_VERIFY(at(picture(), QPointF(knob, below)).red() -
                        at(picture(), QPointF(bass.left() + 20, below)).red() >=
                    10);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, press);

        // The glass's highlight: the line 1 pt inside the top edge is lighter
        // than the body under it.
        const QImage shot = picture();
        const double mid = bass.left() + bass.width() * 0.35;
        const QColor highlight = at(shot, QPointF(mid, bass.top() + 1.2));
        const QColor body = at(shot, QPointF(mid, bass.top() + 3.2));
        QVERIFY2(
            highlight.lightness() - body.lightness() >= 8,
            qPrintable(
                QStringLiteral("%1 against %2").arg(highlight.lightness()).arg(body.lightness())));
        shoot(QStringLiteral("strip-lights"));
    }
};

VELMORIN_TEST(tst_lanesviews, TestLanesViews, Gui)
#include "tst_lanesviews.moc"
