// The live map's words and rules: captions and pills for every hover, the
// scrub, loop and flash captions, the loop span of a Shift-drag, the scrub
// release rounding, cursors, and where the info pill, card and hint go.

#include "MapFixtures.h"
#include "TestClass.h"
#include "songmap/model/MapCaptions.h"
#include "songmap/model/MapGestureRules.h"

#include <QTest>

using songmap::CaptionContext;

// QTest data tables keep their cells as metatypes, so the types handed to addColumn and QFETCH
// further down are declared here. The macro has to stand at global scope, outside any namespace,
// which is why the songmap types are named in full.
Q_DECLARE_METATYPE(songmap::CaptionContext)
Q_DECLARE_METATYPE(songmap::LoopDraftPhase)
Q_DECLARE_METATYPE(songmap::FlashResult)
Q_DECLARE_METATYPE(songmap::MapCursor)

namespace {

// Frontier bar 8.
CaptionContext ctx(bool reviewing, bool option, bool canReview, bool canSeek = true) {
    // The values reach the members by position and the last four are all bool, so a changed member
    // order would still compile and quietly swap their meaning. Bars count from zero and the
    // frontier bar itself counts as made: the tables treat bar 8 as made, 12 and 16 as beyond.
    // Only the "no map jumps" pill row passes canSeek as false.
    return {8, reviewing, option, canReview, canSeek};
}

// Placement looks only at labels marked visible, so the flag is set here; a label without it would
// block nothing and the crowding tests would lose their obstacles.
songmap::MapLabel visibleLabel(const QRectF& rect) {
    songmap::MapLabel label;
    label.rect = rect;
    label.visible = true;
    return label;
}

} // namespace

// Checks the map's wording and placement functions by calling them directly with fixed input and
// comparing the text or geometry they return. Qt Test feeds a slot from the slot of the same name
// ending in _data, so the two must agree on column names and types. No state is shared between
// slots, so they can run alone or in any order. Bars go in counted from zero and come out in the
// captions counted from one.
class TestMapCaptions : public QObject {
    Q_OBJECT

private slots:
    // The rows fix an order of precedence. Beyond the frontier, reviewing beats the option key,
    // and the key beats the plain text. On made bars the key comes first, then listening back, and
    // rewinding is what remains.
    void headerCaptions_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<CaptionContext>("context");
        QTest::addColumn<QString>("caption");
        // Reviewing and the option key are both set here, and reviewing wins: no length can be set
        // while listening back. Bar 16 reads as BAR 17.
        QTest::newRow("beyond, reviewing")
            << qint64(16) << ctx(true, true, true) << "NOT MADE YET: CHORUS · BAR 17  ▸";
        QTest::newRow("beyond, ⌥")
            << qint64(16) << ctx(false, true, true) << "SET LENGTH NEAR CHORUS · BAR 17  ▸";
        QTest::newRow("beyond") << qint64(16) << ctx(false, false, true)
                                << "NOT MADE YET: CHORUS · BAR 17  ▸";
        // Start 8 equals the frontier, so this row guards the boundary: a test with "at or past"
        // instead of "past" would turn the caption into the beyond form. Branching is offered
        // although canReview is false.
        QTest::newRow("made, ⌥") << qint64(8) << ctx(false, true, false)
                                 << "BRANCH AT CHORUS · BAR 9  ▸";
        QTest::newRow("made, listening back")
            << qint64(0) << ctx(false, false, true) << "LISTEN FROM CHORUS · BAR 1  ▸";
        QTest::newRow("made, no listening back")
            << qint64(0) << ctx(false, false, false) << "Alt REWIND TO CHORUS · BAR 1  ▸";
    }
    void headerCaptions() {
        QFETCH(qint64, start);
        QFETCH(CaptionContext, context);
        QFETCH(QString, caption);
        // The section name goes in as "Chorus" and is expected back in capitals, so the caption
        // does the upper-casing, not its caller.
        QCOMPARE(songmap::headerCaption(QStringLiteral("Chorus"), start, context), caption);
    }

    // The after column is the number of steps a branch would discard. It shows only while the
    // option key is held: the "listen" row passes 2 and its caption says nothing of discards.
    void barCaptions_data() {
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<CaptionContext>("context");
        QTest::addColumn<QString>("caption");
        QTest::newRow("beyond") << qint64(12) << qint64(0) << ctx(false, false, true)
                                << "BAR 13  ·  not made yet · Alt-click sets the length";
        // While reviewing, a bar beyond the frontier loses the Alt-click offer of the row above
        // and keeps only the plain statement.
        QTest::newRow("beyond, reviewing")
            << qint64(12) << qint64(0) << ctx(true, false, true) << "BAR 13  ·  not made yet";
        QTest::newRow("listen") << qint64(3) << qint64(2) << ctx(false, false, true)
                                << "BAR 4  ·  listen from here · Alt branch";
        QTest::newRow("rewind") << qint64(3) << qint64(2) << ctx(false, false, false)
                                << "BAR 4  ·  Alt-click: rewind here";
        // Zero steps drop the whole discards part instead of printing "discards 0 steps"; the next
        // two rows pin the singular for 1 and the plural for 3.
        QTest::newRow("⌥, none after")
            << qint64(8) << qint64(0) << ctx(false, true, true) << "BAR 9  ·  Alt branch here";
        QTest::newRow("⌥, one after") << qint64(3) << qint64(1) << ctx(false, true, true)
                                      << "BAR 4  ·  Alt branch here · discards 1 step";
        QTest::newRow("⌥, three after") << qint64(3) << qint64(3) << ctx(false, true, true)
                                        << "BAR 4  ·  Alt branch here · discards 3 steps";
    }
    void barCaptions() {
        QFETCH(qint64, bar);
        QFETCH(qint64, after);
        QFETCH(CaptionContext, context);
        QFETCH(QString, caption);
        QCOMPARE(songmap::barHoverCaption(bar, after, context), caption);
    }

    // Precedence for a step's pill: an engine that cannot jump on the map comes first, then the
    // option key, then listening back. Only when none of these applies does it matter whether the
    // step is the last one.
    void stepPills_data() {
        QTest::addColumn<bool>("last");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<CaptionContext>("context");
        QTest::addColumn<QStringList>("substituted");
        QTest::addColumn<QString>("pill");
        const QString lead = QStringLiteral("DROP  ·  bar 5  ·  ");
        // The option key, listening back and two later steps are all set, yet canSeek false
        // overrides them, so no click is offered that the engine could not carry out.
        QTest::newRow("no map jumps")
            << false << qint64(2) << ctx(false, true, true, false) << QStringList()
            << lead + "jumping on the map needs a newer sound engine";
        QTest::newRow("⌥, two after")
            << false << qint64(2) << ctx(false, true, true) << QStringList()
            << lead + "Alt-click: branch here · discards 2 steps";
        QTest::newRow("⌥, none after") << true << qint64(0) << ctx(false, true, false)
                                       << QStringList() << lead + "Alt-click: branch here";
        // Without listening back, an earlier step offers a rewind, while the last step in the next
        // row has nowhere to rewind to and just reads "now".
        QTest::newRow("earlier, no listening back")
            << false << qint64(1) << ctx(false, false, false) << QStringList()
            << lead + "Alt-click: rewind here (next bar)";
        QTest::newRow("last, no listening back")
            << true << qint64(0) << ctx(false, false, false) << QStringList() << lead + "now";
        // The last step still offers listening when listening back is possible, in place of "now".
        // Substituted names are joined with commas and come after the click text; an empty list,
        // as in the other rows, adds nothing.
        QTest::newRow("listening back, substituted")
            << true << qint64(0) << ctx(false, false, true)
            << QStringList{QStringLiteral("bass"), QStringLiteral("keys")}
            << lead + "click: listen from here · Alt-click: branch  ·  substituted: bass, keys";
    }
    void stepPills() {
        QFETCH(bool, last);
        QFETCH(qint64, after);
        QFETCH(CaptionContext, context);
        QFETCH(QStringList, substituted);
        QFETCH(QString, pill);
        // Bar 4 and the lower-case name give the lead shared by all rows: "DROP" in capitals and
        // "bar 5".
        engine::PathStep step = mapfixtures::step(4, QStringLiteral("drop"));
        step.substituted = substituted;
        QCOMPARE(songmap::stepPillText(step, last, after, context), pill);
    }

    void otherCaptions() {
        // The ghost's label keeps its own case here, unlike in the flash caption and the branch
        // card, which put it in capitals.
        QCOMPARE(songmap::ghostPillText(QStringLiteral("half time"), 6),
                 "TAKE half time AT BAR 7  ·  click: branch here (asks first)");
        QCOMPARE(songmap::playheadHint(true), "drag to listen from anywhere  ◂ ▸");
        QCOMPARE(songmap::playheadHint(false), "drag to scrub  ◂ ▸");
        // Bar 12 lies beyond frontier 8, so the caption says it is not made although listening
        // back is possible. For bar 3 the canReview flag alone decides between listening and
        // scrubbing.
        QCOMPARE(songmap::scrubCaption(12, ctx(false, false, true)),
                 "NOT MADE YET · BAR 13  ·  release");
        QCOMPARE(songmap::scrubCaption(3, ctx(false, false, true)),
                 "LISTEN FROM BAR 4  ·  release");
        QCOMPARE(songmap::scrubCaption(3, ctx(false, false, false)), "SCRUB → BAR 4  ·  release");
        QCOMPARE(songmap::pausedCaption(), "❚❚  PAUSED");
        QCOMPARE(songmap::mapStepsAfter(
                     [] {
                         engine::SongMapModel model;
                         // Two steps share bar 4 to show that the count is strict: for bar 4 only
                         // the step at bar 9 comes after, giving 1. Counting "at or after" would
                         // give 3.
                         for (const qint64 bar : {0, 2, 4, 4, 9}) {
                             model.path << mapfixtures::step(bar, QStringLiteral("s"));
                         }
                         return model;
                     }(),
                     4),
                 qint64(1));
    }

    // The last bar shown is start plus bars, because the start gains one for display and the span
    // includes its first bar. Start 4 with 4 bars covers bars 5 to 8, and with 1 bar it reads 5–5
    // with BAR in the singular. The sent phase names only the length.
    void loopCaptions_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<songmap::LoopDraftPhase>("phase");
        QTest::addColumn<QString>("caption");
        QTest::newRow("live, one bar") << qint64(4) << qint64(1) << songmap::LoopDraftPhase::live
                                       << "LOOP 1 BAR · BARS 5–5 · release";
        QTest::newRow("live, four bars") << qint64(4) << qint64(4) << songmap::LoopDraftPhase::live
                                         << "LOOP 4 BARS · BARS 5–8 · release";
        QTest::newRow("sent") << qint64(4) << qint64(4) << songmap::LoopDraftPhase::sent
                              << "LOOP 4 · sent";
        QTest::newRow("snapped") << qint64(8) << qint64(8) << songmap::LoopDraftPhase::snapped
                                 << "LOOP SNAPPED · BARS 9–16";
    }
    void loopCaptions() {
        QFETCH(qint64, start);
        QFETCH(qint64, bars);
        QFETCH(songmap::LoopDraftPhase, phase);
        QFETCH(QString, caption);
        QCOMPARE(songmap::loopDraftCaption(start, bars, phase), caption);
    }

    // The label is put in capitals for three results. The unsupported text leaves it out, since
    // the trouble there is the engine and not the branch.
    void flashCaptions_data() {
        QTest::addColumn<songmap::FlashResult>("result");
        QTest::addColumn<QString>("caption");
        QTest::newRow("sent") << songmap::FlashResult::sent << "TAKING HALF TIME · NEXT BAR";
        QTest::newRow("ok") << songmap::FlashResult::ok << "✓ HALF TIME TAKEN · NEXT BAR";
        QTest::newRow("gone") << songmap::FlashResult::notFound << "HALF TIME IS NO LONGER OFFERED";
        QTest::newRow("old engine")
            << songmap::FlashResult::unsupported << "TAKE BRANCH NEEDS THE ROUND 2 SERVER";
    }
    void flashCaptions() {
        QFETCH(songmap::FlashResult, result);
        QFETCH(QString, caption);
        QCOMPARE(songmap::flashCaption(QStringLiteral("half time"), result), caption);
    }

    void cardTexts() {
        // Zero is the edge case for both texts: bar 0 is shown as BAR 1, and nothing to discard
        // gets its own sentence instead of a count.
        QCOMPARE(songmap::mapBranchCardTitle(0), "BRANCH HERE? · BAR 1");
        QCOMPARE(songmap::branchDiscardsDetail(0), "nothing after this is lost");
        QCOMPARE(songmap::branchDiscardsDetail(1), "discards 1 step after this");
        QCOMPARE(songmap::branchDiscardsDetail(2), "discards 2 steps after this");
        QCOMPARE(songmap::mapBranchCardTakes(QStringLiteral("Half time")),
                 "takes HALF TIME instead");
    }

    // The span covers every bar the drag touches: the lower end is rounded down, the upper end up,
    // with at least 1 bar and at most 16. The cap is measured from the anchor's side, so a drag to
    // the left moves the start and a drag to the right moves the end.
    void loopSpans_data() {
        QTest::addColumn<double>("anchor");
        QTest::addColumn<double>("current");
        QTest::addColumn<qint64>("songBars");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("bars");
        // Dragging left from 10.4 to 2.2 starts at bar 2 and ends at 11, the end of the anchor's
        // bar, which makes 9 bars.
        QTest::newRow("left, keeps the anchor's end")
            << 10.4 << 2.2 << qint64(64) << qint64(2) << qint64(9);
        // The anchor's bar ends at 31 and the cap allows 16 bars, so the start is 31 − 16 = 15,
        // not the pointer's bar 5.
        QTest::newRow("left, capped at 16")
            << 30.2 << 5.0 << qint64(64) << qint64(15) << qint64(16);
        QTest::newRow("right") << 3.5 << 6.2 << qint64(64) << qint64(3) << qint64(4);
        QTest::newRow("right, capped at 16")
            << 2.0 << 40.0 << qint64(64) << qint64(2) << qint64(16);
        QTest::newRow("inside one bar") << 7.2 << 7.8 << qint64(64) << qint64(7) << qint64(1);
        // Rounding 7.0 down and up gives 7 both times, an empty span; the minimum of one bar keeps
        // the loop usable.
        QTest::newRow("a point on a bar line")
            << 7.0 << 7.0 << qint64(64) << qint64(7) << qint64(1);
        QTest::newRow("at the song's end") << 62.5 << 64.0 << qint64(64) << qint64(62) << qint64(2);
        QTest::newRow("past the end pulled back")
            << 63.5 << 63.9 << qint64(64) << qint64(63) << qint64(1);
        // The song has 2 bars but the drag reaches 4, and the span keeps all 4: the length is not
        // cut to the song when the song is shorter than the loop.
        QTest::newRow("short song") << 0.0 << 4.0 << qint64(2) << qint64(0) << qint64(4);
    }
    void loopSpans() {
        QFETCH(double, anchor);
        QFETCH(double, current);
        QFETCH(qint64, songBars);
        QFETCH(qint64, start);
        QFETCH(qint64, bars);
        const songmap::MapLoopRequest span = songmap::mapLoopSpan(anchor, current, songBars);
        QCOMPARE(span.start, start);
        QCOMPARE(span.bars, bars);
    }

    // A released scrub goes to the nearest bar, held between 0 and the last bar. With 64 bars the
    // last index is 63, so a release at 64.0 must come back by one. A value that is not a number
    // compares false with any bound, so its result of 0 needs a row of its own.
    void scrubRelease_data() {
        QTest::addColumn<double>("bar");
        QTest::addColumn<qint64>("target");
        QTest::newRow("half rounds up") << 4.5 << qint64(5);
        QTest::newRow("below half") << 4.49 << qint64(4);
        QTest::newRow("before the song") << -3.0 << qint64(0);
        QTest::newRow("past the end") << 64.0 << qint64(63);
        QTest::newRow("not a number") << qQNaN() << qint64(0);
    }
    void scrubRelease() {
        QFETCH(double, bar);
        QFETCH(qint64, target);
        QCOMPARE(songmap::scrubTargetBar(bar, 64), target);
    }

    void cursors_data() {
        using songmap::MapCursor;
        using songmap::MapHover;
        // The hover travels as an int so that one column can also stand for no hover, which the
        // optional expresses in the function itself.
        QTest::addColumn<int>("hover"); // -1: none
        QTest::addColumn<bool>("canReview");
        QTest::addColumn<MapCursor>("cursor");
        QTest::newRow("none") << -1 << true << MapCursor::arrow;
        QTest::newRow("bar") << int(MapHover::Kind::bar) << true << MapCursor::crosshair;
        QTest::newRow("playhead") << int(MapHover::Kind::playhead) << true
                                  << MapCursor::resizeLeftRight;
        QTest::newRow("header") << int(MapHover::Kind::header) << false << MapCursor::pointingHand;
        // The last node is where the song already is, so without listening back a click has
        // nothing to offer and the cursor stays an arrow. The next row shows that listening back
        // makes it clickable.
        QTest::newRow("last node, no listening back")
            << int(MapHover::Kind::node) << false << MapCursor::arrow;
        QTest::newRow("last node, listening back")
            << int(MapHover::Kind::node) << true << MapCursor::pointingHand;
    }
    void cursors() {
        QFETCH(int, hover);
        QFETCH(bool, canReview);
        QFETCH(songmap::MapCursor, cursor);
        std::optional<songmap::MapHover> h;
        if (hover >= 0) {
            // Index 2 is the last of the 3 steps passed to mapCursorFor below, so the node rows
            // test the last node and not an earlier one. Changing either number alone would change
            // what those rows mean.
            h = songmap::MapHover{static_cast<songmap::MapHover::Kind>(hover), 2};
        }
        QCOMPARE(songmap::mapCursorFor(h, true, canReview, 3), cursor);
        // An earlier node points on any engine that jumps on the map.
        QCOMPARE(songmap::mapCursorFor(songmap::MapHover::node(0), true, false, 3),
                 songmap::MapCursor::pointingHand);
        // With map jumps off, even an earlier node shows the arrow, and being able to listen back
        // does not change that.
        QCOMPARE(songmap::mapCursorFor(songmap::MapHover::node(0), false, true, 3),
                 songmap::MapCursor::arrow);
    }

    void cardAndHintPlacement() {
        // W 1000, 64 bars: full width 2520, 38 pt a bar.
        QCOMPARE(songmap::mapCardCentreX(40, 2520, 64, 1184, 1000), 380.0);
        // The card's centre is held 220 from either side of the 1000 wide view, so bar 0 gives 220
        // and bar 63 gives 1000 − 220 = 780. In the call before, the bar's own place on screen
        // lies between those limits and is used as it is.
        QCOMPARE(songmap::mapCardCentreX(0, 2520, 64, 0, 1000), 220.0);
        QCOMPARE(songmap::mapCardCentreX(63, 2520, 64, 0, 1000), 780.0);
        // Half width (ceil(99.2) + 2) / 2 + 20 = 71.
        QCOMPARE(songmap::mapHintCentreX(0, 99.2, 2520, 64, 0, 1000), 79.0);
        // The same limit mirrored on the right: 71 for the half width plus 8 of space is 79, and
        // 1000 − 79 = 921.
        QCOMPARE(songmap::mapHintCentreX(64, 99.2, 2520, 64, 0, 1000), 921.0);
        QCOMPARE(songmap::mapInfoPillWidth(99.2), 117.0);
    }

    // The pills a hover reveals for a step's hidden options keep off the
    // map's visible labels and off one another, a row at a time;
    // a pill on its own label stays there.
    void revealedPillsKeepOffLabels() {
        // The list of numbers passed beside the pills gives the index of each pill's own label, or
        // -1 for none. The first pill overlaps label 1 but names it as its own, so it stays.
        // Results come back in the order of the input.
        songmap::MapLayout layout;
        layout.size = QSizeF(2000, 360);
        layout.labels << visibleLabel(QRectF(100, 94, 80, 12)); // BREAKDOWN
        layout.labels << visibleLabel(QRectF(300, 94, 80, 12)); // the hovered ghost
        const QRectF fill(96, 91, 70, 18);                      // DRUM FILL
        const QRectF own(294, 91, 90, 18);
        const QRectF view(0, 0, 2000, 360);
        const QList<QRectF> placed =
            songmap::placeRevealedPills(layout, {own, fill, fill}, {1, -1, -1}, view);
        QCOMPARE(placed.at(0), own);
        // The pill covers y 91 to 109 and the label 94 to 106, so it moves one row of 20 down, to
        // 111. The identical pill after it finds that row taken too and goes up to 71.
        QCOMPARE(placed.at(1), fill.translated(0, 20));
        // The next one keeps off the one before too: a row up.
        QCOMPARE(placed.at(2), fill.translated(0, -20));
        // A free pill stays where it is.
        QCOMPARE(songmap::placeRevealedPills(layout, {QRectF(600, 91, 50, 18)}, {-1}, view).at(0),
                 QRectF(600, 91, 50, 18));
        // Every row above and below taken (a short map): the nearest free
        // place aside, in view.
        songmap::MapLayout shortMap;
        shortMap.size = QSizeF(2000, 120);
        shortMap.labels << visibleLabel(QRectF(100, 28, 120, 74)); // rows y 28 to 102
        const QRectF crowded(110, 60, 70, 18);
        const QRectF aside =
            songmap::placeRevealedPills(shortMap, {crowded}, {-1}, QRectF(0, 0, 1000, 120)).at(0);
        // The pill is widened by 2 on each side and by 1 above and below before the check, so
        // merely touching the label would fail. The checks here ask for clearance, an unchanged
        // size, a shift of at most three widths and a margin of 4 in the view, and leave the exact
        // place open.
        QVERIFY(!aside.adjusted(-2, -1, 2, 1).intersects(shortMap.labels.at(0).rect));
        QCOMPARE(aside.size(), crowded.size());
        QVERIFY(std::abs(aside.center().x() - crowded.center().x()) <= 3 * crowded.width());
        QVERIFY(aside.left() >= 4 && aside.right() <= 996);
        // Nothing free in view: where it was.
        QCOMPARE(
            songmap::placeRevealedPills(shortMap, {crowded}, {-1}, QRectF(100, 0, 120, 120)).at(0),
            crowded);
    }

    void pillPlacement() {
        // One layout is used throughout and labels are only ever added to it, so each case builds
        // on the crowding of those before. Moving or removing a case changes the expected places
        // further down.
        songmap::MapLayout layout;
        layout.size = QSizeF(2000, 360);
        const QPointF anchor(500, 200);
        // Free top row.
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000),
                 QRectF(440, 34, 120, 20));
        // Never left of scroll + 4.
        QCOMPARE(songmap::placeMapInfoPill(layout, QPointF(10, 200), 10, 120, 0, 2000).x(), 4.0);
        // A caption pill the hover shows (a hidden option of the step) counts
        // as a label: the info pill never lies on it.
        const QList<QRectF> shown{QRectF(450, 36, 90, 18)};
        // The shown pills are passed as an argument and do not enter the layout, so they affect
        // these two calls only. The pill at y 36 overlaps the top row at 34, which sends the info
        // pill to 20 below the anchor, 200 + 20 = 220.
        QVERIFY(!songmap::mapPillIsFree(layout, QRectF(440, 34, 120, 20), shown));
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000, shown),
                 QRectF(440, 220, 120, 20));
        // Top row taken: under the anchor.
        layout.labels << visibleLabel(QRectF(400, 30, 300, 12));
        // The label spans y 30 to 42 and x 400 to 700, across the top row's place at y 34 to 54.
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000),
                 QRectF(440, 220, 120, 20));
        // The row under it crowded in the middle: a third of the width aside.
        layout.labels << visibleLabel(QRectF(440, 225, 30, 12));
        // A third of 120 is 40, so the pill starts at 480 and clears the small label, which ends
        // at 470. The same step to the left would run from 400 to 520 and cover it.
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000),
                 QRectF(480, 220, 120, 20));
        // Under, beside and above it all taken: the free place in view nearest it.
        layout.labels << visibleLabel(QRectF(0, 180, 2000, 80));
        // The new label fills y 180 to 260 over the whole width, so no sideways move helps. The
        // pill ends at 156 + 20 = 176, just above it. Its x is 436 and not the centred 440, so the
        // wider search does not have to keep the pill centred.
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000),
                 QRectF(436, 156, 120, 20));
        // Never past the view's right edge.
        QVERIFY(songmap::placeMapInfoPill(layout, QPointF(1990, 200), 1990, 120, 0, 1000).right() <=
                996);
        // Hidden labels never block.
        songmap::MapLabel hidden = visibleLabel(QRectF(0, 0, 2000, 360));
        // This label covers the whole map; if the flag were ignored, the free check after it would
        // have to fail.
        hidden.visible = false;
        layout.labels << hidden;
        QVERIFY(songmap::mapPillIsFree(layout, QRectF(1000, 100, 50, 20)));
        // Everything crowded: under the anchor anyway.
        layout.labels << visibleLabel(QRectF(0, 28, 2000, 300));
        // With y 28 to 328 covered, this is the last resort: the pill is shown over a label rather
        // than not at all. It needs room below, and an anchor at 320 would put it at 340 to 360,
        // against the map's lower edge, hence the top row in the case after.
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, 500, 120, 0, 2000),
                 QRectF(440, 220, 120, 20));
        // ... or, with no room under it, the top row.
        QCOMPARE(songmap::placeMapInfoPill(layout, QPointF(500, 320), 500, 120, 0, 2000),
                 QRectF(440, 34, 120, 20));
    }

    // The top row taken and the row under the node crowded on its left: the
    // pill moves a third, then two thirds of its width aside before it drops
    // a row, measured from where it can start, also for a step near the
    // view's left edge (120 wide, a view 1000 wide).
    void aPillMovesAsideBeforeItDrops_data() {
        QTest::addColumn<double>("scroll");
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<QRectF>("crowd");
        QTest::addColumn<QRectF>("expected");
        // Centred on 30 the pill would start at -30, so it is first held at 4. A third aside gives
        // 44, still over the label that ends at 60; two thirds give 84. Measured from -30, two
        // thirds would reach only 50 and the row would be given up.
        QTest::newRow("first step at the left edge")
            << 0.0 << QPointF(30, 200) << QRectF(0, 222, 60, 8) << QRectF(84, 220, 120, 20);
        // The same case shifted by the scroll: the start is held at 604, 644 still meets the label
        // ending at 660, and 684 is free.
        QTest::newRow("scrolled, a step at the left edge")
            << 600.0 << QPointF(640, 200) << QRectF(600, 222, 60, 8) << QRectF(684, 220, 120, 20);
        // No limit applies here: the pill starts at 240, 280 is still inside the label ending at
        // 300, and 320 is free.
        QTest::newRow("a step clear of the edge")
            << 0.0 << QPointF(300, 200) << QRectF(240, 222, 60, 8) << QRectF(320, 220, 120, 20);
    }
    void aPillMovesAsideBeforeItDrops() {
        QFETCH(double, scroll);
        QFETCH(QPointF, anchor);
        QFETCH(QRectF, crowd);
        QFETCH(QRectF, expected);
        songmap::MapLayout layout;
        layout.size = QSizeF(3000, 360);
        // The first label blocks the top row over the full width, whatever the scroll, so each row
        // of the table is decided below the anchor.
        layout.labels << visibleLabel(QRectF(0, 30, 3000, 12)) << visibleLabel(crowd);
        QCOMPARE(songmap::placeMapInfoPill(layout, anchor, anchor.x(), 120, scroll, 1000),
                 expected);
    }
};

// The class is declared with Q_OBJECT in a source file, so its moc output has to be included after
// the class definition.
VELMORIN_TEST(tst_mapcaptions, TestMapCaptions, Core)
#include "tst_mapcaptions.moc"
