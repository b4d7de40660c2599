/*
 * Checks the numbers behind the song map's drawing: scrolling, conversion between bars and points,
 * energy curves, the river, slices, the ruler, loops, label looks and the overview strip. Tests
 * put a model from song() or plain values through songmap functions and compare the results with
 * figures that can be worked out by hand. Qt Test runs a slot ending in _data first, then calls
 * its partner once per row, so column names and types must match the QFETCH lines. Many figures
 * share one scale: 44 pt of margin on either side, and 38 pt a bar in a 1000 pt view of a long
 * song.
 */
#include "MapFixtures.h"
#include "TestClass.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapRiver.h"
#include "songmap/model/OverviewStripGeometry.h"
#include "songmap/model/StaticMapGeometry.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace mapfixtures;

namespace {

// Fed in as a position, a view x, a sampler index, a scroll and an energy. The rows that use it
// expect a finite fallback, since a NaN that got past a clamp would spread to the coordinates
// computed from it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The tolerance is absolute, not relative. Comparing with NaN yields false, so a calculation that
// ends in NaN fails the check.
bool near(double a, double b, double tolerance = 1e-9) {
    return std::abs(a - b) <= tolerance;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9) {
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// A cubic adds three elements, its two control points and its end, so a path of n cubics yields 1
// + 3n points. Element types are dropped: the list alone does not tell a line from a curve.
QList<QPointF> elementsOf(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    }
    return points;
}

} // namespace

class MapGeometryTest : public QObject {
    Q_OBJECT
private slots:
    // At most 24 bars share the space between the margins: (1000 - 88) / 24 = 38 pt a bar, so 64
    // bars need 64 * 38 + 88 = 2520 pt. A 50 pt view leaves no such space and counts as having 1
    // pt: the map is 89 pt wide, bar 8 of 16 lies at 44.5, and taking off 38% of the view, 19 pt,
    // gives 25.5.
    void scrollOffset_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("width");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<double>("fullWidth");
        // The position is held 38% into the view: bar 40 lies at 44 + 40 * 38 = 1564, and 1564 -
        // 380 = 1184.
        QTest::newRow("64 bars at bar 40")
            << 40.0 << 1000.0 << qint64(64) << 1184.0 << 1520.0 << 2520.0;
        QTest::newRow("at bar 0: clamped to 0")
            << 0.0 << 1000.0 << qint64(64) << 0.0 << 1520.0 << 2520.0;
        // Unclamped this would be 2476 - 380 = 2096, past the largest offset of 2520 - 1000 =
        // 1520.
        QTest::newRow("at the end: the largest")
            << 64.0 << 1000.0 << qint64(64) << 1520.0 << 1520.0 << 2520.0;
        // Fewer than 24 bars are stretched to fill the view, here to 912 / 16 = 57 pt each, so
        // nothing is left to scroll.
        QTest::newRow("16 bars fill the view")
            << 10.0 << 1000.0 << qint64(16) << 0.0 << 0.0 << 1000.0;
        // The limit itself: 24 * 38 + 88 is exactly 1000.
        QTest::newRow("24 bars fill the view")
            << 20.0 << 1000.0 << qint64(24) << 0.0 << 0.0 << 1000.0;
        QTest::newRow("0 bars count as 1") << 8.0 << 1000.0 << qint64(0) << 0.0 << 0.0 << 1000.0;
        // Narrower than the margins: one point shared by the shown bars.
        QTest::newRow("below the usable minimum")
            << 8.0 << 50.0 << qint64(16) << 25.5 << 39.0 << 89.0;
        // Falls back to the song's start, while the widths, which do not depend on the position,
        // stay as they are.
        QTest::newRow("position not a number")
            << notANumber << 1000.0 << qint64(64) << 0.0 << 1520.0 << 2520.0;
        QTest::newRow("4096 bars at the end")
            << 4096.0 << 1000.0 << qint64(4096) << 154736.0 << 154736.0 << 155736.0;
    }
    void scrollOffset() {
        QFETCH(double, position);
        QFETCH(double, width);
        QFETCH(qint64, bars);
        QFETCH(double, offset);
        QFETCH(double, maxOffset);
        QFETCH(double, fullWidth);
        const songmap::MapScroll s = songmap::mapScrollOffset(position, width, bars);
        QVERIFY2(near(s.offset, offset), qPrintable(QString::number(s.offset)));
        QVERIFY(near(s.maxOffset, maxOffset));
        QVERIFY(near(s.fullWidth, fullWidth));
    }

    void barsAndPositions_data() {
        QTest::addColumn<double>("viewX");
        QTest::addColumn<double>("offset");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<double>("bar");
        // The view's x becomes a map x by adding the offset, then loses the margin: 400 + 1184 -
        // 44 = 1540 pt, at 38 pt a bar.
        QTest::newRow("scrolled") << 400.0 << 1184.0 << qint64(64) << 1540.0 / 38;
        QTest::newRow("left of the bars: 0") << -100.0 << 0.0 << qint64(64) << 0.0;
        QTest::newRow("right of the bars: the end") << 5000.0 << 0.0 << qint64(64) << 64.0;
        QTest::newRow("0 bars") << 400.0 << 0.0 << qint64(0) << 0.0;
        QTest::newRow("not a number") << notANumber << 0.0 << qint64(64) << 0.0;
    }
    void barsAndPositions() {
        QFETCH(double, viewX);
        QFETCH(double, offset);
        QFETCH(qint64, bars);
        QFETCH(double, bar);
        // The map width stays 2520 in every row, so the row of 0 bars shows that the result is
        // clamped to the song's length and not divided by it.
        QVERIFY(near(songmap::mapViewXToBar(viewX, offset, 2520, bars), bar));
    }

    void barToX() {
        QCOMPARE(songmap::mapContentX(10, 2520, 64), 424.0);
        QCOMPARE(songmap::mapContentX(0, 2520, 64), 44.0);
        QCOMPARE(songmap::mapContentX(64, 2520, 64), 2476.0);
        // Round trip through the view.
        const double viewX = songmap::mapContentX(37.25, 2520, 64) - 1184;
        QVERIFY(near(songmap::mapViewXToBar(viewX, 1184, 2520, 64), 37.25));
        // Both heights fit 180 - 130 * value on a map 300 pt high: 180 - 65 = 115 and 180 - 15.6 =
        // 164.4. A larger value lies higher up, at a smaller y.
        QCOMPARE(songmap::mapYOf(0.5, 300), 115.0);
        QCOMPARE(songmap::mapYOf(0.12, 300), 164.4);
    }

    void energyPoints() {
        engine::SongMapModel model = song(64);
        // 1.4 and -0.3 lie outside 0 to 1 and are expected to be clamped. The heights follow 280 -
        // 190 * value, so the four values give 242, 90, 280 and 185.
        model.energy = {0.2, 1.4, -0.3, 0.5};
        const songmap::MapEnergyPoints e =
            songmap::mapEnergyPoints(model, songmap::mapCurveFrame(2520, 300, 64));
        QCOMPARE(e.barsPerValue, 16.0);
        // Four values over 64 bars cover 16 bars each, 608 pt apart. The fifth point repeats the
        // last value at the song's end, x 2476; without it the curve would stop 16 bars early.
        const QList<QPointF> expected{{44, 242}, {652, 90}, {1260, 280}, {1868, 185}, {2476, 185}};
        QCOMPARE(e.points.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY2(near(e.points[i], expected[i]), qPrintable(QString::number(i)));
        }
        // The energy drag reads the curve backwards.
        QCOMPARE(songmap::mapEnergyFromY(185, 300), 0.5);

        // No values means no points, but barsPerValue is still 1, not 0, so it remains usable as a
        // divisor.
        model.energy.clear();
        const songmap::MapEnergyPoints none =
            songmap::mapEnergyPoints(model, songmap::mapCurveFrame(2520, 300, 64));
        QVERIFY(none.points.isEmpty());
        QCOMPARE(none.barsPerValue, 1.0);
    }

    void smoothSampler_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("index");
        QTest::addColumn<double>("value");
        // The flat ends and the steep middle make the spline swing past its values, which a
        // straight ramp would not show.
        const QList<double> ramp{0, 0, 1, 1};
        QTest::newRow("whole index") << ramp << 2.0 << 1.0;
        QTest::newRow("midway") << ramp << 1.5 << 0.5;
        // Past the end the last value is repeated, so the four neighbours are 0, 1, 1, 1 and the
        // midpoint is (-0 + 9 + 9 - 1) / 16 = 1.0625. The sampler may thus return more than its
        // largest value, and callers must allow for that.
        QTest::newRow("overshoot kept") << ramp << 2.5 << 1.0625;
        QTest::newRow("clamped below") << ramp << -3.0 << 0.0;
        QTest::newRow("clamped above") << ramp << 10.0 << 1.0;
        // A NaN index gives the first value, not 0 as an empty list does.
        QTest::newRow("not a number") << QList<double>{0.4, 0.9} << notANumber << 0.4;
        QTest::newRow("no values") << QList<double>{} << 1.0 << 0.0;
        QTest::newRow("one value") << QList<double>{0.7} << 3.0 << 0.7;
        QTest::newRow("two values") << QList<double>{0.0, 1.0} << 0.5 << 0.5;
    }
    void smoothSampler() {
        QFETCH(QList<double>, values);
        QFETCH(double, index);
        QFETCH(double, value);
        QVERIFY(near(songmap::smoothEnergyAt(values, index), value));
    }

    void catmullRomPath() {
        // A curve needs two points; with fewer the path has no elements at all, not even a move.
        QVERIFY(songmap::smoothCurvePath({}).isEmpty());
        QVERIFY(songmap::smoothCurvePath({QPointF(1, 1)}).isEmpty());
        // Two points: one cubic, control points on the line at 1/6 and 5/6.
        const QPainterPath two = songmap::smoothCurvePath({QPointF(0, 0), QPointF(60, 30)});
        QCOMPARE(elementsOf(two), (QList<QPointF>{{0, 0}, {10, 5}, {50, 25}, {60, 30}}));
        // A control point lies a sixth of the distance between the neighbouring points away. At
        // (12, 12) the neighbours are (24, 0) apart, so its two control points are (8, 12) and
        // (16, 12), level with it. An end point serves as its own missing neighbour, which gives
        // (2, 2) and (22, 2).
        const QPainterPath three =
            songmap::smoothCurvePath({QPointF(0, 0), QPointF(12, 12), QPointF(24, 0)});
        QCOMPARE(elementsOf(three),
                 (QList<QPointF>{{0, 0}, {2, 2}, {8, 12}, {12, 12}, {16, 12}, {22, 2}, {24, 0}}));
    }

    void stepPath() {
        QVERIFY(songmap::smoothStepPath({}).isEmpty());
        // Both control points sit at the middle x, 20, each at the height of its own end, so the
        // curve leaves and arrives level.
        const QPainterPath path = songmap::smoothStepPath({QPointF(0, 0), QPointF(40, 20)});
        QCOMPARE(elementsOf(path), (QList<QPointF>{{0, 0}, {20, 0}, {20, 20}, {40, 20}}));
    }

    void riverHeight_data() {
        QTest::addColumn<QList<QPointF>>("nodes");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const QList<QPointF> three{{100, 100}, {200, 150}, {300, 100}};
        QTest::newRow("at a node") << three << 100.0 << 100.0;
        QTest::newRow("midway") << three << 150.0 << 125.0;
        QTest::newRow("at the middle node") << three << 200.0 << 150.0;
        QTest::newRow("at the last node") << three << 300.0 << 100.0;
        // Nodes 0.3 pt apart are treated as a jump. At 100.1 the height is already the later
        // node's 150, where a curve squeezed into that gap would still be on its way from 100.
        QTest::newRow("same bar: the later node")
            << QList<QPointF>{{100, 100}, {100.3, 150}} << 100.1 << 150.0;
    }
    void riverHeight() {
        QFETCH(QList<QPointF>, nodes);
        QFETCH(double, x);
        QFETCH(double, y);
        QVERIFY(near(songmap::riverHeightAt(nodes, x), y, 1e-6));
    }

    void riverStrands() {
        const QList<QPointF> nodes{{100, 100}, {200, 150}, {300, 100}};
        const songmap::Current::Lane& lane = songmap::Current::lanes[3];
        const QPolygonF strand = songmap::riverStrand(nodes, lane, 0, 1024);
        // Steps of 3 pt over the 200 pt between the outer nodes fit 66 times, which makes 67
        // points. The last one lies at 298, short of the node at 300.
        QCOMPARE(strand.size(), 67);                 // x = 100, 103, ... 298
        QCOMPARE(strand.first(), QPointF(100, 100)); // meets the path: no taper yet
        QCOMPARE(strand.last().x(), 298.0);
        // 18 pt in the displacement is halved, then eased towards the node.
        const double x = 118;
        const double r = 18.0 / 50;
        // Distance to the nearest node scales the sway between one half and full strength, reached
        // at 50 pt. For r = 0.36 the smoothstep is 0.2955 and ease is 0.648; with the halving near
        // the river's end, about 0.324 of the lane's displacement remains.
        const double ease = 0.5 + 0.5 * r * r * (3 - 2 * r);
        const double expected =
            songmap::riverHeightAt(nodes, x) +
            0.5 * ease * (lane.off + lane.amp * std::sin(lane.phase + x / lane.wave));
        QVERIFY(near(songmap::riverStrandY(nodes, lane, x), expected));
        // At the last node the displacement has faded to nothing, so the strand meets the river
        // again at y 100.
        QVERIFY(near(songmap::riverStrandY(nodes, lane, 300), 100));
        // Limited to the slice's window widened by 40 pt.
        const QPolygonF windowed = songmap::riverStrand(nodes, lane, 200, 50);
        // The window runs from 200 - 40 = 160 to 250 + 40 = 290, well inside the river's 100 to
        // 300, so both limits come from the slice.
        QCOMPARE(windowed.first().x(), 160.0);
        QVERIFY(windowed.last().x() <= 290.0);
        // A slice away from the river, or a river of one node, has no strands.
        QVERIFY(songmap::riverStrand(nodes, lane, 1024, 1024).isEmpty());
        QVERIFY(songmap::riverStrand({QPointF(100, 100)}, lane, 0, 1024).isEmpty());
        // With one node the path holds just the starting move and draws no line.
        QVERIFY(songmap::riverPath({QPointF(100, 100)}).elementCount() == 1);
    }

    void currentLanes() {
        const auto& lanes = songmap::Current::lanes;
        QCOMPARE(lanes.size(), std::size_t(6));
        QList<bool> violet;
        for (const auto& lane : lanes) {
            violet.append(lane.violet);
        }
        // Compares the flags in lane order, so a violet lane that trades places with another kind
        // fails here even though the number of violet lanes is unchanged.
        QCOMPARE(violet, (QList<bool>{false, false, true, false, true, true}));
        QVERIFY(near(lanes[0].opacity(), 0.34));
        QVERIFY(near(lanes[5].opacity(), 0.23));
        QCOMPARE(lanes[4].wave, 97.0);
        QCOMPARE(songmap::riverBands[0].width, 44.0);
    }

    void slices_data() {
        QTest::addColumn<double>("scroll");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<double>("fullWidth");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<double>("lastWidth");
        // The view covers 1184 to 2184, which lies in slices 1 and 2. Slice 0 ends 160 pt before
        // it and is expected as well. The last slice is cut off at the map's end: 2520 - 2 * 1024
        // = 472.
        QTest::newRow("64 bars scrolled")
            << 1184.0 << 1000.0 << 2520.0 << QList<int>{0, 1, 2} << 472.0;
        QTest::newRow("fits the view") << 0.0 << 1000.0 << 1000.0 << QList<int>{0} << 1000.0;
        // The view ends at 78000 and slice 77 starts at 78848, too far ahead to be listed, while
        // slice 74 ends only 200 pt before the view.
        QTest::newRow("4096 bars, middle")
            << 77000.0 << 1000.0 << 155736.0 << QList<int>{74, 75, 76} << 1024.0;
        QTest::newRow("4096 bars, end")
            << 154736.0 << 1000.0 << 155736.0 << QList<int>{150, 151, 152} << 88.0;
        // Even an empty map yields one slice, of width 0, so the list has a last element to read.
        QTest::newRow("nothing to show") << 0.0 << 0.0 << 0.0 << QList<int>{0} << 0.0;
        // Treated as scroll 0. Slice 1 starts at 1024, 24 pt beyond the view's end, and is listed
        // too.
        QTest::newRow("scroll not a number")
            << notANumber << 1000.0 << 4000.0 << QList<int>{0, 1} << 1024.0;
    }
    void slices() {
        QFETCH(double, scroll);
        QFETCH(double, viewWidth);
        QFETCH(double, fullWidth);
        QFETCH(QList<int>, indices);
        QFETCH(double, lastWidth);
        const QList<songmap::MapSlice> slices = songmap::mapSlices(scroll, viewWidth, fullWidth);
        QList<int> got;
        for (const songmap::MapSlice& s : slices) {
            got.append(s.index);
            QCOMPARE(s.x0, 1024.0 * s.index);
        }
        // Comes before last() is read: a wrong or empty list ends the test here.
        QCOMPARE(got, indices);
        QCOMPARE(slices.last().width, lastWidth);
    }

    // The slice spans 1024 to 2048, so with 40 pt added on both sides its window is 984 to 2088,
    // and the end at 2088 still counts. What straddles a border is thus found by the slices on
    // both sides of it.
    void sliceWindows() {
        QVERIFY(songmap::inSliceWindow(980, 990, 1024, 1024)); // within 40 pt before
        QVERIFY(!songmap::inSliceWindow(900, 983, 1024, 1024));
        QVERIFY(songmap::inSliceWindow(2088, 2100, 1024, 1024)); // within 40 pt after
        QVERIFY(!songmap::inSliceWindow(2089, 2100, 1024, 1024));
        songmap::MapLabel label;
        label.rect = QRectF(2089, 50, 30, 12);
        QVERIFY(!songmap::labelInSlice(label, 1024, 1024));
        QVERIFY(songmap::labelInSlice(label, 2048, 1024));
        // A node is taken to reach 12 pt around its centre: at 2100 its left edge is 2088, just
        // inside the window, and at 2101 it is out.
        QVERIFY(songmap::nodeInSlice(QPointF(2100, 50), 1024, 1024));
        QVERIFY(!songmap::nodeInSlice(QPointF(2101, 50), 1024, 1024));
    }

    void currentBar_data() {
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("frontier");
        QTest::addColumn<qint64>("currentBar");
        QTest::addColumn<qsizetype>("section");
        // 16 bars, bar 5, sections at 0, 4 and 12.
        QTest::newRow("playing") << false << false << qint64(0) << qint64(5) << qsizetype(1);
        QTest::newRow("listening back: the frontier")
            << true << false << qint64(13) << qint64(13) << qsizetype(2);
        // Bar 40 does not exist in 16 bars, so the last bar, 15, is taken and still falls into a
        // section.
        QTest::newRow("frontier past the end")
            << true << false << qint64(40) << qint64(15) << qsizetype(2);
        QTest::newRow("complete: the last bar")
            << false << true << qint64(0) << qint64(15) << qsizetype(2);
    }
    void currentBar() {
        QFETCH(bool, reviewing);
        QFETCH(bool, complete);
        QFETCH(qint64, frontier);
        QFETCH(qint64, currentBar);
        QFETCH(qsizetype, section);
        engine::SongMapModel model = song(16);
        model.bar = 5;
        model.reviewing = reviewing;
        model.songComplete = complete;
        model.frontier = frontier;
        // An entry holds a name, a first bar and a length in bars. The bar of each row picks the
        // section, such as 13 in the one that starts at 12.
        model.plan = {{"a", 0, 4}, {"b", 4, 8}, {"c", 12, 4}};
        QCOMPARE(songmap::mapCurrentBar(model), currentBar);
        QCOMPARE(songmap::mapCurrentSection(model), section);
        const QList<songmap::MapSectionBand> bands = songmap::mapSectionBands(model, 1000, 300);
        QCOMPARE(bands.size(), 3);
        // The first band starts at the map's left end, where a divider would part nothing.
        QCOMPARE(bands[0].dividerOpacity, 0.0);
        QCOMPARE(bands[1].dividerOpacity, 0.1);
        QVERIFY(bands[section].current);
        QCOMPARE(bands[1].name, QStringLiteral("B"));
        // The name starts 10 pt into its band: 44 + 4 * 57 + 10 = 282.
        QCOMPARE(bands[1].nameAt, QPointF(282, 16));
    }

    void ruler() {
        const songmap::MapRuler r = songmap::mapRuler(16, 1000, 300, 0, 1000);
        QStringList numbers;
        for (const auto& n : r.numbers) {
            numbers.append(n.text);
        }
        // Numbers count from 1 while bars count from 0, so bars 0, 4, 8 and 12 read 1, 5, 9 and
        // 13. The end at bar 16 gets a tick but no number.
        QCOMPARE(numbers, (QStringList{"1", "5", "9", "13"}));
        QCOMPARE(r.numbers[1].at, QPointF(44 + 57 * 4 + 3, 292.5));
        QCOMPARE(r.band, QRectF(44, 284, 912, 16));
        // A tick is a move and a line, two elements. The 17 bar lines from 0 to 16 split into 5 at
        // multiples of four and 12 others.
        QCOMPARE(r.major.elementCount(), 5 * 2);
        QCOMPARE(r.minor.elementCount(), 12 * 2);
        // A far slice numbers only its own bars.
        const songmap::MapRuler far = songmap::mapRuler(4096, 155736, 300, 76800, 1024);
        for (const auto& n : far.numbers) {
            QVERIFY(n.at.x() - 3 + 20 >= 76800 - 40 && n.at.x() - 3 <= 76800 + 1024 + 40);
        }
        QCOMPARE(far.numbers.size(), 7); // bars 2021 to 2045
        // ... and ticks only what its window can show, whatever the song's length.
        const QRectF ticks = far.major.boundingRect().united(far.minor.boundingRect());
        QVERIFY2(ticks.left() >= 76800 - 40 - 20 && ticks.right() <= 76800 + 1024 + 40 + 2 * 38,
                 qPrintable(QStringLiteral("%1 %2").arg(ticks.left()).arg(ticks.right())));
        // The bounds above would also hold for a few ticks in the middle. About 29 bars fit the
        // window and three in four are minor, so more than 20 must be there.
        QVERIFY(far.minor.elementCount() > 2 * 20);
    }

    void loopRegion() {
        engine::SongMapModel model = song(64);
        model.loop = engine::LoopSpan{8, 1}; // 14.25 pt wide on 1000 pt
        const auto one = songmap::mapLoopRegion(model, 1000, 300);
        QVERIFY(one.has_value());
        // Bar 8 starts at 44 + 8 * 14.25 = 158. The region begins 12 pt before it and is 36 pt
        // wide, much wider than its single bar.
        QCOMPARE(one->rect, QRectF(44 + 14.25 * 8 - 12, 28, 36, 254));
        QVERIFY(one->bars.isEmpty());
        QCOMPARE(elementsOf(one->bracket).first(), one->rect.topLeft() + QPointF(12, 0));
        QCOMPARE(one->bracket.elementCount(), 8);

        model.loop = engine::LoopSpan{8, 4};
        const auto four = songmap::mapLoopRegion(model, 1000, 300);
        // Only the lines between bars are drawn: a loop over bars 8 to 11 has them at 9, 10 and
        // 11, and a loop of one bar has none.
        QCOMPARE(four->bars.size(), 3);
        QCOMPARE(four->bars[0], QLineF(44 + 14.25 * 9, 46, 44 + 14.25 * 9, 264));
        // Too short a map keeps the region flat, not upside down.
        QCOMPARE(songmap::mapLoopRegion(model, 1000, 30)->rect.height(), 0.0);
        model.loop.reset();
        QVERIFY(!songmap::mapLoopRegion(model, 1000, 300));
    }

    void energyArea() {
        engine::SongMapModel model = song(16);
        model.energy = {0.5};
        model.bar = 3;
        const auto area = songmap::mapEnergyArea(model, 1000, 300);
        QVERIFY(area.has_value());
        // The current x is the right edge of the current bar: bar 3 ends where bar 4 starts, at 44
        // + 4 * 57 = 272.
        QCOMPARE(area->currentX, 44 + 57 * 4.0);
        // The area is the curve plus three elements that close it into a shape to fill, so a
        // change to the curve carries over to the area.
        QCOMPARE(area->area.elementCount(), area->curve.elementCount() + 3);
        model.energy.clear();
        QVERIFY(!songmap::mapEnergyArea(model, 1000, 300));
    }

    void forkStubIsFortyPercent() {
        const QPointF from(0, 0);
        const QPointF to(100, 50);
        const QPainterPath whole = songmap::forkCurve(from, to);
        const QPainterPath stub = songmap::forkStub(from, to);
        // The control points lie 30% and 40% along in x, the first at the start's height and the
        // second at the target's.
        QCOMPARE(elementsOf(whole), (QList<QPointF>{{0, 0}, {30, 0}, {40, 50}, {100, 50}}));
        // The share is measured along the curve, not across in x, with 1% of the whole length as
        // leeway.
        QVERIFY2(near(stub.length(), 0.4 * whole.length(), 0.01 * whole.length()),
                 qPrintable(QStringLiteral("%1 of %2").arg(stub.length()).arg(whole.length())));
        QCOMPARE(elementsOf(stub).first(), from);
        // Has the same shape as a fork: over 100 pt from x 10 the control points are at 40 and 50.
        const QPainterPath fan = songmap::fanCurve(QPointF(10, 100), 110, 40);
        QCOMPARE(elementsOf(fan), (QList<QPointF>{{10, 100}, {40, 100}, {50, 40}, {110, 40}}));
    }

    void labelPlatesAndInks() {
        songmap::MapLayout layout;
        layout.nodes = {QPointF(100, 100), QPointF(200, 100)};
        layout.fan = {songmap::FanSlot{3, 80, QStringLiteral("drop"), true, 0},
                      songmap::FanSlot{4, 95, QStringLiteral("swap"), false, 1}};
        songmap::MapLabel ghost;
        ghost.kind = songmap::MapLabel::Kind::ghost;
        ghost.rect = QRectF(96, 140, 40, 12);
        ghost.at = QPointF(106, 146);
        // The plate follows the text, not the whole box: it starts 2 pt left of the text's x, ends
        // 1 pt past the box's right edge and reaches 5.5 pt up and down from y 146.
        QCOMPARE(songmap::labelPlateRect(ghost), QRectF(104, 140.5, 33, 11));

        using songmap::MapColor;
        using songmap::MapInk;
        const auto inkOf = [&layout](songmap::MapLabel::Kind kind, qint64 owner) {
            songmap::MapLabel l;
            l.kind = kind;
            l.owner = owner;
            return songmap::labelInk(layout, l);
        };
        using K = songmap::MapLabel::Kind;
        QCOMPARE(inkOf(K::option, 3), (MapInk{MapColor::move, 1.0, QStringLiteral("drop")}));
        QCOMPARE(inkOf(K::option, 4), (MapInk{MapColor::move, 0.72, QStringLiteral("swap")}));
        // Step 6 has no slot in the fan, so the ink falls back to the word "hold" and the fainter
        // opacity.
        QCOMPARE(inkOf(K::option, 6), (MapInk{MapColor::move, 0.72, QStringLiteral("hold")}));
        // Owner 1 is the last of the layout's two nodes and is drawn stronger than owner 0 before
        // it.
        QCOMPARE(inkOf(K::path, 1), (MapInk{MapColor::white, 0.95, {}}));
        QCOMPARE(inkOf(K::path, 0), (MapInk{MapColor::white, 0.7, {}}));
        QCOMPARE(inkOf(K::ghost, 0), (MapInk{MapColor::lavender, 0.68, {}}));
        QCOMPARE(inkOf(K::loop, -1), (MapInk{MapColor::aqua, 1.0, {}}));
        QCOMPARE(inkOf(K::loop, 2), (MapInk{MapColor::aqua, 0.6, {}}));
        QCOMPARE(songmap::mapNodeStyle(true).halo, 12.0);
        QCOMPARE(songmap::mapNodeStyle(false).disc, 2.8);
        // Lies 12 pt in from the map's right edge and 6 pt up from its bottom.
        QCOMPARE(songmap::syntheticNoteCorner(2520, 300), QPointF(2508, 294));
    }

    void stripPicture() {
        engine::SongMapModel model = song(16);
        model.plan = {{"a", 0, 8}, {"b", 8, 8}};
        model.energy = {0.2, 0.9};
        model.bar = 0;
        const songmap::OverviewStripPicture p = songmap::overviewStripPicture(model, 1000, 40);
        QCOMPARE(p.sectionLines.size(), 2);
        QCOMPARE(p.sectionLines[1], QLineF(500, 8, 500, 32));
        // Marks fall on every fourth bar that no section starts on: 0 and 8 already have section
        // lines, which leaves 4, 12 and the end at 16.
        QCOMPARE(p.barLines.size(), 3); // bars 4, 12, 16
        QCOMPARE(p.barLines[0], QLineF(272, 29, 272, 32));
        QVERIFY(!p.loop);
        // One bar every 3 pt from x 44 while x < 956: 304 bars. At bar 0 only
        // bars up to bar 1 (x <= 101) are coloured.
        QCOMPARE(p.played.size(), 20);
        QCOMPARE(p.played[0].rect.width(), 1.4);
        QCOMPARE(p.played[0].rect.center().y(), 20.0);
        QVERIFY(p.played[0].rect.height() >= (40 - 16) * 0.46 * 0.5 * 2 - 1e-9);
        // A rectangle in a painter path takes five elements, a move and four lines. What is not
        // played is gathered in a single path, so it is counted by elements.
        QCOMPARE(p.unplayed.elementCount(), (304 - 20) * 5);

        model.songComplete = true;
        QCOMPARE(songmap::overviewStripPicture(model, 1000, 40).played.size(), 304);
        model.songComplete = false;
        model.reviewing = true;
        model.bar = 12;
        model.frontier = 5; // played up to bar 6: x <= 386
        // The frontier decides here, not the bar: (386 - 44) / 3 = 114 steps make 115 bars, while
        // bar 12 would give 248.
        QCOMPARE(songmap::overviewStripPicture(model, 1000, 40).played.size(), 115);

        model.energy.clear();
        model.loop = engine::LoopSpan{3, 1};
        const songmap::OverviewStripPicture noEnergy =
            songmap::overviewStripPicture(model, 1000, 40);
        QVERIFY(noEnergy.played.isEmpty());
        QVERIFY(noEnergy.unplayed.isEmpty());
        // Bar 3 starts at 44 + 3 * 57 = 215. The loop needs no energy values and is shown without
        // them.
        QCOMPARE(*noEnergy.loop, QRectF(215, 8, 57, 24));
        model.songBars = 4096;
        // One bar of 4096 would be 912 / 4096 = 0.22 pt wide, so a width of 3 pt is the least that
        // is drawn.
        QCOMPARE(songmap::overviewStripPicture(model, 1000, 40).loop->width(), 3.0);
        QVERIFY(songmap::overviewStripPicture(model, 30, -5).played.isEmpty());
    }

    void stripColours() {
        // rgb() leaves the alpha out, so the end colours are compared here and the opacity on its
        // own below.
        QCOMPARE(songmap::stripPlayedColor(1).rgb(), QColor(0x4FE3FF).rgb());
        QCOMPARE(songmap::stripPlayedColor(0).rgb(), QColor(0x8B6CFF).rgb());
        QCOMPARE(songmap::stripPlayedColor(notANumber).rgb(), QColor(0x8B6CFF).rgb());
        // The wider tolerance leaves room for alpha rounded to 255 steps: 158 / 255 is 0.6196.
        QVERIFY(near(songmap::stripPlayedColor(0.5).alphaF(), 0.62, 0.003));
    }

    void stripMarker() {
        engine::SongMapModel model = song(16);
        const songmap::OverviewMarkerGeometry short16 =
            songmap::overviewMarker(model, 10, 1000, 40);
        QCOMPARE(short16.first, 0.0);
        QCOMPARE(short16.window, QRectF(44, 7, 912, 26));
        // The chip sits 5 pt in from the window's top left corner.
        QCOMPARE(short16.chipAt, QPointF(49, 12));
        QCOMPARE(short16.playheadX, 44 + 57 * 10.0);
        QCOMPARE(short16.lineWidth, 1.0);
        QVERIFY(!short16.frontierLine);

        model.songBars = 64;
        model.reviewing = true;
        model.frontier = 50;
        const songmap::OverviewMarkerGeometry scrolled =
            songmap::overviewMarker(model, 40, 1000, 40);
        // The first bar is the one at the view's left margin: scrolled by 1184 pt at 38 pt a bar,
        // that is bar 31.16. The strip takes over the map's own scroll rule, so the two must
        // change together.
        QVERIFY(near(scrolled.first, 1184.0 / 38));
        QVERIFY(near(scrolled.window.width(), 912.0 * 24 / 64));
        QCOMPARE(scrolled.lineWidth, 1.5);
        QVERIFY(scrolled.reviewing);
        // The strip squeezes the whole song between its margins, so bar 50 of 64 lies at 44 +
        // 712.5 = 756.5 however far the map is scrolled.
        QCOMPARE(scrolled.frontierLine->x1(), 44 + 912.0 * 50 / 64);

        // A song of no bars still shows a window 16 pt wide.
        model.songBars = 0;
        QCOMPARE(songmap::overviewMarker(model, 0, 1000, 40).window.width(), 16.0);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it;
// without that its meta-object code would be missing.
VELMORIN_TEST(tst_mapgeometry, MapGeometryTest, Gui)
#include "tst_mapgeometry.moc"
