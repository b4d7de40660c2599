/*
 * Checks the geometry that buildMapLayout computes for a song map: step nodes, the fan of options,
 * ghost forks, loop labels, and the texts around them. A test fills an engine::SongMapModel from
 * fixtures, lays it out and compares the resulting MapLayout with expected coordinates. On the
 * usual 1000 by 300 map a bar lies at x = 44 + 912 * bar / bars and an energy e from 0 to 1 at y =
 * 180 - 130 * e; many expected numbers follow from these two formulas. Forks and fan rows point
 * into layout.labels by index, so the order of that list matters too.
 */
#include "MapFixtures.h"
#include "TestClass.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapLabels.h"
#include "songmap/model/MapLayout.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace mapfixtures;
using songmap::buildMapLayout;
using songmap::MapLabel;
using songmap::MapLayout;

namespace {

// NaN compares false with everything, so an ordinary range check lets it through. The rows using
// it expect the layout to fall back to finite values instead.
constexpr double nanInput = std::numeric_limits<double>::quiet_NaN();

// The default size is what the expected coordinates in most tests are worked out for; changing
// 1000 or 300 here shifts them all.
MapLayout layoutOf(const engine::SongMapModel& model, double w = 1000, double h = 300) {
    return buildMapLayout(model, w, h, metrics());
}

// Visibility has to match exactly, so the shown and the hidden labels of a kind are counted by two
// calls whose sum is the total for that kind.
qsizetype countOf(const MapLayout& layout, MapLabel::Kind kind, bool visible) {
    return std::count_if(layout.labels.cbegin(), layout.labels.cend(),
                         [&](const MapLabel& l) { return l.kind == kind && l.visible == visible; });
}

// Measures with the same metrics object that layoutOf hands to the layout, so expected widths
// follow the loaded face instead of being fixed numbers.
double labelWidth(const QString& text, const songmap::MapLabelStyle& style) {
    return songmap::mapLabelWidth(metrics(), text, style);
}

} // namespace

// Qt Test runs the private slots as test functions. A slot named like another plus _data runs
// before it and fills its table, and the test then runs once per row, so the two names must stay
// in step.
class MapLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the other slots and skips them if it fails. Label widths, and with
    // them the fan end and label placement, depend on the loaded face, so a fallback face would
    // make later failures misleading.
    void initTestCase() { QVERIFY2(metrics().fromFiles(), "the shipped text face must load"); }

    void headWithoutSteps_data() {
        // Column types are matched at run time by both the rows and QFETCH. That is why the rows
        // write 300.0 and qint64(16): a plain 300 or 16 would be an int and stop the test.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<QPointF>("head");
        QTest::addColumn<double>("fanX");
        // 16 bars on 1000 pt: 57 pt a bar; head bar 2 at x 158 beats 44 + 110.
        QTest::newRow("16 bars") << 1000.0 << 300.0 << qint64(16) << QPointF(44, 164.4) << 158.0;
        // 64 bars: bar 2 at 72.5, so head.x + 110 = 154 counts.
        QTest::newRow("64 bars") << 1000.0 << 300.0 << qint64(64) << QPointF(44, 164.4) << 154.0;
        // A song of 0 bars divides by 1: bar 2 lies at 44 + 912 * 2.
        QTest::newRow("0 bars") << 1000.0 << 300.0 << qint64(0) << QPointF(44, 164.4) << 921.0;
        // Narrower than the margins: usable width 1; the fan end is pulled back
        // left of the head by the right margin.
        QTest::newRow("below the usable minimum")
            << 60.0 << 300.0 << qint64(16) << QPointF(44, 164.4) << 60.0 - 19 - 60;
    }
    void headWithoutSteps() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(qint64, bars);
        QFETCH(QPointF, head);
        QFETCH(double, fanX);
        engine::SongMapModel model = song(bars);
        // Ghosts need a step to hang from. With an empty path neither of these, not even the one
        // on bar 0, may leave a fork or a label behind.
        model.ghosts = {ghost(0, {QStringLiteral("lost")}), ghost(4, {QStringLiteral("gone")})};
        const MapLayout layout = layoutOf(model, width, height);
        QVERIFY(layout.steps.isEmpty());
        QVERIFY(layout.nodes.isEmpty());
        QVERIFY(layout.forks.isEmpty());
        QVERIFY(layout.fan.isEmpty());
        // Without steps the head sits at bar 0, at the height of energy 0.12: 180 - 130 * 0.12 =
        // 164.4.
        QCOMPARE(layout.head, head);
        // The fan end is the larger of the x two bars past the head and head.x + 110, then capped
        // at width - 19 - 60 when there are no options. For 0 bars the cap decides: 44 + 912 * 2 =
        // 1868 is cut to 1000 - 19 - 60 = 921.
        QCOMPARE(layout.fanX, fanX);
        QVERIFY(layout.labels.isEmpty());
        QCOMPARE(layout.hidden, 0);
        QCOMPARE(layout.size, QSizeF(width, height));
    }

    void nodePositions_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<double>("energy");
        QTest::addColumn<QPointF>("node");
        // Bar 8 of 16 gives 44 + 912 * 8 / 16 = 500, and energy 0.5 gives 180 - 65 = 115.
        QTest::newRow("middle") << 1000.0 << 300.0 << qint64(16) << qint64(8) << 0.5
                                << QPointF(500, 115);
        QTest::newRow("energy below 0")
            << 1000.0 << 300.0 << qint64(16) << qint64(0) << -0.4 << QPointF(44, 180);
        QTest::newRow("energy above 1")
            << 1000.0 << 300.0 << qint64(16) << qint64(16) << 1.7 << QPointF(956, 50);
        // An energy that is not a number counts as 0 and lands on the lowest line, while x is
        // still taken from the bar: 44 + 57 * 4 = 272.
        QTest::newRow("energy not a number")
            << 1000.0 << 300.0 << qint64(16) << qint64(4) << nanInput << QPointF(272, 180);
        QTest::newRow("0 bars") << 1000.0 << 300.0 << qint64(0) << qint64(1) << 0.0
                                << QPointF(956, 180);
        // The margins take 44 on each side, so nothing is left and the usable width is held at 1:
        // bar 2 of 4 lies at 44 + 0.5.
        QTest::newRow("width 88: usable 1")
            << 88.0 << 300.0 << qint64(4) << qint64(2) << 0.0 << QPointF(44.5, 180);
        // Falls back to the same usable width of 1, so the last bar lies at 44 + 1.
        QTest::newRow("width not a number")
            << nanInput << 300.0 << qint64(4) << qint64(4) << 0.0 << QPointF(45, 180);
        QTest::newRow("negative height: every energy at 0")
            << 1000.0 << -20.0 << qint64(4) << qint64(0) << 1.0 << QPointF(44, 0);
        // The width leaves exactly 38 pt a bar between the margins, which keeps the expected x a
        // whole number even at the far end of a long song.
        QTest::newRow("4096 bars") << 4096.0 * 38 + 88 << 300.0 << qint64(4096) << qint64(4095)
                                   << 0.25 << QPointF(44 + 38 * 4095, 147.5);
    }
    void nodePositions() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(qint64, bars);
        QFETCH(qint64, bar);
        QFETCH(double, energy);
        QFETCH(QPointF, node);
        engine::SongMapModel model = song(bars);
        model.path = {step(bar, QStringLiteral("x"), energy)};
        const MapLayout layout = layoutOf(model, width, height);
        QCOMPARE(layout.nodes.size(), 1);
        QCOMPARE(layout.nodes[0], node);
        // With a single step the head is that step's node, not the resting place used for an empty
        // path.
        QCOMPARE(layout.head, node);
        // The width row with NaN would otherwise spread into the fan end, which is derived from
        // the width as well.
        QVERIFY(std::isfinite(layout.fanX));
    }

    void stepsSortedStably() {
        engine::SongMapModel model = song(16);
        // The two steps on bar 4 are listed as b, then c, with the earlier bar between them. Only
        // a stable sort by bar gives a, b, c for certain.
        model.path = {step(4, QStringLiteral("b")), step(2, QStringLiteral("a")),
                      step(4, QStringLiteral("c"))};
        model.ghosts = {ghost(4, {QStringLiteral("other")})};
        const MapLayout layout = layoutOf(model);
        QStringList order;
        for (const engine::PathStep& s : layout.steps) {
            order.append(s.label);
        }
        QCOMPARE(order, QStringList({"a", "b", "c"}));
        // The ghost hangs from the first step on its bar and leaves from the one before.
        QCOMPARE(layout.forks.size(), 1);
        // Owner is an index into the sorted steps, not into model.path: 1 is b here, although b
        // was given first.
        QCOMPARE(layout.forks[0].owner, 1);
        QCOMPARE(layout.forks[0].from, layout.nodes[0]);
    }

    void ghostAnchors_data() {
        QTest::addColumn<qint64>("ghostBar");
        QTest::addColumn<qsizetype>("owner"); // -1: no fork
        // Steps at bars 2, 6 and 10.
        QTest::newRow("on the first step") << qint64(2) << qsizetype(0);
        QTest::newRow("between steps: the earlier") << qint64(8) << qsizetype(1);
        QTest::newRow("on a later step") << qint64(10) << qsizetype(2);
        QTest::newRow("after the last step") << qint64(14) << qsizetype(2);
        QTest::newRow("before the first step") << qint64(1) << qsizetype(-1);
    }
    void ghostAnchors() {
        QFETCH(qint64, ghostBar);
        QFETCH(qsizetype, owner);
        engine::SongMapModel model = song(16);
        // The energies differ so that each node has its own y, and a fork starting from the wrong
        // step cannot match by chance.
        model.path = {step(2, QString(), 0.5), step(6, QString(), 0.2), step(10, QString(), 0.8)};
        model.ghosts = {ghost(ghostBar, {QStringLiteral("alt")})};
        const MapLayout layout = layoutOf(model);
        // A ghost before the first step has no owner and is dropped entirely. It must not turn up
        // as a hidden label either, so both visibilities are counted.
        if (owner < 0) {
            QVERIFY(layout.forks.isEmpty());
            QCOMPARE(countOf(layout, MapLabel::Kind::ghost, true) +
                         countOf(layout, MapLabel::Kind::ghost, false),
                     0);
            return;
        }
        QCOMPARE(layout.forks.size(), 1);
        const songmap::GhostFork& fork = layout.forks[0];
        QCOMPARE(fork.owner, owner);
        const QPointF node = layout.nodes[owner];
        // The first step has no predecessor to branch from, so its fork starts 46 pt to the left
        // of its own node at the same height.
        const QPointF from = owner == 0 ? node - QPointF(46, 0) : layout.nodes[owner - 1];
        QCOMPARE(fork.from, from);
        // A fork spans at least 30 pt. For the first step at x 158 it starts at 112, so the
        // minimum end of 142 lies left of the node and the node's x is used.
        QCOMPARE(fork.to.x(), std::max(node.x(), from.x() + 30));
        QCOMPARE(layout.labels[fork.label].owner, owner);
        QCOMPARE(layout.labels[fork.label].kind, MapLabel::Kind::ghost);
    }

    void fanRows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<double>>("rows");
        QTest::addColumn<qsizetype>("overlaps");
        // H 300: energy 0.5 at 115, bottom limit 276.
        QTest::newRow("eight equal, roomy: 15 apart")
            << 8 << 0.5 << 300.0 << QList<double>{115, 130, 145, 160, 175, 190, 205, 220}
            << qsizetype(0);
        // Eight rows 15 apart from 180 would end at 285, which is 9 past the limit of 276, so the
        // whole stack moves up by 9 and starts at 171.
        QTest::newRow("eight equal at the bottom: pushed up")
            << 8 << 0.0 << 300.0 << QList<double>{171, 186, 201, 216, 231, 246, 261, 276}
            << qsizetype(0);
        // H 180: bottom 156, gap (156 - 36) / 7 = 17.1 -> 15; rows from 108 overflow by 57.
        QTest::newRow("eight equal, shorter")
            << 8 << 0.0 << 180.0 << QList<double>{51, 66, 81, 96, 111, 126, 141, 156}
            << qsizetype(0);
        // H 160: bottom 136, gap 100 / 7 = 14.29.
        QTest::newRow("eight equal, gap below 15")
            << 8 << 1.0 << 160.0 << QList<double>{36,
                                                  36 + 100.0 / 7,
                                                  36 + 200.0 / 7,
                                                  36 + 300.0 / 7,
                                                  36 + 400.0 / 7,
                                                  36 + 500.0 / 7,
                                                  36 + 600.0 / 7,
                                                  136}
            << qsizetype(0);
        // H 120: bottom 96, gap never below 12; squeezed against the bottom
        // after the push down from 36, the last three rows share y 96.
        QTest::newRow("eight equal, too short: squeezed")
            << 8 << 1.0 << 120.0 << QList<double>{36, 48, 60, 72, 84, 96, 96, 96} << qsizetype(3);
        // A lone option stays at the height of its energy: 180 - 130 * 0.3 = 141.
        QTest::newRow("one option: no spreading")
            << 1 << 0.3 << 300.0 << QList<double>{141} << qsizetype(0);
        QTest::newRow("one option, tiny map: bottom wins")
            << 1 << 0.3 << 50.0 << QList<double>{26} << qsizetype(0);
    }
    void fanRows() {
        QFETCH(int, count);
        QFETCH(double, energy);
        QFETCH(double, height);
        QFETCH(QList<double>, rows);
        QFETCH(qsizetype, overlaps);
        engine::SongMapModel model = song(16);
        model.options = eightOptions(energy).mid(0, count);
        const MapLayout layout = layoutOf(model, 1000, height);
        QCOMPARE(layout.fan.size(), rows.size());
        for (qsizetype j = 0; j < rows.size(); ++j) {
            // Some rows are sums of sevenths and not exact in binary, hence the tolerance; the
            // message tells which row was off and where it landed.
            QVERIFY2(std::abs(layout.fan[j].y - rows[j]) < 1e-9,
                     qPrintable(QStringLiteral("row %1 at %2").arg(j).arg(layout.fan[j].y)));
            // Equal energies keep the model's order; each row's label comes first.
            QCOMPARE(layout.fan[j].id, j);
            QCOMPARE(layout.fan[j].label, j);
            const MapLabel& label = layout.labels[j];
            QCOMPARE(label.kind, MapLabel::Kind::option);
            QVERIFY(label.visible);
            // The text starts 7 pt right of the fan's end. Option labels are expected to be
            // visible in every row of the table, even where the map is too short to keep them
            // apart.
            QCOMPARE(label.at, QPointF(layout.fanX + 7, layout.fan[j].y));
            QCOMPARE(label.rect.height(), 12.0);
        }
        // Labels are 12 high, so rows 12 apart only touch and do not count. On the 120 pt map the
        // overlaps come from the three rows that share y 96.
        QCOMPARE(layout.overlaps, overlaps);
    }

    void fanSortedByEnergy() {
        engine::SongMapModel model = song(16);
        // Given in an order that matches neither rising nor falling energy, so the fan has to
        // sort: higher energy lies higher on the map and comes first.
        model.options = {option(0, QStringLiteral("low"), 0.1),
                         option(1, QStringLiteral("high"), 0.9),
                         option(2, QStringLiteral("mid"), 0.5)};
        // Armed names the option's id, not its row in the fan. Id 2 has the middle energy, so
        // after sorting it is row 1 that must be armed and bold.
        model.armed = 2;
        const MapLayout layout = layoutOf(model);
        QCOMPARE(layout.fan.size(), 3);
        QCOMPARE(layout.fan[0].id, 1);
        QCOMPARE(layout.fan[1].id, 2);
        QCOMPARE(layout.fan[2].id, 0);
        QVERIFY(layout.fan[1].armed);
        QVERIFY(!layout.fan[0].armed);
        QCOMPARE(layout.fan[0].hue, QStringLiteral("build"));
        QVERIFY(layout.labels[layout.fan[1].label].bold);
        QVERIFY(!layout.labels[layout.fan[0].label].bold);
    }

    void optionLabelTexts_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // The text is id + 1, two spaces and the label in upper case. A char literal is stored in
        // a QString column as UTF-8 text, which the sharp s below relies on.
        QTest::newRow("key 8 drop") << qint64(7) << "drop"
                                    << "8  DROP";
        // Upper-casing can lengthen a text: six letters become seven, so a length taken before the
        // conversion would be wrong.
        QTest::newRow("german sharp s") << qint64(0) << "straße"
                                        << "1  STRASSE";
        QTest::newRow("fourteen stays whole") << qint64(2) << "abcdefghijklmn"
                                              << "3  ABCDEFGHIJKLMN";
        // Past fourteen characters the label keeps thirteen and gets an ellipsis, so the result is
        // fourteen again. The key and its two spaces are not part of that count.
        QTest::newRow("fifteen shortened")
            << qint64(3) << "abcdefghijklmno" << QStringLiteral("4  ABCDEFGHIJKLM\u2026");
        QTest::newRow("empty") << qint64(4) << ""
                               << "5  ";
    }
    void optionLabelTexts() {
        QFETCH(qint64, id);
        QFETCH(QString, label);
        QFETCH(QString, text);
        engine::SongMapModel model = song(16);
        model.options = {option(id, label, 0.5)};
        const MapLayout layout = layoutOf(model);
        QCOMPARE(layout.labels.size(), 1);
        QCOMPARE(layout.labels[0].text, text);
        // For options, full keeps the label as the model spells it, neither shortened nor
        // upper-cased, and raw stays empty; ghost labels fill both fields differently.
        QCOMPARE(layout.labels[0].full, label);
        QVERIFY(layout.labels[0].raw.isEmpty());
        QCOMPARE(layout.labels[0].owner, id);
        QCOMPARE(layout.labels[0].fontSize, 9.0);
        QCOMPARE(layout.labels[0].tracking, 0.4);
    }

    void fanEndsBeforeTheWidestLabel() {
        engine::SongMapModel model = song(16);
        // Bar 14 lies at 44 + 57 * 14 = 842, so head.x + 110 = 952 already exceeds the cap and the
        // label's width decides where the fan ends.
        model.path = {step(14, QStringLiteral("late"))};
        model.options = {option(0, QStringLiteral("a very long option name"), 0.5)};
        const MapLayout layout = layoutOf(model);
        const double widest =
            labelWidth(QStringLiteral("1  A VERY LONG O\u2026"), songmap::optionLabelStyle(false));
        // Without options the cap reserves 60 pt. A wider text makes sure the measured width is
        // what gets tested, not that minimum.
        QVERIFY(widest > 60);
        QCOMPARE(layout.fanX, 1000 - 19 - widest);
        // Follows from the line above: the label starts at fanX + 7, and 1000 - 19 + 7 leaves 12
        // pt to the right edge.
        QCOMPARE(layout.labels[0].rect.right(), 1000 - 12.0);
    }

    void labelCounts_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("ghostTexts");
        QTest::addColumn<qsizetype>("visiblePath");
        QTest::addColumn<qsizetype>("visibleGhosts");
        QTest::addColumn<qsizetype>("hidden");
        const QStringList five{"one", "two", "three", "four", "five"};
        QTest::newRow("roomy: three ghosts of five show")
            << 300.0 << five << qsizetype(2) << qsizetype(3) << qsizetype(2);
        QTest::newRow("roomy, two ghosts")
            << 300.0 << QStringList{"one", "two"} << qsizetype(2) << qsizetype(2) << qsizetype(0);
        // Too short for any label: minY >= 28 and maxY <= H - 17 cannot both hold.
        QTest::newRow("too short: all hidden")
            << 50.0 << five << qsizetype(0) << qsizetype(0) << qsizetype(7);
    }
    void labelCounts() {
        QFETCH(double, height);
        QFETCH(QStringList, ghostTexts);
        QFETCH(qsizetype, visiblePath);
        QFETCH(qsizetype, visibleGhosts);
        QFETCH(qsizetype, hidden);
        engine::SongMapModel model = song(16);
        // Two labelled steps and one without a label (it gets none).
        model.path = {step(2, QStringLiteral("intro"), 0.4), step(4, QString(), 0.5),
                      step(8, QStringLiteral("rise"), 0.5)};
        model.ghosts = {ghost(8, ghostTexts)};
        const MapLayout layout = layoutOf(model, 1000, height);
        QCOMPARE(countOf(layout, MapLabel::Kind::path, true), visiblePath);
        QCOMPARE(countOf(layout, MapLabel::Kind::ghost, true), visibleGhosts);
        // Hidden counts path and ghost labels that were created but not shown. The step without a
        // label creates none and so never adds to it.
        QCOMPARE(layout.hidden, hidden);
        QCOMPARE(countOf(layout, MapLabel::Kind::path, false) +
                     countOf(layout, MapLabel::Kind::ghost, false),
                 hidden);
        // Every ghost text has a fork, hidden or not.
        QCOMPARE(layout.forks.size(), ghostTexts.size());
        QCOMPARE(layout.overlaps, 0);
    }

    void ghostLabelPlaces() {
        engine::SongMapModel model = song(16);
        model.path = {step(4, QStringLiteral("verse"), 0.5)}; // node (272, 115)
        model.ghosts = {ghost(4, {"one", "two", "three", "four", "five"})};
        const MapLayout layout = layoutOf(model);
        // Relative to the node at 115 the branches end 30 and 56 below, then 30 and 56 above. The
        // fifth ends at 50, the height of energy 1 on this map.
        const QList<double> ys{145, 171, 85, 59, 50};
        const QList<bool> shown{true, true, true, false, false};
        QCOMPARE(layout.forks.size(), 5);
        for (qsizetype m = 0; m < 5; ++m) {
            const songmap::GhostFork& fork = layout.forks[m];
            const MapLabel& label = layout.labels[fork.label];
            // The only step is also the first, so each branch starts 46 pt left of the node: 272 -
            // 46 = 226.
            QCOMPARE(fork.from, QPointF(226, 115));
            QCOMPARE(fork.to, QPointF(272, ys[m]));
            QCOMPARE(label.visible, shown[m]);
            QCOMPARE(label.at, QPointF(278, ys[m]));
            // The label's box begins 4 pt before the fork's end, while the text anchor checked
            // above it lies 6 pt after.
            QCOMPARE(label.rect.left(), 268.0);
            QCOMPARE(label.rect.center().y(), ys[m]);
            // Raw is the model's text untouched and full is its upper-case form. The box is
            // measured from text, the string that is drawn, which may be shorter than full.
            QCOMPARE(label.raw, model.ghosts[0].labels[m]);
            QCOMPARE(label.full, model.ghosts[0].labels[m].toUpper());
            QCOMPARE(label.rect.width(), labelWidth(label.text, songmap::ghostLabelStyle()));
        }
        QCOMPARE(layout.hidden, 2);
    }

    void pathLabelFirstTry() {
        engine::SongMapModel model = song(16);
        // The nodes lie at x 158 and 500, far enough apart that neither label blocks the other and
        // both take their first choice.
        model.path = {step(2, QStringLiteral("older"), 0.5), step(8, QStringLiteral("newer"), 0.5)};
        const MapLayout layout = layoutOf(model);
        // Newest first: above its node; the older one starts below.
        QCOMPARE(layout.labels.size(), 2);
        const MapLabel& newest = layout.labels[0];
        const MapLabel& older = layout.labels[1];
        // Labels are listed newest first while steps run oldest first, so label 0 belongs to step
        // 1.
        QCOMPARE(newest.owner, 1);
        QCOMPARE(newest.text, QStringLiteral("NEWER"));
        QCOMPARE(newest.rect.center(), layout.nodes[1] + QPointF(0, -15));
        QCOMPARE(older.owner, 0);
        QCOMPARE(older.rect.center(), layout.nodes[0] + QPointF(0, 15));
        QCOMPARE(newest.at, QPointF(newest.rect.left(), newest.rect.center().y()));
        QVERIFY(newest.bold);
        QCOMPARE(newest.fontSize, 9.5);
    }

    void newestLabelBesideItsNode() {
        // Six unlabelled steps one bar earlier (20 pt left) block every
        // offset above and below the newest node, centred and shifted left;
        // the label moves right, 4 pt before the node.
        engine::SongMapModel model = song(16);
        const double y0 = 115;
        for (const double dy : {-15.0, 15.0, -29.0, 29.0, -43.0, 43.0}) {
            // Inverts y = 180 - 130 * energy to put a blocking node at a chosen height. For dy =
            // -43 that is y 72 and energy 108 / 130; all six stay between 0 and 1, so none is
            // clamped.
            model.path.append(step(7, QString(), (180 - (y0 + dy)) / 130));
        }
        model.path.append(step(8, QStringLiteral("beside"), 0.5));
        // Width 408 leaves 320 pt for 16 bars, or 20 a bar, which brings the blockers on bar 7 to
        // x 184, close enough to obstruct the label at 204.
        const MapLayout layout = buildMapLayout(model, 408, 300, metrics());
        QCOMPARE(layout.nodes.last(), QPointF(204, y0));
        QCOMPARE(layout.labels.size(), 1);
        const MapLabel& label = layout.labels[0];
        QVERIFY(label.visible);
        QCOMPARE(label.rect.left(), 200.0);
        // The shifted label returns to the first offset, 15 above the node, where only the place
        // to the right is still free.
        QCOMPARE(label.rect.center().y(), y0 - 15);
    }

    void loopLabels_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<bool>("title");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("four bars")
            << 1000.0 << qint64(4) << qint64(4) << true << QStringList{"1/4", "2/4", "3/4", "4/4"};
        QTest::newRow("one bar") << 1000.0 << qint64(4) << qint64(1) << true << QStringList{"1/1"};
        // A loop of 0 bars gets neither title nor numbers; for the numbers' positions the bar
        // count is also the divisor.
        QTest::newRow("no bars") << 1000.0 << qint64(4) << qint64(0) << false << QStringList{};
        // 4096 bars is the longest loop that gets labels, as the huge song shows; one more and the
        // layout adds none.
        QTest::newRow("more than 4096")
            << 1000.0 << qint64(0) << qint64(4097) << false << QStringList{};
        // 60 pt wide: the title fits at neither end, the number still does.
        QTest::newRow("no room for the title")
            << 60.0 << qint64(0) << qint64(1) << false << QStringList{"1/1"};
    }
    void loopLabels() {
        QFETCH(double, width);
        QFETCH(qint64, start);
        QFETCH(qint64, bars);
        QFETCH(bool, title);
        QFETCH(QStringList, numbers);
        engine::SongMapModel model = song(16);
        model.loop = engine::LoopSpan{start, bars};
        const MapLayout layout = layoutOf(model, width, 300);
        QStringList shownNumbers;
        bool hasTitle = false;
        for (const MapLabel& label : layout.labels) {
            QCOMPARE(label.kind, MapLabel::Kind::loop);
            // Loop labels that find no room are left out of the list instead of being kept as
            // hidden, so each one present must be visible and hidden stays 0.
            QVERIFY(label.visible);
            // Owner -1 marks the title; the numbers carry their index within the loop, from 0.
            if (label.owner == -1) {
                hasTitle = true;
                QCOMPARE(label.text, QStringLiteral("LOOP %1").arg(bars));
                QCOMPARE(label.rect.top(), 32.0);
                continue;
            }
            shownNumbers.append(label.text);
            // Centred in its bar just above the ruler.
            const double xs = songmap::mapXOf(double(start), width, 16);
            const double xe = songmap::mapXOf(double(start + bars), width, 16);
            // For a loop of 4 bars from bar 4 the span is 272 to 500, so number 0 is centred at
            // 272 + 228 * 0.5 / 4 = 300.5 and the next ones follow 57 pt apart.
            QCOMPARE(label.rect.center().x(),
                     xs + (xe - xs) * (double(label.owner) + 0.5) / double(bars));
            QCOMPARE(label.rect.top(), 300.0 - 31);
        }
        QCOMPARE(hasTitle, title);
        QCOMPARE(shownNumbers, numbers);
        QCOMPARE(layout.hidden, 0);
    }

    void loopTitleRightAligned() {
        engine::SongMapModel model = song(16);
        model.loop = engine::LoopSpan{4, 4}; // 272 to 500
        const MapLayout layout = layoutOf(model);
        const MapLabel& title = layout.labels[0];
        QCOMPARE(title.owner, -1);
        QCOMPARE(title.rect.right(), 500.0 - 8);
        QVERIFY(title.bold);
        QCOMPARE(title.tracking, 0.8);
    }

    void labelOrder() {
        engine::SongMapModel model = song(16);
        model.path = {step(2, QStringLiteral("a"), 0.3), step(6, QStringLiteral("b"), 0.6)};
        model.ghosts = {ghost(2, {QStringLiteral("early")}), ghost(6, {QStringLiteral("late")})};
        model.options = {option(0, QStringLiteral("go"), 0.5)};
        model.loop = engine::LoopSpan{8, 2};
        const MapLayout layout = layoutOf(model);
        QList<MapLabel::Kind> kinds;
        QStringList texts;
        for (const MapLabel& label : layout.labels) {
            kinds.append(label.kind);
            texts.append(label.text);
        }
        using K = MapLabel::Kind;
        // Options come first, which lets fan row j use label j, then the loop's title and numbers,
        // then path labels and ghost labels, each newest first. Labels placed earlier keep their
        // spot, so this order is also the priority when space is short.
        QCOMPARE(kinds, (QList<K>{K::option, K::loop, K::loop, K::loop, K::path, K::path, K::ghost,
                                  K::ghost}));
        QCOMPARE(texts, (QStringList{"1  GO", "LOOP 2", "1/2", "2/2", "B", "A", "LATE", "EARLY"}));
    }

    void labelsStayInsideTheMap() {
        // Many steps with long labels in every script, and a loop, on a short
        // map: whatever is visible keeps inside the label area and clear of
        // everything placed before it.
        engine::SongMapModel model = song(64);
        // The words mix accents, half-width and right-to-left text, joined emoji, stacked
        // combining marks and one very long word, so cutting by code units instead of graphemes
        // would show.
        const QStringList words{"déjà vu encore une fois",
                                "ﾃｽﾄ テスト 日本語",
                                "שלום עולם",
                                "👩‍👩‍👧‍👦 family 👍🏽",
                                "e\u0301\u0301\u0301",
                                QString(200, QLatin1Char('w'))};
        for (qint64 i = 0; i < 64; ++i) {
            model.path.append(step(i, words[i % words.size()], (i % 7) / 6.0));
            // The word is shifted by one so that a step and its ghost carry different texts.
            model.ghosts.append(ghost(i, {words[(i + 1) % words.size()], QStringLiteral("x")}));
        }
        model.options = eightOptions(0.6);
        model.loop = engine::LoopSpan{10, 16};
        const MapLayout layout = layoutOf(model, 1400, 220);
        const double W = 1400, H = 220;
        for (const MapLabel& label : layout.labels) {
            QCOMPARE(label.rect.height(), 12.0);
            QVERIFY(std::isfinite(label.rect.width()) && label.rect.width() > 0);
            // Hidden labels claim no space, and option labels follow their fan rows instead of the
            // label area, so the limits below do not apply to them.
            if (!label.visible || label.kind == MapLabel::Kind::option) {
                continue;
            }
            QVERIFY(label.rect.top() >= 28 && label.rect.bottom() <= H - 17);
            QVERIFY(label.rect.left() >= 2 && label.rect.right() <= W - 2);
            QVERIFY(songmap::graphemeCount(label.text) <= 14);
        }
        QCOMPARE(layout.overlaps, 0);
        // Proves that the map was really crowded; with room for everything the checks above would
        // say little.
        QVERIFY(layout.hidden > 0);
    }

    void hugeSong() {
        // 4096 bars, a step and a ghost of three texts on every bar, a loop
        // over the whole song, on the full width a 1000-pt view scrolls over.
        engine::SongMapModel model = song(4096);
        for (qint64 bar = 0; bar < 4096; ++bar) {
            model.path.append(step(bar, QStringLiteral("step %1").arg(bar), (bar % 11) / 10.0));
            model.ghosts.append(ghost(bar, {"swap", "drop", "fill"}));
        }
        model.options = eightOptions(0.5);
        model.loop = engine::LoopSpan{0, 4096};
        const double width = songmap::mapScrollOffset(0, 1000, 4096).fullWidth;
        const MapLayout layout = layoutOf(model, width, 300);
        QCOMPARE(layout.nodes.size(), 4096);
        // Each ghost sits on a bar with its own step, so none is dropped and all three texts get a
        // fork, whether their labels fit or not.
        QCOMPARE(layout.forks.size(), 3 * 4096);
        QCOMPARE(layout.overlaps, 0);
        QVERIFY(layout.hidden > 0);
        // Guards against a layout that avoids overlaps by hiding nearly everything; the bound is a
        // floor, not the exact count.
        QVERIFY(countOf(layout, MapLabel::Kind::path, true) > 1000);
        QVERIFY(countOf(layout, MapLabel::Kind::loop, true) > 1000);
        for (const MapLabel& label : layout.labels) {
            // Reads as an implication: loop labels must keep 2 pt from the left edge, while for
            // the other kinds only finite coordinates are required.
            QVERIFY(label.rect.left() >= 2 || label.kind != MapLabel::Kind::loop);
            QVERIFY(std::isfinite(label.rect.left()) && std::isfinite(label.rect.top()));
        }
    }

    void pureAndComparable() {
        engine::SongMapModel model = song(32);
        model.path = {step(0, QStringLiteral("intro")), step(4, QStringLiteral("verse"), 0.7)};
        model.ghosts = {ghost(4, {QStringLiteral("alt")})};
        model.options = eightOptions(0.4);
        const MapLayout a = layoutOf(model);
        const MapLayout b = layoutOf(model);
        // Equal input must give an equal layout, so nothing may carry over from one call to the
        // next.
        QVERIFY(a == b);
        engine::SongMapModel moved = model;
        // Shifts one node by 1.3 pt, from y 89 to 87.7; a comparison that ignored positions would
        // miss it. The width changed by half a point below tests the same for the size.
        moved.path[1].energy = 0.71;
        QVERIFY(!(layoutOf(moved) == a));
        QVERIFY(!(layoutOf(model, 1000.5) == a));
    }
};

VELMORIN_TEST(tst_maplayout, MapLayoutTest, Gui)
#include "tst_maplayout.moc"
