/*
 * Checks what the song map reports under a point: a node, a ghost label, a section header, the
 * playhead, a bar or nothing. The table of priorities runs against a layout placed by hand, so
 * that targets overlap on purpose and each row settles which one wins. The other tests change the
 * model, to leave bars without a section or the song without bars, and finally repeat the search
 * on a layout from buildMapLayout. Indices in results point into the layout's or the model's own
 * lists, so the order in the fixture matters.
 */
#include "MapFixtures.h"
#include "TestClass.h"
#include "songmap/model/MapHitTest.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace mapfixtures;
using songmap::MapHover;
using songmap::MapLabel;
using songmap::MapLayout;

namespace {

// Marks a row without a playhead, since the column holds a plain double; optionalOf() turns it
// into an empty optional.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

MapLabel labelAt(MapLabel::Kind kind, const QRectF& rect, qint64 owner, bool visible = true) {
    MapLabel label;
    label.kind = kind;
    label.rect = rect;
    label.at = QPointF(rect.left(), rect.center().y());
    label.owner = owner;
    label.visible = visible;
    return label;
}

// A 16-bar map 1000 x 300 (57 pt a bar from x 44) with sections at bars 0, 4
// and 8, one node high in the playhead band and one in the middle, and labels:
// 0 and 1 ghosts whose grown boxes overlap, 2 a hidden ghost of step 1,
// 3 a path label, 4 a ghost beside node 1.
struct Fixture {
    // Bars and layout must agree: the steps at bars 2 and 8 give the nodes' x, 44 + 2 * 57 = 158
    // and 44 + 8 * 57 = 500. Moving a label or a node shifts the distances that the rows below
    // rely on.
    engine::SongMapModel model = song(16);
    MapLayout layout;

    Fixture() {
        model.plan = {{QStringLiteral("intro"), 0, 4},
                      {QStringLiteral("verse"), 4, 4},
                      {QStringLiteral("chorus"), 8, 8}};
        model.path = {step(2, QString()), step(8, QString())};
        layout.size = QSizeF(1000, 300);
        layout.steps = model.path;
        layout.nodes = {QPointF(158, 40), QPointF(500, 115)};
        layout.labels = {
            labelAt(MapLabel::Kind::ghost, QRectF(300, 139, 40, 12), 0),
            labelAt(MapLabel::Kind::ghost, QRectF(300, 149, 40, 12), 0),
            labelAt(MapLabel::Kind::ghost, QRectF(600, 100, 40, 12), 1, false),
            labelAt(MapLabel::Kind::path, QRectF(700, 100, 40, 12), 1),
            labelAt(MapLabel::Kind::ghost, QRectF(505, 110, 40, 12), 1),
        };
    }
};

// NaN is unequal even to itself, so it has to be found with isnan and not by comparing with none.
std::optional<double> optionalOf(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

} // namespace

class MapHitTestTest : public QObject {
    Q_OBJECT
private slots:
    void priorities_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("playhead");
        QTest::addColumn<int>("revealed"); // -1: none
        QTest::addColumn<int>("kind");     // a MapHover::Kind, -1: no result
        QTest::addColumn<qint64>("index");
        const int node = int(MapHover::Kind::node);
        const int ghost = int(MapHover::Kind::ghost);
        const int header = int(MapHover::Kind::header);
        const int bar = int(MapHover::Kind::bar);
        const int playhead = int(MapHover::Kind::playhead);

        // The point is 8 pt from node 0 and 2 pt from the playhead. This high up the playhead
        // wins; further down, as at node 1, a node goes before the line.
        QTest::newRow("node inside the playhead band: playhead")
            << QPointF(158, 32) << 160.0 << -1 << playhead << qint64(0);
        QTest::newRow("same point without a playhead: node")
            << QPointF(158, 32) << none << -1 << node << qint64(0);
        QTest::newRow("node over the playhead line")
            << QPointF(500, 115) << 503.0 << -1 << node << qint64(1);
        // Inside label 4's box, but only 8 pt from node 1, and a node reaches 12 pt, the limit
        // included.
        QTest::newRow("node over a ghost label")
            << QPointF(508, 115) << none << -1 << node << qint64(1);
        QTest::newRow("12 pt from a node") << QPointF(500, 127) << none << -1 << node << qint64(1);
        QTest::newRow("ghost beside the node")
            << QPointF(545, 115) << none << -1 << ghost << qint64(4);
        // The centres are at y 145 and 155. At 152 they are 7 and 3 pt away, so label 1 wins; at
        // 150 both are 5 pt away and the lower index decides.
        QTest::newRow("overlapping ghosts: nearer centre")
            << QPointF(320, 152) << none << -1 << ghost << qint64(1);
        QTest::newRow("overlapping ghosts: tie goes to the earlier")
            << QPointF(320, 150) << none << -1 << ghost << qint64(0);
        QTest::newRow("ghost over the playhead line")
            << QPointF(320, 145) << 322.0 << -1 << ghost << qint64(0);
        // A ghost's box grows by 2 pt left and right and 4 pt above and below. Its left and top
        // edges belong to it, its right and bottom edges do not: 298 hits, 342 does not.
        QTest::newRow("grown box: left edge inside")
            << QPointF(298, 141) << none << -1 << ghost << qint64(0);
        QTest::newRow("grown box: right edge outside")
            << QPointF(342, 141) << none << -1 << bar << qint64(5);
        // A hidden ghost counts only while its own step, here 1, is the revealed one. Otherwise
        // the point falls through to the bar: (610 - 44) / 57 = 9.9, bar 9.
        QTest::newRow("hidden ghost not revealed")
            << QPointF(610, 106) << none << -1 << bar << qint64(9);
        QTest::newRow("hidden ghost of another step")
            << QPointF(610, 106) << none << 0 << bar << qint64(9);
        QTest::newRow("hidden ghost revealed")
            << QPointF(610, 106) << none << 1 << ghost << qint64(2);
        QTest::newRow("grown box: top edge inside")
            << QPointF(620, 96) << none << 1 << ghost << qint64(2);
        QTest::newRow("grown box: bottom edge outside")
            << QPointF(620, 116) << none << 1 << bar << qint64(10);
        QTest::newRow("a path label is not hit")
            << QPointF(710, 106) << none << -1 << bar << qint64(11);
        // 4 pt off the line still hits it, 6 pt does not, and then the bar beneath is found.
        QTest::newRow("playhead line") << QPointF(400, 200) << 404.0 << -1 << playhead << qint64(0);
        QTest::newRow("past the playhead line")
            << QPointF(400, 200) << 406.0 << -1 << bar << qint64(6);
        QTest::newRow("above the line: header")
            << QPointF(400, 10) << 400.0 << -1 << header << qint64(1);
        QTest::newRow("header band ends at 28")
            << QPointF(400, 27.9) << none << -1 << header << qint64(1);
        QTest::newRow("below the header band")
            << QPointF(400, 28) << none << -1 << bar << qint64(6);
        QTest::newRow("first section's header")
            << QPointF(60, 20) << none << -1 << header << qint64(0);
        // Bars cover x from 44 up to but not including 956. Outside them there is no result, not
        // the nearest bar.
        QTest::newRow("left of the bars") << QPointF(43.9, 200) << none << -1 << -1 << qint64(0);
        QTest::newRow("last bar") << QPointF(955.9, 200) << none << -1 << bar << qint64(15);
        QTest::newRow("the song's end") << QPointF(956, 200) << none << -1 << -1 << qint64(0);
    }
    void priorities() {
        QFETCH(QPointF, point);
        QFETCH(double, playhead);
        QFETCH(int, revealed);
        QFETCH(int, kind);
        QFETCH(qint64, index);
        const Fixture f;
        const std::optional<MapHover> hover =
            songmap::mapHitTest(f.model, f.layout, point, optionalOf(playhead),
                                revealed < 0 ? std::nullopt : std::optional<qsizetype>(revealed));
        // Rows without a result stop here; their index column is only a filler.
        if (kind < 0) {
            QVERIFY(!hover.has_value());
            return;
        }
        QVERIFY(hover.has_value());
        QCOMPARE(int(hover->kind), kind);
        QCOMPARE(hover->index, index);
    }

    void headerNeedsASection() {
        Fixture f;
        // x 400 lies in bar 6, before the only section starts at 8. The header band then gives
        // nothing and does not fall through to the bar; x 600 is bar 9 and finds section 0.
        f.model.plan = {{QStringLiteral("late"), 8, 8}};
        QVERIFY(
            !songmap::mapHitTest(f.model, f.layout, QPointF(400, 10), std::nullopt, std::nullopt));
        QCOMPARE(
            *songmap::mapHitTest(f.model, f.layout, QPointF(600, 10), std::nullopt, std::nullopt),
            MapHover::header(0));
        f.model.plan.clear();
        QVERIFY(
            !songmap::mapHitTest(f.model, f.layout, QPointF(400, 10), std::nullopt, std::nullopt));
    }

    void songOfNoBarsHasNoBars() {
        Fixture f;
        f.model.songBars = 0;
        // One point each for the header band, the bars and the exact left edge where bar 0 would
        // start. The plan still has sections, yet they are not found either.
        for (const QPointF p : {QPointF(400, 10), QPointF(400, 200), QPointF(44, 200)}) {
            QVERIFY(!songmap::mapHitTest(f.model, f.layout, p, std::nullopt, std::nullopt));
        }
    }

    void hitsABuiltLayout() {
        // The hidden fourth ghost text of a step is found once its step is revealed.
        engine::SongMapModel model = song(16);
        model.path = {step(4, QStringLiteral("verse"), 0.5)};
        model.ghosts = {ghost(4, {"one", "two", "three", "four"})};
        const MapLayout layout = songmap::buildMapLayout(model, 1000, 300, metrics());
        const MapLabel& fourth = layout.labels[layout.forks[3].label];
        // Makes sure the fourth text really is hidden; if the layout showed it, the checks below
        // would not test revealing.
        QVERIFY(!fourth.visible);
        const QPointF inside = fourth.rect.center();
        QCOMPARE(songmap::mapHitTest(model, layout, inside, std::nullopt, std::nullopt)->kind,
                 MapHover::Kind::bar);
        QCOMPARE(*songmap::mapHitTest(model, layout, inside, std::nullopt, qsizetype(0)),
                 MapHover::ghost(layout.forks[3].label));
        // The playhead at 44 + 4 * 57 = 272 runs straight through the node, and the node still
        // wins.
        QCOMPARE(*songmap::mapHitTest(model, layout, layout.nodes[0], 272.0, std::nullopt),
                 MapHover::node(0));
    }
};

VELMORIN_TEST(tst_maphittest, MapHitTestTest, Gui)
#include "tst_maphittest.moc"
