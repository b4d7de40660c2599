/*
 * Loads the transport bar, knobs and pads into a QML window over a client that a test rig feeds
 * with snapshots, then plays the user with synthetic mouse events. Before each test row init()
 * builds the rig, installs the models, applies a first snapshot, creates the window and empties
 * the sender's list; cleanup() takes the window down before the rig. Tests find items by
 * objectName, move time by advancing the rig's clock, and compare the text of posted messages,
 * item properties or painted pixels. The lane plate tests use neither that window nor its QML
 * engine, but load a small window of their own.
 */
#include "ClientSetters.h"
#include "ImageCompare.h"
#include "LayoutCheck.h"
#include "PlayPlugins.h"
#include "ReviewRig.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "engine/model/ExportUI.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/Recording.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosInstall.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace rig;

namespace {

// No system output to follow.
class QuietWatcher final : public lanes::OutputWatcher {
public:
    std::optional<QString> defaultOutputName() const override { return std::nullopt; }
    void start() override {}
};

// The transport bar, the knobs and the pads at the surface's sizes.
constexpr auto controlsQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Play

Window {
    id: root
    required property EngineClient client
    required property ClientLink link
    required property ListeningBack review
    required property Atmos atmos
    required property Recording recorder
    property bool motion: true
    width: 900
    height: 420
    visible: true
    color: Theme.ink

    TransportView {
        objectName: "transport"
        x: 20
        y: 100
        height: 290
        client: root.client
        link: root.link
        review: root.review
        atmos: root.atmos
        recorder: root.recorder
        motion: root.motion
    }

    Column {
        x: 416
        y: 100
        width: 460
        spacing: 14

        KnobsView {
            width: parent.width
            client: root.client
            link: root.link
            motion: root.motion
        }

        PadsView {
            x: 6
            width: parent.width - 12
            client: root.client
            link: root.link
            motion: root.motion
        }
    }
}
)";

// The ATMOS lane's plate on its own, on a row `rowH` tall.
constexpr auto captionQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Play

Window {
    id: root
    property var atmos: undefined
    property string fallbackName: ""
    property real rowH: 40
    width: 300
    height: 80
    visible: true
    color: Theme.ink

    AtmosLaneCaption {
        objectName: "plate"
        x: 20
        y: 20
        atmos: root.atmos
        fallbackName: root.fallbackName
        rowH: root.rowH
    }
}
)";

// A hand's double click at `first` and `second` (a few px apart), the hand
// drifting to `release` before it lets go the second time.
void driftingDoubleClick(QQuickWindow* window, QPoint first, QPoint second, QPoint release) {
    // The first press is spaced a whole double-click interval from whatever was sent before, so it
    // counts as a first click. The second press comes 50 + 20 after the first one, well inside the
    // interval, so the two pair up as a double click.
    kit::sendMouse(window, QEvent::MouseButtonPress, first, QTest::mouseDoubleClickInterval);
    kit::sendMouse(window, QEvent::MouseButtonRelease, first, 50);
    kit::sendMouse(window, QEvent::MouseButtonPress, second, 20);
    kit::sendMouse(window, QEvent::MouseMove, release, 25);
    kit::sendMouse(window, QEvent::MouseButtonRelease, release, 25);
    // What follows is a new gesture, not a third click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace

// The controls beside the lanes, loaded offscreen over a client fed by
// snapshots: what a click, a drag or a hold posts, and what the player sees.
class TestControlViews : public QObject {
    Q_OBJECT

    std::unique_ptr<ReviewRig> m_rig;
    // Both models are handed out by the install calls in init() and are not deleted here.
    // cleanup() leaves the pointers as they are, so they are good between init() and cleanup() and
    // nowhere else.
    play::Atmos* m_atmos = nullptr;
    lanes::Recorder* m_recorder = nullptr;
    // Lives for the whole run, which is why its import path is added once in initTestCase(). It
    // stands before m_window so that, with members destroyed in reverse order, a window still
    // alive at the end goes before its engine.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Delegates hang in the item tree, not the object tree.
    static QQuickItem* find(QQuickItem* parent, const QString& name) {
        // The search goes through childItems rather than findChild(): items made by a Repeater
        // would be missed in the object tree.
        return kit::findItem(parent, name);
    }
    // Returns null for an unknown name after a warning. Most callers use the result without a
    // check, so a renamed objectName shows as this warning followed by a crash, not as a failed
    // comparison.
    QQuickItem* item(const QString& name) const {
        QQuickItem* found = find(m_window->contentItem(), name);
        if (!found) {
            qWarning() << "no item" << name;
        }
        return found;
    }
    // The centre of a named item in window coordinates.
    QPoint centre(const QString& name) const {
        // An unknown name gives a null point, which QTest takes as the middle of the window: a
        // click would still land somewhere, so look for the warning from item() first.
        QQuickItem* found = item(name);
        if (!found) {
            return {};
        }
        return found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint();
    }
    // The event goes to the window at the item's present place, not to the item itself, so
    // whatever lies on top there takes it, as with a real pointer. Tests that expect a card to
    // cover a control rely on this.
    void click(const QString& name, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, modifiers, centre(name));
    }
    void send(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = {}) {
        // Any type other than press and release ends up as a move. A move names no button of its
        // own; QTest remembers the one held since the press, which makes the move a drag.
        const QTest::MouseAction action = type == QEvent::MouseButtonPress     ? QTest::MousePress
                                          : type == QEvent::MouseButtonRelease ? QTest::MouseRelease
                                                                               : QTest::MouseMove;
        QTest::mouseEvent(action, m_window.get(),
                          action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton, modifiers,
                          at);
    }
    // Saves a picture of the window when the run asks for pictures.
    void shoot(const QString& name) { QVERIFY(kit::screenshot(m_window.get(), name, 0)); }
    // The messages of one name, in the order they were posted since the last clearSent(). Each is
    // the name, a space and its JSON, as in `loop {"bars":2}`.
    QStringList sent(const QString& name) const { return m_rig->sender->sentNamed(name); }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }

    // Composing at bar 8, stopped, with the default plan (intro, verse at 8,
    // chorus at 24, outro at 32).
    void composeAt(qint64 bar, bool listening = false) {
        // Bars count from 0 in snapshots and in posted messages, and from 1 in what the player
        // reads: composeAt(8) shows as bar 9, and a jump to the chorus posts 24 but is named bar
        // 25. Called again inside a test, it updates the client under the live window, and callers
        // that look at everything sent clear the list afterwards.
        Snap s;
        s.bar = bar;
        s.running = false;
        s.transport = QStringLiteral("stopped");
        s.review = reviewBlock(listening, bar, 30);
        m_rig->apply(s);
        kit::ClientSetters(*m_rig->client).setEngineHasTransport(true);
    }

private slots:
    // Runs once before all tests, while init() runs again for every data row.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void init() {
        // A new rig per row keeps pending values, throttles and clock time of one row out of the
        // next. The models are installed before the snapshot, and the snapshot is applied before
        // the QML is made, so the controls' bindings first evaluate against a stopped song at bar
        // 8.
        m_rig = std::make_unique<ReviewRig>();
        m_recorder =
            lanes::installLanes(*m_rig->client, *m_rig->link, std::make_unique<QuietWatcher>())
                .recorder;
        // Needs the rig's ListeningBack as well as its client and link: while the player listens
        // back, a texture change has to be confirmed before it is posted.
        m_atmos = play::installAtmos(*m_rig->client, *m_rig->link, *m_rig->review);
        composeAt(8);
        QQmlComponent component(&m_engine);
        // Nothing is loaded from this URL. It serves as the base for relative names and as the
        // file name in QML error messages.
        component.setData(controlsQml, QUrl(QStringLiteral("qrc:/controls-test/Controls.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The QML declares these five as required, so they have to be there at creation; set
        // afterwards, creation itself would already have failed. They travel as QObject* and QML
        // checks them against the declared types.
        QObject* made = component.createWithInitialProperties({
            {QStringLiteral("client"), QVariant::fromValue<QObject*>(m_rig->client.get())},
            {QStringLiteral("link"), QVariant::fromValue<QObject*>(m_rig->link.get())},
            {QStringLiteral("review"), QVariant::fromValue<QObject*>(m_rig->review)},
            {QStringLiteral("atmos"), QVariant::fromValue<QObject*>(m_atmos)},
            {QStringLiteral("recorder"), QVariant::fromValue<QObject*>(m_recorder)},
        });
        QVERIFY2(made != nullptr, qPrintable(component.errorString()));
        // The caller owns what createWithInitialProperties() returns, so the unique_ptr takes it.
        // The cast gives null if the root were no window, which the next check catches.
        m_window.reset(qobject_cast<QQuickWindow*>(made));
        QVERIFY(m_window);
        // Frames and hover need a shown window; without the wait the first events of a test could
        // arrive before it is.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Drops whatever the installs, the snapshot and the loading posted, so a test sees its own
        // messages alone.
        m_rig->sender->clearSent();
    }

    void cleanup() {
        // The window goes first: its items and bindings hold plain pointers to the rig's client,
        // link and models, and would outlive them the other way round.
        m_window.reset();
        m_rig.reset();
    }

    void transportKeysPostTheirActions_data() {
        // `key` is the objectName of the key without its "Face" suffix, and `posted` is the whole
        // message text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("posted");

        // Bar 8 is the verse's own first bar, so going back from there means the section before
        // it: the intro at 0, not 8 again.
        QTest::newRow("back listens from the section start")
            << "backKey" << false << R"(review {"bar":0})";
        QTest::newRow("undo") << "undoKey" << false << "undo null";
        QTest::newRow("play starts") << "playKey" << false << "start null";
        // From bar 8 the next start is the chorus at 24; the verse's own start does not count as
        // ahead.
        QTest::newRow("jump seeks the next section") << "jumpKey" << false << R"(seek {"bar":24})";
        QTest::newRow("forward while listening") << "forwardKey" << true << R"(review {"bar":24})";
    }

    void transportKeysPostTheirActions() {
        QFETCH(QString, key);
        QFETCH(bool, listening);
        QFETCH(QString, posted);
        // The listening row starts at bar 12, inside the verse, so the next section is again the
        // chorus at 24. The list is cleared because the switch to listening is not what the row
        // tests.
        if (listening) {
            composeAt(12, true);
            m_rig->sender->clearSent();
        }
        // The outer item carries the help and the opacity, the inner "...Face" the symbol and the
        // light; the click is aimed at the face.
        click(key + QStringLiteral("Face"));
        // Looks for the message among all that were sent, so a key may post something besides it.
        // The full list is printed on failure.
        QVERIFY2(m_rig->sender->sent().contains(posted),
                 qPrintable(m_rig->sender->sent().join(u'|')));
    }

    void keyFacesFollowTheClient() {
        QQuickItem* jump = item(QStringLiteral("jumpKey"));
        QCOMPARE(jump->property("face").toMap().value("help").toString(),
                 QStringLiteral("Jump to chorus (bar 25), lands on the next bar"));
        QCOMPARE(jump->opacity(), 1.0);
        QQuickItem* play = item(QStringLiteral("playKeyFace"));
        QCOMPARE(play->property("symbol").toString(), QStringLiteral("play.fill"));
        QVERIFY(!play->property("lit").toBool());

        // Set straight on the client, without a snapshot: the face has to follow the change signal
        // alone. A paused song keeps the play symbol, and the colour is what tells it from a
        // stopped one.
        kit::ClientSetters(*m_rig->client).setTransport(QStringLiteral("paused"));
        QCOMPARE(play->property("symbol").toString(), QStringLiteral("play.fill"));
        QCOMPARE(play->property("litColor").value<QColor>(), QColor(0x8B, 0x6C, 0xFF));

        // The last start, the outro, is at 32, so at 40 nothing is ahead and the key dims to 0.55.
        // Dimming is opacity only: the click below still reaches the key, and it is the missing
        // target that keeps it from posting.
        composeAt(40); // past every section start
        QCOMPARE(jump->property("face").toMap().value("help").toString(),
                 QStringLiteral("No section ahead"));
        QCOMPARE(jump->opacity(), 0.55);
        m_rig->sender->clearSent();
        click(QStringLiteral("jumpKeyFace")); // dimmed, still takes the click: nothing to do
        QVERIFY(sent(QStringLiteral("seek")).isEmpty());

        // Listening turns two keys round at once: undo dims, forward lights up.
        composeAt(12, true);
        QCOMPARE(item(QStringLiteral("undoKey"))->opacity(), 0.55);
        QVERIFY(item(QStringLiteral("forwardKeyFace"))->property("lit").toBool());
    }

    // While the player reads the forward key's help, it follows the playhead
    // between snapshots: the section it names is the one a click goes to.
    void forwardHelpNamesWhereAClickGoes() {
        // Beat 31 of the song counted from 0 (7 × 4 + 3), one beat before the verse at 32. Snap's
        // other fields keep their defaults, so unlike composeAt() this does not stop the song, and
        // the playhead moves on with the clock.
        Snap s;
        s.bar = 7;
        s.beat = 3; // a beat before the verse
        s.review = reviewBlock(false, 7, 30);
        m_rig->apply(s);
        // Looks the value up anew at each call, so the retrying comparison below sees changes.
        const auto help = [this] {
            return item(QStringLiteral("forwardKey"))->property("face").toMap().value("help");
        };
        QCOMPARE(help().toString(), QStringLiteral("Listen from the next section: VERSE at bar 9"));
        // Hovering the face is what makes the model watch the playhead; without it the help would
        // wait for the next snapshot.
        QTest::mouseMove(m_window.get(), centre(QStringLiteral("forwardKeyFace")));
        // 31 + 1.6 = 32.6 beats, past the verse's start at 32. The next section is now the chorus
        // at 24, shown as bar 25, and the click has to post the same 24.
        m_rig->time->advance(0.8); // 1.6 beats on: past the verse's start, no snapshot yet
        QTRY_COMPARE(help().toString(),
                     QStringLiteral("Listen from the next section: CHORUS at bar 25"));
        m_rig->sender->clearSent();
        click(QStringLiteral("forwardKeyFace"));
        QCOMPARE(sent(QStringLiteral("review")), QStringList{R"(review {"bar":24})"});
        // Only while the help is read: the pointer gone, the model rests.
        QObject* faces = nullptr;
        // The model has no name to look for, so it is found by its class name, which needs no
        // header of it here. The loop keeps the last match.
        for (QObject* o : m_window->findChildren<QObject*>()) {
            faces = o->inherits("play::TransportModel") ? o : faces;
        }
        QVERIFY(faces != nullptr);
        QVERIFY(faces->property("watching").toBool());
        // A corner clear of the controls: the transport starts at x 20, y 100. The leave is
        // handled through the event loop, hence the retry.
        QTest::mouseMove(m_window.get(), QPoint(2, 2));
        QTRY_VERIFY(!faces->property("watching").toBool());
    }

    void loopShowsThePendingLengthAtOnce() {
        QCOMPARE(text(QStringLiteral("loopValue")), QStringLiteral("OFF"));
        // No snapshot comes between the two clicks, so the engine's own loop state stays off
        // throughout. The second click therefore has to step on from the pending 2 to 4; counted
        // from the engine's state it would post 2 again.
        click(QStringLiteral("loopKey"));
        QCOMPARE(sent(QStringLiteral("loop")), QStringList{R"(loop {"bars":2})"});
        QCOMPARE(text(QStringLiteral("loopValue")), QStringLiteral("2 BAR"));
        QCOMPARE(item(QStringLiteral("loopKey"))->property("badge").toString(),
                 QStringLiteral("2"));
        click(QStringLiteral("loopKey")); // before the engine answers
        QCOMPARE(text(QStringLiteral("loopValue")), QStringLiteral("4 BAR"));
        QCOMPARE(sent(QStringLiteral("loop")).last(), QStringLiteral(R"(loop {"bars":4})"));
    }

    void knobDragPostsThrottledValues() {
        // The dial is only part of the knob item, so the press aims at its dialCentre, given in
        // the knob's coordinates, and not at the item's middle.
        QQuickItem* knob = item(QStringLiteral("knobEnergy"));
        QVERIFY(knob);
        const QPoint dial = knob->mapToScene(knob->property("dialCentre").toPointF()).toPoint();
        // A press without travel rounds the value to its step and posts only a change. Energy
        // stands at 0.5, which is on a step, so nothing goes out yet.
        send(QEvent::MouseButtonPress, dial);
        QVERIFY(knob->property("active").toBool());
        QVERIFY(sent(QStringLiteral("knob")).isEmpty()); // 0.5 stays 0.5
        // 22 px up is worth 0.1, so the full range takes 220 px. The first change is posted at
        // once.
        send(QEvent::MouseMove, dial + QPoint(0, -22));
        QCOMPARE(sent(QStringLiteral("knob")),
                 QStringList{R"(knob {"name":"energy","value":0.6})"});
        // These two moves reach 0.7 and 0.8 within the throttle's 0.05 s. The client shows 0.8
        // immediately, but 0.7 is never posted: when the time is up, just the newest value goes
        // out, which makes two messages for three changes.
        send(QEvent::MouseMove, dial + QPoint(0, -44));
        send(QEvent::MouseMove, dial + QPoint(0, -66));
        QCOMPARE(m_rig->client->knobs().energy, 0.8);     // shown at once
        QCOMPARE(sent(QStringLiteral("knob")).size(), 1); // the rest waits its 0.05 s
        m_rig->time->advance(0.05);
        QCOMPARE(sent(QStringLiteral("knob")).last(),
                 QStringLiteral(R"(knob {"name":"energy","value":0.8})"));
        QCOMPARE(sent(QStringLiteral("knob")).size(), 2);
        // Alt makes the same travel finer, from the value at the press.
        send(QEvent::MouseMove, dial + QPoint(0, -90), Qt::AltModifier);
        // 0.6 lies below the 0.8 shown a moment ago, which proves that the value is worked out
        // from the one at the press and not added to the latest.
        QCOMPARE(m_rig->client->knobs().energy, 0.6);
        send(QEvent::MouseButtonRelease, dial + QPoint(0, -90));
        QVERIFY(!knob->property("active").toBool());
    }

    void knobPressSnapsAndDoubleClickResets() {
        // setKnobs() takes the whole set, so the present values are copied and one is changed; the
        // other knobs stay as they were.
        engine::Knobs knobs = m_rig->client->knobs();
        knobs.length = 63;
        kit::ClientSetters(*m_rig->client).setKnobs(knobs);
        QQuickItem* knob = item(QStringLiteral("knobLength"));
        QCOMPARE(knob->property("valueText").toString(), QStringLiteral("63 bars"));
        const QPoint dial = knob->mapToScene(knob->property("dialCentre").toPointF()).toPoint();
        // A press with no travel is enough to move 63 to the step at 64, and the change is posted.
        send(QEvent::MouseButtonPress, dial);
        send(QEvent::MouseButtonRelease, dial);
        QCOMPARE(sent(QStringLiteral("knob")), QStringList{R"(knob {"name":"length","value":64})"});
        // Lets the throttle of the first post run out, so the double click is not held back by it.
        // The second advance does the same for whatever the double click left waiting.
        m_rig->time->advance(1);
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, dial);
        m_rig->time->advance(1);
        QCOMPARE(sent(QStringLiteral("knob")).last(),
                 QStringLiteral(R"(knob {"name":"length","value":64})"));
        QCOMPARE(m_rig->client->knobs().length, 64.0);
        QCOMPARE(knob->property("valueText").toString(), QStringLiteral("64 bars"));
    }

    // A double click resets the knob and does nothing else: its second press
    // starts no drag, so the hand moving a few px before it lets go leaves
    // the default alone.
    void aKnobDoubleClickOnlyResets() {
        // Starts away from the default 0.5, so a reset is visible. 0.8 is already on a step, which
        // keeps the first press of the double click from posting anything.
        engine::Knobs knobs = m_rig->client->knobs();
        knobs.energy = 0.8;
        kit::ClientSetters(*m_rig->client).setKnobs(knobs);
        QQuickItem* knob = item(QStringLiteral("knobEnergy"));
        const QPoint dial = knob->mapToScene(knob->property("dialCentre").toPointF()).toPoint();
        // The hand comes down 3 px aside and lets go 4 px lower. Taken as a drag, that would be a
        // change of about 4/220 on the reset value, or a second message; the exact list below
        // rules out both.
        driftingDoubleClick(m_window.get(), dial, dial + QPoint(3, 2), dial + QPoint(3, 6));
        m_rig->time->advance(1); // anything the knob still holds goes out
        QCOMPARE(sent(QStringLiteral("knob")),
                 QStringList{R"(knob {"name":"energy","value":0.5})"});
        QCOMPARE(m_rig->client->knobs().energy, 0.5);
        QVERIFY(!knob->property("active").toBool());
    }

    void padClickAndKeySendTheSameId() {
        // The engine's list has one pad, so position 0 carries id 2. This keeps the two numbers
        // apart: items are named and hits counted by position, while messages carry the id.
        kit::ClientSetters(*m_rig->client)
            .setPads({{2, QStringLiteral("CLAP"), QStringLiteral("909 clap")}});
        QQuickItem* first = item(QStringLiteral("pad0"));
        QCOMPARE(first->property("label").toString(), QStringLiteral("CLAP"));
        click(QStringLiteral("pad0"));
        QCOMPARE(sent(QStringLiteral("pad")), QStringList{R"(pad {"id":2})"});
        QCOMPARE(m_rig->client->feedback()->padHits(), (QList<int>{1, 0, 0, 0}));
        // The rig's clock has not moved since the click, so the flash is still at its full height.
        QVERIFY(first->property("flash").toDouble() > 0.99);
        // Position 2 stays dark although the posted id is 2: the flash goes by position.
        QCOMPARE(item(QStringLiteral("pad2"))->property("flash").toDouble(), 0.0);
        // The pad's key (Z) hits the same position.
        m_rig->link->hitPad(0);
        QCOMPARE(sent(QStringLiteral("pad")), (QStringList{R"(pad {"id":2})", R"(pad {"id":2})"}));
        QCOMPARE(m_rig->client->feedback()->padHits(), (QList<int>{2, 0, 0, 0}));
        // Past the engine's list the defaults play.
        click(QStringLiteral("pad3"));
        // Position 3 lies beyond the one-entry list and falls back to the default pad there, whose
        // id is 3.
        QCOMPARE(sent(QStringLiteral("pad")).last(), QStringLiteral(R"(pad {"id":3})"));
    }

    void padWithAnUnknownIdSendsNothing() {
        // An id the client does not accept stops the hit before both the message and the flash, so
        // the player does not see a hit that was not sent.
        kit::ClientSetters(*m_rig->client).setPads({{7, QStringLiteral("ODD"), {}}});
        click(QStringLiteral("pad0"));
        QVERIFY(sent(QStringLiteral("pad")).isEmpty());
        QCOMPARE(item(QStringLiteral("pad0"))->property("flash").toDouble(), 0.0);
    }

    // A press always shows, though the surface rests (song stopped, motion
    // off): REC's dot and a round key dip and spring back, a pad flashes,
    // in the frames the window draws.
    void pressFeedbackShowsWhileTheSurfaceRests_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("feedback"); // the control's property, 0 at rest
        QTest::newRow("REC") << "recButton" << QByteArray("pressDepth");
        QTest::newRow("play key") << "playKeyFace" << QByteArray("pressDepth");
        QTest::newRow("pad") << "pad0" << QByteArray("flash");
    }
    void pressFeedbackShowsWhileTheSurfaceRests() {
        QFETCH(QString, control);
        QFETCH(QByteArray, feedback);
        // Needed for the REC row: with an engine that cannot record, its click would not have to
        // post anything.
        kit::ClientSetters(*m_rig->client).setEngineHasRecording(true);
        // Together with the stopped song from init(), this brings the surface to rest, so a
        // timeline still running below can come from the press alone.
        m_window->setProperty("motion", false);
        QQuickItem* target = item(control);
        QVERIFY(target != nullptr);
        // Two frames let anything left over from loading settle before the check that nothing
        // ticks.
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        QVERIFY(!target->property("ticking").toBool());
        click(control);
        QVERIFY(!m_rig->sender->sent().isEmpty());
        // Its timeline runs though the surface rests.
        QVERIFY(target->property("ticking").toBool());
        double deepest = 0;
        // Clock and frames move in step, because the feedback is advanced by drawn frames. The
        // highest value is kept since a key's dip rises and falls again: one look at a fixed
        // moment could miss it, or see a flash already fading.
        for (int frame = 0; frame < 90; ++frame) { // 1.5 s at 60 frames a second
            m_rig->time->advance(1.0 / 60);
            QVERIFY(kit::drawFrames(m_window.get(), 1));
            deepest = std::max(deepest, target->property(feedback.constData()).toDouble());
        }
        QVERIFY2(deepest > 0.5, qPrintable(QString::number(deepest)));
        // And it comes to rest.
        QTRY_VERIFY(!target->property("ticking").toBool());
        QCOMPARE(target->property(feedback.constData()).toDouble(), 0.0);
    }

    // Pins the hold between 0.29 s and 0.31 s and shows that it fires while the button is still
    // down, not on release. Two more seconds of holding add no second stop, and the release after
    // a fired hold is not taken for a short click.
    void clearFiresOnceAfterItsHold() {
        QQuickItem* clear = item(QStringLiteral("clearButton"));
        // buttonRect is in the item's own coordinates; the press aims at its middle, not at that
        // of the whole item.
        const QPoint at =
            clear->mapToScene(clear->property("buttonRect").toRectF().center()).toPoint();
        send(QEvent::MouseButtonPress, at);
        m_rig->time->advance(0.29);
        QVERIFY(sent(QStringLiteral("stop")).isEmpty());
        m_rig->time->advance(0.02);
        QCOMPARE(sent(QStringLiteral("stop")), QStringList{"stop null"});
        m_rig->time->advance(2);
        send(QEvent::MouseButtonRelease, at);
        QCOMPARE(sent(QStringLiteral("stop")).size(), 1);
        QCOMPARE(clear->property("labelText").toString(), QStringLiteral("CLEAR"));

        // A short click: HOLD, nothing cleared.
        send(QEvent::MouseButtonPress, at);
        // 0.1 s is short of the hold, so the release shows the hint. It is gone 1.3 s later, and
        // the count of stops stays at the one from the long hold.
        m_rig->time->advance(0.1);
        send(QEvent::MouseButtonRelease, at);
        QCOMPARE(clear->property("labelText").toString(), QStringLiteral("HOLD"));
        m_rig->time->advance(1.3);
        QCOMPARE(clear->property("labelText").toString(), QStringLiteral("CLEAR"));
        QCOMPARE(sent(QStringLiteral("stop")).size(), 1);
    }

    // A press taken away (the window losing focus mid-press) clears nothing
    // and leaves the button at rest, without the HOLD a short click shows.
    void clearPressTakenAwayClearsNothing() {
        QQuickItem* clear = item(QStringLiteral("clearButton"));
        const QPoint at =
            clear->mapToScene(clear->property("buttonRect").toRectF().center()).toPoint();
        send(QEvent::MouseButtonPress, at);
        m_rig->time->advance(0.1);
        // sendEvent() delivers before it returns, so the press is already gone when the clock
        // moves. 0.1 + 0.5 s is well past the hold time: a hold still counting would have fired by
        // then.
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(m_window.get(), &away);
        m_rig->time->advance(0.5);
        QVERIFY(sent(QStringLiteral("stop")).isEmpty());
        QCOMPARE(clear->property("labelText").toString(), QStringLiteral("CLEAR"));
        // The button really comes up after the press was taken away. It must not count as the end
        // of a short click, which would bring up HOLD.
        send(QEvent::MouseButtonRelease, at);
        m_rig->time->advance(0.5);
        QVERIFY(sent(QStringLiteral("stop")).isEmpty());
        QCOMPARE(clear->property("labelText").toString(), QStringLiteral("CLEAR"));
    }

    void atmosPillClickHoldAndAltClick() {
        // With no texture in the snapshot, a click asks for one with "on". The same click at the
        // end of the test, with a texture in the snapshot, asks for "next".
        click(QStringLiteral("atmosPill"));
        QCOMPARE(sent(QStringLiteral("atmos")), QStringList{R"(atmos {"op":"on"})"});
        m_rig->sender->flush();

        Snap s;
        s.bar = 8;
        s.review = reviewBlock(false, 8, 30);
        s.atmos = QJsonObject{{"name", "Glass Choir Drift"},
                              {"pack", "Night Textures Vol 2"},
                              {"fit", 0.82},
                              {"kind", "pitched"},
                              {"state", "on"}};
        m_rig->apply(s);
        QCOMPARE(text(QStringLiteral("atmosCaption")), QStringLiteral("Glass Choir Drift"));
        m_rig->sender->clearSent();

        // Held for half a second: off, once; the release adds nothing.
        QQuickItem* pill = item(QStringLiteral("atmosPill"));
        const QPoint at = centre(QStringLiteral("atmosPill"));
        send(QEvent::MouseButtonPress, at);
        QVERIFY(pill->property("pressed").toBool());
        // 0.49 s is still short of the hold and 0.51 s past it. The message goes out with the
        // button down, so the release has to be swallowed, or it would count as a click and post
        // "next".
        m_rig->time->advance(0.49);
        QVERIFY(sent(QStringLiteral("atmos")).isEmpty());
        m_rig->time->advance(0.02);
        QCOMPARE(sent(QStringLiteral("atmos")), QStringList{R"(atmos {"op":"off"})"});
        send(QEvent::MouseButtonRelease, at);
        QCOMPARE(sent(QStringLiteral("atmos")).size(), 1);
        m_rig->sender->flush();

        // Alt-click: off at once; a plain click: next.
        m_rig->sender->clearSent();
        // Alt skips the hold: the same "off" without any time passing.
        click(QStringLiteral("atmosPill"), Qt::AltModifier);
        QCOMPARE(sent(QStringLiteral("atmos")), QStringList{R"(atmos {"op":"off"})"});
        m_rig->sender->flush();
        click(QStringLiteral("atmosPill"));
        QCOMPARE(sent(QStringLiteral("atmos")).last(), QStringLiteral(R"(atmos {"op":"next"})"));
    }

    void atmosCardWhileListening() {
        // While listening back, a texture change would start a branch from the bar being heard, so
        // the pill opens a card and holds the change until the player answers.
        composeAt(12, true);
        QQuickItem* card = item(QStringLiteral("atmosCard"));
        QVERIFY(!card->isVisible());
        m_rig->sender->clearSent();
        click(QStringLiteral("atmosPill"));
        QVERIFY(sent(QStringLiteral("atmos")).isEmpty()); // waits for the branch
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(text(QStringLiteral("cardDetail")),
                 QStringLiteral("ATMOS on · nothing after this is lost"));
        QCOMPARE(text(QStringLiteral("cardHint")), QStringLiteral("or A again · esc"));
        // A picture that cannot be saved fails the test, but the QVERIFY inside shoot() leaves
        // just shoot(), so the checks below still run.
        shoot(QStringLiteral("atmos-card"));
        click(QStringLiteral("cardCancel"));
        // The model drops the question at once while the card is still fading, which is why the
        // visibility alone is retried.
        QVERIFY(!m_atmos->atmosConfirm());
        QTRY_VERIFY(!card->isVisible());
    }

    // An engine without steps_after: the count is the map's steps after the
    // listening bar, also when the map's path comes after the review block.
    void atmosCardCountsStepsThatArriveLater() {
        // The song stands at bar 12 but is heard from bar 4, and no steps are known yet, so the
        // card opens with nothing to lose.
        Snap s;
        s.bar = 12;
        s.running = false;
        s.transport = QStringLiteral("stopped");
        s.review = reviewBlock(true, 4, 30);
        m_rig->apply(s);
        click(QStringLiteral("atmosPill"));
        QTRY_VERIFY(item(QStringLiteral("atmosCard"))->isVisible());
        QCOMPARE(text(QStringLiteral("cardDetail")),
                 QStringLiteral("ATMOS on · nothing after this is lost"));

        // Of the steps at 2, 8 and 12, two lie after the listening bar 4. Counted from the song's
        // bar 12 there would be none. The card is already open, so its text has to change in
        // place.
        s.stepBars = {2, 8, 12};
        m_rig->apply(s);
        QTRY_COMPARE(text(QStringLiteral("cardDetail")),
                     QStringLiteral("ATMOS on · discards 2 steps after this"));
    }

    // A pending "ATMOS off" answered by Cancel, Escape or Branch: the card
    // fades out with the words it had, never those of another change.
    void fadingAtmosCardKeepsItsWords_data() {
        // The objectName of the button to click. The empty one stands for Escape, which the test
        // answers by calling the model itself.
        QTest::addColumn<QString>("answer");
        QTest::newRow("Cancel") << "cardCancel";
        QTest::newRow("Escape") << "";
        QTest::newRow("Branch") << "cardBranch";
    }
    void fadingAtmosCardKeepsItsWords() {
        QFETCH(QString, answer);
        Snap s;
        s.bar = 12;
        s.running = false;
        s.transport = QStringLiteral("stopped");
        s.review = reviewBlock(true, 4, 30);
        s.stepBars = {2, 8, 12};
        s.atmos = QJsonObject{{"name", "Glass Choir Drift"}, {"state", "on"}};
        m_rig->apply(s);
        QQuickItem* card = item(QStringLiteral("atmosCard"));
        click(QStringLiteral("atmosPill"), Qt::AltModifier);
        // Waits for the full opacity, so the words kept below are those of a card that has
        // finished opening.
        QTRY_COMPARE(card->opacity(), 1.0);
        const QString detail = text(QStringLiteral("cardDetail"));
        const QString hint = text(QStringLiteral("cardHint"));
        QCOMPARE(detail, QStringLiteral("ATMOS off · discards 2 steps after this"));
        // The hint for "off" has to differ from the one for "on". Were they alike, a card falling
        // back to the other change's words during the fade would pass unseen.
        QVERIFY(hint != QStringLiteral("or A again \u00b7 esc"));

        if (answer.isEmpty()) {
            m_atmos->cancelAtmosBranch();
        } else {
            click(answer);
        }
        QVERIFY(!m_atmos->atmosConfirm());
        // The answer is in but the card is still up, so the fade really is ahead and the texts
        // below are gathered during it.
        QVERIFY(card->isVisible());
        // The helper lists the texts seen while the card fades, so one entry means that neither
        // line changed on the way out.
        QCOMPARE(kit::textsWhileFading(
                     card, {item(QStringLiteral("cardDetail")), item(QStringLiteral("cardHint"))}),
                 QStringList{detail + QStringLiteral(" | ") + hint});
    }

    // A double click on a button of the card ends with the card: the second
    // press lands on the card while it fades out, not on what lies under it.
    void aDoubleClickEndsOnTheAtmosCard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        // Order matters: the branch has to come before the change that is meant for it.
        QTest::newRow("branch") << "cardBranch"
                                << QStringList{R"(review "branch")", R"(atmos {"op":"on"})"};
        QTest::newRow("cancel") << "cardCancel" << QStringList{};
    }
    void aDoubleClickEndsOnTheAtmosCard() {
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        composeAt(12, true);
        QQuickItem* card = item(QStringLiteral("atmosCard"));
        click(QStringLiteral("atmosPill"));
        // Full opacity first, so the first press meets a card that is completely open.
        QTRY_COMPARE(card->opacity(), 1.0);
        m_rig->sender->clearSent();

        const QPoint at = centre(button) - QPoint(20, 0);
        // The first click answers the card and starts its fade; the second press comes at about
        // the same place moments later.
        kit::handDoubleClick(m_window.get(), at);
        QVERIFY(!m_atmos->atmosConfirm());
        m_rig->run(0.5);
        QTRY_VERIFY(!card->isVisible());
        // The whole list is compared, not one kind of message, so a press that fell through to any
        // control beneath would show up as an extra entry, even in the cancel row with its empty
        // list.
        QCOMPARE(m_rig->sender->sent(), expected);
    }

    // The lane's plate alone in a window, shown, with what the lane row
    // hands it once it is made: its fallback name and the row's height.
    static std::unique_ptr<QQuickWindow> captionWindow(QQmlEngine& engine, double rowH,
                                                       QString* error) {
        // Returns null and fills `error` on failure. The caller owns the window and has to keep
        // `engine` alive longer, which the tests do by declaring the engine first.
        std::unique_ptr<QQuickWindow> window = kit::loadWindow(engine, captionQml, {}, error);
        if (window && !QTest::qWaitForWindowExposed(window.get())) {
            *error = QStringLiteral("the window was not shown");
            window.reset();
        }
        if (window) {
            // Set after the window is made, so the plate has to lay itself out again rather than
            // get these values at creation.
            window->setProperty("fallbackName", QStringLiteral("Atmos lane"));
            window->setProperty("rowH", rowH);
        }
        return window;
    }

    // The lane's plate takes its widest line, up to 210 pt: the name is shown
    // whole whenever it fits, and cut only at that width.
    void laneCaptionTakesItsWidestLine_data() {
        QTest::addColumn<QVariant>("atmos");
        QTest::addColumn<double>("rowH");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut"); // the name cut at the plate's full width

        // Leaves out "fit", so these rows also cover a record without it.
        const auto record = [](const QString& name, const QString& kind, const QString& pack) {
            return QVariant(QVariantMap{{QStringLiteral("name"), name},
                                        {QStringLiteral("kind"), kind},
                                        {QStringLiteral("pack"), pack},
                                        {QStringLiteral("state"), QStringLiteral("on")}});
        };
        const QString longName =
            QStringLiteral("Glass Choir Drift over the Long Harbour at Low Tide, Slowly Turning");
        // An empty QVariant reaches QML as undefined, the lane without a texture. This row and the
        // next one both show the fallback name, once for a missing record and once for an empty
        // name.
        QTest::newRow("no record") << QVariant() << 40.0 << "Atmos lane" << false;
        QTest::newRow("empty name, noise")
            << record({}, QStringLiteral("noise"), {}) << 40.0 << "Atmos lane" << false;
        QTest::newRow("with its pack")
            << record(QStringLiteral("Low Tide"), QStringLiteral("pitched"),
                      QStringLiteral("Night Textures Vol 2"))
            << 40.0 << "Low Tide" << false;
        QTest::newRow("long name")
            << record(longName, QStringLiteral("noise"), {}) << 40.0 << longName << true;
        QTest::newRow("short row")
            << record({}, QStringLiteral("noise"), {}) << 24.0 << "Atmos lane" << false;
        QTest::newRow("short row, long name")
            << record(longName, QStringLiteral("noise"), {}) << 24.0 << longName << true;
    }

    void laneCaptionTakesItsWidestLine() {
        QFETCH(QVariant, atmos);
        QFETCH(double, rowH);
        QFETCH(QString, name);
        QFETCH(bool, cut);
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = captionWindow(engine, rowH, &error);
        QVERIFY2(window, qPrintable(error));
        window->setProperty("atmos", atmos);
        // Text sizes and the plate's width settle in the layout before a frame, so they are
        // measured after two of them.
        QVERIFY(kit::drawFrames(window.get(), 2));
        QQuickItem* plate = kit::findItem(window.get(), QStringLiteral("plate"));
        // The row's tag becomes the file name: "short row, long name" is saved as
        // lane-caption-short-row-long-name.
        QVERIFY(kit::screenshot(
            window.get(),
            QStringLiteral("lane-caption-") +
                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','),
            0));
        // Every text on the plate: shown whole (or the name cut at full width),
        // and inside the plate with 9 pt on each side.
        QList<QQuickItem*> texts;
        double widest = 0;
        for (QQuickItem* text : plate->findChildren<QQuickItem*>()) {
            // QQuickText is a private class of Qt Quick, so it is told by its class name and read
            // through properties.
            if (!text->inherits("QQuickText") || !text->isVisible()) {
                continue;
            }
            texts << text;
            // Measured in the plate's coordinates; the 0.01 takes up rounding in the mapping.
            const QRectF box = text->mapRectToItem(plate, text->boundingRect());
            const QString shown = text->property("text").toString();
            QVERIFY2(box.left() >= 9 - 0.01 && box.right() <= plate->width() - 9 + 0.01,
                     qPrintable(shown));
            // The text's own width in its font.
            const double natural =
                QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(shown);
            // How far the texts reach from the left inset. A text further along a line counts with
            // its offset: starting at 69 with 40 of its own width, it reaches 69 - 9 + 40 = 100.
            // Taking the smaller of own and box width keeps spare room in a box from passing as
            // text, and a cut text from counting at its full length.
            widest = std::max(widest, box.left() - 9 + std::min(natural, box.width()));
            // The name is the one text that may be cut, and only in the rows that say so. Kind and
            // pack have to be whole in every row.
            const bool cutHere = cut && shown == name;
            QCOMPARE(text->property("truncated").toBool(), cutHere);
            if (!cutHere) {
                QVERIFY2(box.width() + 0.5 >= natural, qPrintable(shown));
            }
        }
        // `text` keeps the full string when the display is cut, so this finds the long name too.
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [&name](const QQuickItem* text) {
            return text->property("text").toString() == name;
        }));
        // A cut is allowed at exactly 210 and nowhere below.
        if (cut) {
            QCOMPARE(plate->width(), 210.0);
        } else {
            QVERIFY(plate->width() < 210);
            // Outside the cut rows the plate is its widest line plus 9 on each side, with less
            // than 1 to spare: for a reach of 100 it has to be narrower than 119.
            QVERIFY2(plate->width() - 18 - widest < 1, qPrintable(QString::number(widest)));
        }
    }

    // Whatever kind of texture the engine names, at any length, the plate
    // keeps every text on one line inside it and apart: the longer of the
    // two texts of a line is cut at its tail to the room the shorter leaves
    // (each to half when both are long), and the plate stays within the
    // room its lane leaves it.
    void laneCaptionCutsALongKindInsideThePlate_data() {
        QTest::addColumn<double>("rowH");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("room");
        const QString longName =
            QStringLiteral("Glass Choir Drift over the Long Harbour at Low Tide, Slowly Turning");
        QTest::newRow("tall") << 40.0 << "Low Tide" << 210.0;
        QTest::newRow("tall, long name") << 40.0 << longName << 210.0;
        QTest::newRow("short") << 24.0 << "Low Tide" << 210.0;
        QTest::newRow("short, long name") << 24.0 << longName << 210.0;
        QTest::newRow("short, a narrow lane") << 24.0 << "Low Tide" << 150.0;
        QTest::newRow("tall, a narrow lane") << 40.0 << longName << 120.0;
    }
    void laneCaptionCutsALongKindInsideThePlate() {
        QFETCH(double, rowH);
        QFETCH(QString, name);
        QFETCH(double, room);
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = captionWindow(engine, rowH, &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem* plate = kit::findItem(window.get(), QStringLiteral("plate"));
        // Rows with 210 leave the plate's `room` alone and so test its default. setProperty()
        // returns false for a property that is not declared, so a renamed one fails here instead
        // of being ignored.
        if (room < 210) {
            QVERIFY(plate->setProperty("room", room));
        }
        const auto record = [&name](const QString& kind) {
            return QVariant(QVariantMap{{QStringLiteral("name"), name},
                                        {QStringLiteral("kind"), kind},
                                        {QStringLiteral("pack"), QStringLiteral("Night Textures")},
                                        {QStringLiteral("fit"), 0.82},
                                        {QStringLiteral("state"), QStringLiteral("on")}});
        };
        // A short kind comes first and is laid out, so the long one has to go through a change of
        // a finished layout, not a first layout.
        window->setProperty("atmos", record(QStringLiteral("pitched")));
        QVERIFY(kit::drawFrames(window.get(), 2));
        // A new kind, after the plate is laid out.
        window->setProperty(
            "atmos", record(QStringLiteral("pitched and slowly breathing noise over a choir of "
                                           "bowed glass and distant surf")));
        QVERIFY(kit::drawFrames(window.get(), 2));
        QVERIFY(kit::screenshot(
            window.get(),
            QStringLiteral("lane-caption-long-kind-") +
                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','),
            0));
        QVERIFY(plate->width() <= std::min(room, 210.0));
        // Inside the plate, 9 pt in from each side, and apart.
        const QRectF inside = plate->mapRectToScene(plate->boundingRect()).adjusted(9, 0, -9, 0);
        // Starts with the texts that lie over each other and is joined by those that stick out, so
        // one failure names them all.
        QStringList faults = kit::overlappingTexts(plate);
        bool nameShown = false;
        for (QQuickItem* text : plate->findChildren<QQuickItem*>()) {
            // The part that can be seen; an empty one means a hidden text, which may lie anywhere.
            const QRectF shown = kit::shownRect(text);
            if (!text->inherits("QQuickText") || shown.isEmpty()) {
                continue;
            }
            if (shown.left() < inside.left() - 0.5 || shown.right() > inside.right() + 0.5) {
                faults << text->property("text").toString();
            }
            // Guards against a plate that stays tidy by dropping the name: at least one visible
            // text has to carry it, cut or not.
            nameShown = nameShown || text->property("text").toString() == name;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(nameShown);
    }

    void recordFieldShowsTheStatusLine() {
        QVERIFY(item(QStringLiteral("statusLine"))->isVisible());
        QVERIFY(item(QStringLiteral("barBeat"))->isVisible());
        // The snapshot's bar 8, counted from 1.
        QCOMPARE(item(QStringLiteral("barBeat"))->property("barText").toString(),
                 QStringLiteral("9"));
        QCOMPARE(item(QStringLiteral("recCaption"))->property("text").toString(),
                 QStringLiteral("REC → YOU 1"));
        QVERIFY(!item(QStringLiteral("countIn"))->isVisible());
    }

    void recordColumnFollowsTheRecorder_data() {
        // `posted` is empty where a click on REC has to send nothing: in "finishing" the take is
        // already ending. In the other states it arms, cancels or stops.
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("passes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");  // the field's first visible line
        QTest::addColumn<QString>("posted"); // what a click on REC sends

        QTest::newRow("idle") << "idle" << qint64(0) << "REC → YOU 1"
                              << "statusLine"
                              << R"(rec "arm")";
        QTest::newRow("armed") << "armed" << qint64(0) << "ESC CANCELS"
                               << "armedHeader"
                               << R"(rec "cancel")";
        QTest::newRow("counting") << "counting" << qint64(0) << "ESC CANCELS"
                                  << "countIn"
                                  << R"(rec "cancel")";
        QTest::newRow("recording") << "recording" << qint64(0) << "R TO STOP"
                                   << "elapsedBars"
                                   << R"(rec "stop")";
        QTest::newRow("finishing") << "finishing" << qint64(0) << "ON THE BAR"
                                   << "elapsedBars"
                                   << "";
    }

    void recordColumnFollowsTheRecorder() {
        QFETCH(QString, state);
        QFETCH(qint64, passes);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QString, posted);
        kit::ClientSetters(*m_rig->client).setEngineHasRecording(true); // the engine records
        // The state is put straight into the recorder, with no engine behind it, so each one can
        // be looked at without playing through those before it.
        lanes::RecUI rec;
        rec.state = state;
        rec.passes = passes;
        m_recorder->setRec(rec);
        QCOMPARE(text(QStringLiteral("recCaption")), caption);
        shoot(QStringLiteral("rec-") + state);
        QCOMPARE(item(QStringLiteral("recButton"))->property("recState").toString(), state);
        QVERIFY(item(shown)->isVisible());
        // The bar and beat readout shares the field with the status line and the armed header, and
        // gives its place to the count-in and to the take's length.
        QCOMPARE(item(QStringLiteral("barBeat"))->isVisible(),
                 shown == QLatin1String("statusLine") || shown == QLatin1String("armedHeader"));
        m_rig->sender->clearSent();
        click(QStringLiteral("recButton"));
        QCOMPARE(sent(QStringLiteral("rec")),
                 posted.isEmpty() ? QStringList() : QStringList{posted});
    }

    // Every header of the record field keeps to one line inside the field,
    // shrinking to 8/10.5 of its size before it is cut.
    void headersShrinkInsideTheField_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("header");
        QTest::newRow("count-in") << QStringLiteral("counting") << QStringLiteral("fieldHeader");
        QTest::newRow("recording") << QStringLiteral("recording") << QStringLiteral("takeHeader");
        QTest::newRow("finishing") << QStringLiteral("finishing") << QStringLiteral("takeHeader");
        QTest::newRow("armed") << QStringLiteral("armed") << QStringLiteral("armedHeader");
    }

    void headersShrinkInsideTheField() {
        QFETCH(QString, state);
        QFETCH(QString, header);
        kit::ClientSetters(*m_rig->client).setEngineHasRecording(true);
        lanes::RecUI rec;
        rec.state = state;
        // Twenty letters in one word, so the headers cannot wrap and have to shrink.
        rec.target = QStringLiteral("doubledbackingvocals");
        m_recorder->setRec(rec);
        QQuickItem* shown = item(header);
        QTRY_VERIFY(shown->isVisible());
        const QQuickItem* field = item(QStringLiteral("recordField"));
        QVERIFY(field);
        // Both right edges are compared in window coordinates, since header and field need not
        // have the same parent.
        const double fieldRight = field->mapToScene(QPointF(field->width(), 0)).x();
        // Some items are wider than what they show, by a margin for their glow. That margin may
        // pass the field's edge and is taken off; an item without the property has none.
        const double bleed =
            shown->property("bleed").isValid() ? shown->property("bleed").toDouble() : 0.0;
        QVERIFY2(shown->mapToScene(QPointF(shown->width() - bleed, 0)).x() <= fieldRight + 0.5,
                 qPrintable(QString::number(shown->width())));
        // Text items tell how wide their text came out, which has to fit their width. Painted
        // headers lack the property and are held to the edge check above.
        if (shown->property("contentWidth").isValid()) {
            QVERIFY(shown->property("contentWidth").toDouble() <= shown->width() + 0.5);
        }
        shoot(QStringLiteral("header-") + state);
    }

    void undoPassAfterAnOverdub() {
        kit::ClientSetters(*m_rig->client).setEngineHasRecording(true);
        // The state keeps its default, so no take is running: two passes and the overdub flag
        // alone bring up the waiting overdub and its undo. The target "you2" is shown as "YOU 2"
        // in both captions.
        lanes::RecUI rec;
        rec.passes = 2;
        rec.overdub = true;
        rec.target = QStringLiteral("you2");
        m_recorder->setRec(rec);
        QCOMPARE(text(QStringLiteral("fieldHeader")), QStringLiteral("OVERDUB · YOU 2"));
        QCOMPARE(text(QStringLiteral("recCaption")), QStringLiteral("OVERDUB → YOU 2"));
        QVERIFY(item(QStringLiteral("undoPass"))->isVisible());
        shoot(QStringLiteral("overdub-waiting"));
        m_rig->sender->clearSent();
        click(QStringLiteral("undoPass"));
        QCOMPARE(sent(QStringLiteral("rec")), QStringList{R"(rec "undo_pass")"});
    }

    // The EXPORT capsule's row (symbol, "EXPORT", chevron) sits in the
    // middle of the capsule, also where the capsule's least width makes it
    // wider than the row: the ink's middle, read off its picture, is the
    // capsule's middle.
    void exportRowIsCentred_data() {
        QTest::addColumn<engine::ExportUI::State>("state");
        QTest::addColumn<bool>("open");
        QTest::newRow("idle") << engine::ExportUI::State::Idle << false;
        QTest::newRow("menu open") << engine::ExportUI::State::Idle << true;
        QTest::newRow("done") << engine::ExportUI::State::Done << false;
        QTest::newRow("failed") << engine::ExportUI::State::Failed << false;
    }
    void exportRowIsCentred() {
        QFETCH(engine::ExportUI::State, state);
        QFETCH(bool, open);
        engine::ExportUI exportState;
        exportState.state = state;
        kit::ClientSetters(*m_rig->client).setExport(exportState);
        // A painted item can be asked to paint into an image directly, so the test reads the exact
        // pixels without going through the scene graph.
        auto* face = qobject_cast<QQuickPaintedItem*>(item(QStringLiteral("exportFace")));
        QVERIFY(face != nullptr);
        face->setProperty("menuOpen", open);
        const double width = face->property("faceWidth").toDouble();
        QVERIFY(width >= 150);
        const QSize size = face->size().toSize();
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        // A dark ground under the picture, so the light symbols and letters stand out by their
        // grey value.
        picture.fill(QColor(0x07, 0x0A, 0x12));
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&picture);
            face->paint(&painter);
        }
        // The light pixels in the capsule's middle band, clear of its ends.
        const double middle = face->width() / 2;
        // The capsule is faceWidth wide and centred in the item, which may be wider. The scan
        // takes 13 rows about its middle and stays 6 px off each end, so the rounded rim is not
        // taken for ink.
        const int cy = size.height() / 2;
        // Start values the wrong way round: if no pixel is light enough, right stays below left
        // and the check after the loop fails, rather than an empty capsule passing as centred.
        int left = size.width();
        int right = -1;
        for (int x = static_cast<int>(middle - width / 2 + 6);
             x < static_cast<int>(middle + width / 2 - 6); ++x) {
            for (int y = cy - 6; y <= cy + 6; ++y) {
                if (qGray(picture.pixel(x, y)) > 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right > left);
        // `right` is the index of the last light column, so its far edge is one more: ink in
        // columns 40 to 109 covers 40 to 110 and has its middle at 75.
        const double inkMiddle = (left + right + 1) / 2.0;
        QVERIFY2(std::abs(inkMiddle - middle) <= 1.5,
                 qPrintable(QStringLiteral("ink %1..%2, capsule's middle %3")
                                .arg(left)
                                .arg(right + 1)
                                .arg(middle)));
    }

    // The bar and beat readout keeps its beat lamp, lit and glowing, inside
    // its picture at every bar a song reaches: two digits, three at the
    // smaller size, four up to the 4096th bar.
    void theBeatLampStaysInTheReadoutAtEveryBar_data() {
        // The rows stand on both sides of the changes in digit count, 99 to 100 and 999 to 1000,
        // where the layout switches size.
        QTest::addColumn<qint64>("bar");
        QTest::newRow("bar 9") << qint64(9);
        QTest::newRow("bar 99") << qint64(99);
        QTest::newRow("bar 100") << qint64(100);
        QTest::newRow("bar 999") << qint64(999);
        QTest::newRow("bar 1000") << qint64(1000);
        QTest::newRow("bar 4096") << qint64(4096);
    }
    void theBeatLampStaysInTheReadoutAtEveryBar() {
        QFETCH(qint64, bar);
        auto* readout = qobject_cast<QQuickPaintedItem*>(item(QStringLiteral("barBeat")));
        QVERIFY(readout != nullptr);
        // endBar is shown as it is, without the step from 0-based to 1-based that a snapshot's bar
        // goes through.
        readout->setProperty("endBar", bar);
        QCOMPARE(readout->property("barText").toString(), QString::number(bar));
        readout->setProperty("running", false);
        // The two pictures differ in `running` alone, so comparing them pixel by pixel singles out
        // the lamp, wherever the digits have pushed it.
        const QImage still = kit::paintedPicture(readout);
        readout->setProperty("running", true);
        const QImage lit = kit::paintedPicture(readout);
        // The lamp is what running changes: there, in cyan, and its glow
        // fades out before the picture's edge.
        int lamp = 0;
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                const QColor c = QColor::fromRgba(lit.pixel(x, y));
                // Takes nearly solid pixels with far more blue than red. The soft glow changes as
                // well but is too transparent to count, so it cannot stand in for a missing lamp.
                if (lit.pixel(x, y) != still.pixel(x, y) && c.alpha() > 200 &&
                    c.blue() > c.red() + 100) {
                    ++lamp;
                }
            }
        }
        // 16 pixels are a patch of 4 by 4, too many for stray differences at the edge of a letter.
        QVERIFY2(lamp >= 16, qPrintable(QString::number(lamp)));
        QVERIFY(kit::edgeAlpha(lit) <= 3);
    }

    // While a take records, its readout keeps the bars, the loop's length
    // and "BAR" inside its face, however long the take and the loop.
    void theTakeReadoutKeepsItsWordsInItsFace_data() {
        QTest::addColumn<double>("seconds"); // recorded so far, at 120 BPM
        // The loop's length in bars; the second row has four digits on both sides of the slash,
        // the widest text tested.
        QTest::addColumn<qint64>("loop");
        QTest::newRow("a bar of a 2-bar loop") << 1.0 << qint64(2);
        QTest::newRow("1001 bars of a 4096-bar loop") << 2000.0 << qint64(4096);
    }
    void theTakeReadoutKeepsItsWordsInItsFace() {
        QFETCH(double, seconds);
        QFETCH(qint64, loop);
        auto* readout = qobject_cast<QQuickPaintedItem*>(item(QStringLiteral("elapsedBars")));
        QVERIFY(readout != nullptr);
        // Without a recorder the readout works from the values set below, so a take of 2000 s
        // needs no recording.
        readout->setProperty("recorder",
                             QVariant::fromValue(static_cast<lanes::Recording*>(nullptr)));
        readout->setProperty("bpm", 120.0);
        readout->setProperty("startedAt", m_rig->client->now() - seconds);
        readout->setProperty("loopBars", loop);
        // At 120 BPM a bar of four beats lasts 2 s, and the bar under way counts: 1 s gives
        // floor(0.5) + 1 = 1, so "1/2", and 2000 s give "1001/4096".
        QCOMPARE(readout->property("shownText").toString(),
                 QString::number(std::floor(seconds / 2) + 1) + u'/' + QString::number(loop));
        const QImage picture = kit::paintedPicture(readout);
        // The item is wider than its face by `bleed`, so the ink is held to the face, not to the
        // picture.
        const int faceRight =
            static_cast<int>(readout->width() - readout->property("bleed").toDouble());
        int inkRight = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                // Alpha 40 and less is left out as glow, which may run past the face. Columns are
                // scanned left to right, so the last hit is the rightmost.
                if (qAlpha(picture.pixel(x, y)) > 40) {
                    inkRight = x;
                }
            }
        }
        QVERIFY2(inkRight > 0 && inkRight <= faceRight,
                 qPrintable(QStringLiteral("ink to %1, face to %2").arg(inkRight).arg(faceRight)));
    }

    // Every painted control, lit as brightly as it gets (the count-in at its
    // beat flash, the pads flashing, the keys lit, the knobs full, REC
    // recording, the EXPORT menu open), keeps its glows and shadows inside its
    // own picture: they have faded to nothing before its edge, with no hard
    // line where the picture ends.
    void glowsFadeInsideTheirPictures() {
        kit::ClientSetters(*m_rig->client).setEngineHasRecording(true);
        lanes::RecUI rec;
        // Brings the count-in up, with its numbers and its flash, so that it has something to
        // paint.
        rec.state = QStringLiteral("counting");
        m_recorder->setRec(rec);
        // Without a clock the count-in stands at its beat line, its flash at
        // the height.
        item(QStringLiteral("countIn"))
            ->setProperty("client", QVariant::fromValue<QObject*>(nullptr));
        // Walks the item tree level by level from the window's content, since items from a
        // Repeater would be missed by findChildren(). Hidden controls are taken too; they can be
        // painted without being on screen.
        QList<QQuickItem*> painted;
        QList<QQuickItem*> open{m_window->contentItem()};
        while (!open.isEmpty()) {
            QQuickItem* next = open.takeFirst();
            open.append(next->childItems());
            if (next->inherits("play::ControlItem")) {
                painted.append(next);
            }
        }
        // If the class were renamed, nothing would match and the loop below would pass without
        // checking a single control.
        QVERIFY(painted.size() > 10);
        // One table for all kinds of control: each takes the properties it has and skips the rest.
        // paint() is called directly afterwards, so no frame has to be drawn for the values to
        // count.
        const QList<std::pair<const char*, QVariant>> brightest{
            {"flash", 1.0}, {"lit", true},    {"menuOpen", true}, {"recState", "recording"},
            {"value", 1.0}, {"active", true}, {"ring", 1.0}};
        QStringList cut;
        for (QQuickItem* control : std::as_const(painted)) {
            for (const auto& [property, value] : brightest) {
                if (control->property(property).isValid()) {
                    control->setProperty(property, value);
                }
            }
            const QSize size = control->size().toSize();
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            {
                QPainter painter(&picture);
                // The cast is unchecked; it holds because the list has nothing but ControlItems,
                // which have to stay painted items for this to work.
                static_cast<QQuickPaintedItem*>(control)->paint(&painter);
            }
            // The strongest alpha along the four outermost lines of pixels. Up to 3 of 255 passes
            // as faded out; more would show as a straight line where the picture ends.
            int edge = 0;
            for (int x = 0; x < size.width(); ++x) {
                edge = std::max({edge, qAlpha(picture.pixel(x, 0)),
                                 qAlpha(picture.pixel(x, size.height() - 1))});
            }
            for (int y = 0; y < size.height(); ++y) {
                edge = std::max({edge, qAlpha(picture.pixel(0, y)),
                                 qAlpha(picture.pixel(size.width() - 1, y))});
            }
            // Gathers the controls that are cut off instead of stopping at the first, so one run
            // names them all with their class and alpha.
            if (edge > 3) {
                cut << QStringLiteral("%1 (%2): alpha %3 at its edge")
                           .arg(control->objectName(),
                                QString::fromLatin1(control->metaObject()->className()))
                           .arg(edge);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included after it,
// where the full definition is known.
VELMORIN_TEST(tst_controlviews, TestControlViews, Gui)
#include "tst_controlviews.moc"
