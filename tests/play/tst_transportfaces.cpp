/*
 * Feeds hand-built states to the functions behind the transport keys, the loop readout and the
 * EXPORT button, and compares what they return with expected symbols, colours, texts and actions.
 * The transport key and section cases start from one baseline, composing(), and change the fields
 * under test, so an edit to that baseline shifts expected bars and texts in several places. A slot
 * ending in _data fills a table that the slot of the same name reads row by row. Columns are
 * looked up by name, so name and type must agree on both sides.
 */
#include "TestClass.h"
#include "play/model/ExportFace.h"
#include "play/model/TransportFaces.h"

#include <QTest>

using kit::fetched;

using namespace play;

// Lets a table column hold the action as a meta type. The macro has to stand at global scope,
// hence the qualified name, and ahead of the first addColumn<PlayKeyAction>.
Q_DECLARE_METATYPE(play::PlayKeyAction)

namespace {

// Baseline for the transport cases: three sections whose start bars 0, 8 and 16 count from zero.
// With bar at 8, the first bar of Verse, the section ahead is Chorus at 16, which the help text
// shows as bar 17.
TransportState composing(const QString& transport = QStringLiteral("stopped")) {
    TransportState s;
    s.transport = transport;
    s.engineHasTransport = true;
    s.reviewAvailable = true;
    s.bar = 8;
    s.plan = {{QStringLiteral("Intro"), 0, 8},
              {QStringLiteral("Verse"), 8, 8},
              {QStringLiteral("Chorus"), 16, 8}};
    // Set by hand and not derived from bar and plan. The nextSection rows move bar but leave this
    // at 16, and still expect the jump key to name Verse from bar 0.
    s.nextSectionStart = 16;
    // The expected key faces carry these two texts unchanged, so any distinct strings would do
    // here.
    s.backHelp = QStringLiteral("back help");
    s.forwardHelp = QStringLiteral("forward help");
    return s;
}

} // namespace

// What the transport keys show and do, the next section, the loop readout
// and the EXPORT button's face.
class TestTransportFaces : public QObject {
    Q_OBJECT

private slots:
    // The rows pin which condition wins when several hold: listening back is looked at before a
    // complete song, and a complete song before the plain transport text.
    void playKey_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("atFrontier");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("help");
        QTest::addColumn<PlayKeyAction>("action");

        const auto pp = PlayKeyAction::PlayPause;
        // A complete song lights the key in aqua although the transport is stopped, and the key
        // still acts as play/pause because there is something to listen to.
        QTest::newRow("complete, listening back available")
            << "stopped" << true << true << false << false << "play.fill" << true << keyColors::aqua
            << "Song complete: listen from the top (space). CLEAR starts a new song" << pp;
        // Without listening back the key can only start over, so it sends Stop even while the
        // transport still says "playing".
        QTest::newRow("complete, no listening back")
            << "playing" << true << false << false << false << "arrow.counterclockwise" << true
            << keyColors::aqua
            << "Song complete: start again (the next key press begins a new song)"
            << PlayKeyAction::Stop;
        // Paused would normally give violet and PlayPause. At the frontier the key turns cyan and
        // leaves the review instead.
        QTest::newRow("listening at the frontier")
            << "paused" << false << true << true << true << "play.fill" << true << keyColors::cyan
            << "At the end of what you’ve made: ▶ or ↩ composes on from here"
            << PlayKeyAction::ExitReview;
        // Here complete is true but has no effect: away from the frontier, a listener sees the
        // ordinary paused face.
        QTest::newRow("complete while listening away from the frontier")
            << "paused" << true << true << true << false << "play.fill" << true << keyColors::violet
            << "Paused: click or space to resume from this bar" << pp;
        QTest::newRow("playing") << "playing" << false << true << false << false << "pause.fill"
                                 << true << keyColors::cyan
                                 << "Playing: click or space to pause (keeps the bar)" << pp;
        QTest::newRow("paused") << "paused" << false << false << false << false << "play.fill"
                                << true << keyColors::violet
                                << "Paused: click or space to resume from this bar" << pp;
        QTest::newRow("stopped") << "stopped" << false << true << false << false << "play.fill"
                                 << false << keyColors::cyan << "Start (space)" << pp;
        // The capital P is deliberate: the transport text is matched with case, and a text that
        // matches nothing falls back to the stopped face.
        QTest::newRow("unknown transport is stopped")
            << "Playing" << false << true << false << false << "play.fill" << false
            << keyColors::cyan << "Start (space)" << pp;
    }

    void playKey() {
        QFETCH(QString, transport);
        QFETCH(bool, complete);
        QFETCH(bool, available);
        QFETCH(bool, listening);
        QFETCH(bool, atFrontier);
        TransportState s = composing(transport);
        s.songComplete = complete;
        s.reviewAvailable = available;
        s.reviewActive = listening;
        s.atFrontier = atFrontier;
        const PlayKeyFace key = playKeyFace(s);
        QCOMPARE(key.face.symbol, fetched<QString>("symbol"));
        QCOMPARE(key.face.lit, fetched<bool>("lit"));
        QCOMPARE(key.face.litColor, fetched<quint32>("color"));
        QCOMPARE(key.face.help, fetched<QString>("help"));
        QCOMPARE(key.action, fetched<PlayKeyAction>("action"));
        QVERIFY(key.face.big);
        QVERIFY(!key.face.dimmed);
    }

    // The helps and dimmed lists follow the key order used in smallKeys: back, undo, jump,
    // forward.
    void smallKeys_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QStringList>("helps");
        QTest::addColumn<QList<bool>>("dimmed");
        QTest::addColumn<bool>("forwardLit");

        QTest::newRow("composing")
            << false << true
            << QStringList{"back help", "Undo (Backspace): step back",
                           "Jump to Chorus (bar 17), lands on the next bar", "forward help"}
            << QList<bool>{false, false, false, false} << false;
        // Bar and plan are the same as in the composing row, so Chorus is still ahead. Listening
        // alone switches off undo and jump, while back stays usable and forward lights up.
        QTest::newRow("listening back") << true << true
                                        << QStringList{"back help", "Undo is off while you listen",
                                                       "No section ahead", "forward help"}
                                        << QList<bool>{false, true, true, false} << true;
        // Only the back key depends on listening back being available; forward stays bright
        // because the baseline has a next section start.
        QTest::newRow("no listening back")
            << false << false
            << QStringList{"back help", "Undo (Backspace): step back",
                           "Jump to Chorus (bar 17), lands on the next bar", "forward help"}
            << QList<bool>{true, false, false, false} << false;
    }

    void smallKeys() {
        QFETCH(bool, listening);
        QFETCH(bool, available);
        QFETCH(QStringList, helps);
        QFETCH(QList<bool>, dimmed);
        TransportState s = composing(QStringLiteral("playing"));
        s.reviewActive = listening;
        s.reviewAvailable = available;
        const QList<TransportKeyFace> keys{backKeyFace(s), undoKeyFace(s), jumpKeyFace(s),
                                           forwardKeyFace(s)};
        const QStringList symbols{"backward.fill", "arrowtriangle.backward.fill",
                                  "arrowtriangle.forward.fill", "forward.fill"};
        // Each row must supply four helps and four dimmed values, since both lists are indexed up
        // to the number of keys.
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(keys[i].symbol, symbols[i]);
            QCOMPARE(keys[i].help, helps[i]);
            QCOMPARE(keys[i].dimmed, dimmed[i]);
            QVERIFY(!keys[i].big);
        }
        QCOMPARE(keys[3].lit, fetched<bool>("forwardLit"));
        QVERIFY(!keys[0].lit && !keys[1].lit && !keys[2].lit);
    }

    void forwardDimsWithoutNextSection() {
        TransportState s = composing();
        // The plan still holds Chorus after bar 8, so the dimming checked next comes from this
        // field and not from the plan.
        s.nextSectionStart.reset();
        QVERIFY(forwardKeyFace(s).dimmed);
        s.reviewActive = true; // the last section returns to the end
        QVERIFY(!forwardKeyFace(s).dimmed);
    }

    void nextSection_data() {
        QTest::addColumn<bool>("round1b");
        // Cells must have exactly the column's type, which is why the rows wrap their bars in
        // qint64(); a plain int would trip QTest's type check.
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<QString>("help");
        QTest::addColumn<qint64>("seek"); // -1: none

        QTest::newRow("Chorus after bar 8")
            << true << qint64(8) << "Jump to Chorus (bar 17), lands on the next bar" << qint64(16);
        // The start must lie strictly after the current bar: 16 is not after 16, and nothing
        // follows Chorus.
        QTest::newRow("a section starting on the bar does not count")
            << true << qint64(16) << "No section ahead" << qint64(-1);
        // Verse at 8 and Chorus at 16 both lie after bar 0; the first one in the list is taken.
        QTest::newRow("first in stored order")
            << true << qint64(0) << "Jump to Verse (bar 9), lands on the next bar" << qint64(8);
        // Verse lies ahead of bar 0, yet without engine transport no section is offered at all.
        QTest::newRow("older engine") << false << qint64(0) << "No section ahead" << qint64(-1);
    }

    void nextSection() {
        QFETCH(bool, round1b);
        QFETCH(qint64, bar);
        QFETCH(qint64, seek);
        TransportState s = composing();
        s.engineHasTransport = round1b;
        s.bar = bar;
        // The play:: prefix is required: inside this class the plain name finds the test slot,
        // which hides the free function.
        const auto next = play::nextSection(s);
        QCOMPARE(jumpKeyFace(s).help, fetched<QString>("help"));
        QCOMPARE(jumpKeyFace(s).dimmed, seek < 0);
        QCOMPARE(next ? next->start : -1, seek);
    }

    // Both sections lie after bar 2 and Verse at 8 is nearer, but Outro at 24 is listed first and
    // wins. Sorting the plan or searching for the nearest start would break this.
    void nextSectionKeepsPlanOrder() {
        TransportState s = composing();
        s.bar = 2;
        s.plan = {{QStringLiteral("Outro"), 24, 8}, {QStringLiteral("Verse"), 8, 8}};
        QCOMPARE(play::nextSection(s)->name, QStringLiteral("Outro"));
    }

    void loopTexts() {
        QCOMPARE(loopValueText(std::nullopt), QStringLiteral("OFF"));
        QCOMPARE(loopValueText(2), QStringLiteral("2 BAR"));
        QCOMPARE(loopValueText(8), QStringLiteral("8 BAR"));
        // Only the beginning of the help is pinned, so the text after it can change freely.
        QVERIFY(loopHelp().startsWith(QStringLiteral("Loop (L): off → 2 → 4 → 8 bars → off.")));
    }

    void exportFace_data() {
        using State = engine::ExportUI::State;
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("open");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<quint32>("ring");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("tooltip");
        const QString about = QStringLiteral(
            "Export: the mix, or the mix + one WAV per lane (stems). The loop is not rendered.");
        QTest::newRow("idle") << State::Idle << false << std::optional<QString>() << 0x4FE3FFU
                              << 0.16 << true << about;
        // An open menu raises the ring's opacity from 0.16 to 0.6 and leaves colour, click and
        // tooltip as they were.
        QTest::newRow("idle, menu open")
            << State::Idle << true << std::optional<QString>() << 0x4FE3FFU << 0.6 << true << about;
        QTest::newRow("done looks idle") << State::Done << false << std::optional<QString>()
                                         << 0x4FE3FFU << 0.16 << true << about;
        // Rendering has the strong ring with the menu closed, and it is the one state here that
        // refuses a click.
        QTest::newRow("rendering") << State::Rendering << false << std::optional<QString>()
                                   << 0x4FE3FFU << 0.6 << false << about;
        // The menu is open in this row and closed in the next, with the same ring in both: a
        // failure overrides the menu's effect on opacity.
        QTest::newRow("failed") << State::Failed << true
                                << std::optional<QString>(QStringLiteral("disk full")) << 0xFF5FB2U
                                << 0.7 << true << "Export failed: disk full: click to try again";
        QTest::newRow("failed without a text")
            << State::Failed << false << std::optional<QString>() << 0xFF5FB2U << 0.7 << true
            << "Export failed: unknown: click to try again";
    }

    void exportFace() {
        using State = engine::ExportUI::State;
        QFETCH(State, state);
        QFETCH(bool, open);
        engine::ExportUI ui;
        ui.state = state;
        ui.error = fetched<std::optional<QString>>("error");
        // Ring and click depend on the state alone, plus the menu for the ring; the tooltip takes
        // the whole ui because it quotes the error.
        const ExportRing ring = exportRing(state, open);
        QCOMPARE(ring.color, fetched<quint32>("ring"));
        QCOMPARE(ring.opacity, fetched<double>("opacity"));
        QCOMPARE(exportTakesClick(state), fetched<bool>("click"));
        QCOMPARE(exportTooltip(ui), fetched<QString>("tooltip"));
    }

    void renderingClock() {
        engine::ExportUI ui;
        ui.state = engine::ExportUI::State::Rendering;
        // No start time is set yet, so the clock shows zero whatever the current time is.
        QCOMPARE(renderingText(ui, 500), QStringLiteral("RENDERING  0:00"));
        ui.startedAt = 100;
        // 165.4 - 100 gives 65.4 seconds, shown as one minute and five seconds.
        QCOMPARE(renderingText(ui, 165.4), QStringLiteral("RENDERING  1:05"));
        // The current time lies ten seconds before the start; dashes replace a negative duration.
        QCOMPARE(renderingText(ui, 90), QStringLiteral("RENDERING  -:--"));
    }
};

VELMORIN_TEST(tst_transportfaces, TestTransportFaces, Core)
#include "tst_transportfaces.moc"
