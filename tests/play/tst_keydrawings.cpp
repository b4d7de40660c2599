// The key row's drawings as numbers: the stack diagram's tiers, cells and
// changes, the countdown ring's fill and numeral, the glow's brightness, the
// key sizes and the time curves of the key's motions.

#include "TestClass.h"
#include "play/model/CountdownRingFace.h"
#include "play/model/KeyGlowLevel.h"
#include "play/model/KeyRowGeometry.h"
#include "play/model/Motion.h"
#include "play/model/StackDiagram.h"

#include <QTest>
#include <cmath>
#include <limits>

using play::StackCell;
using play::StackRow;

namespace {

using Kind = StackCell::Kind;

// Lets a whole tier be compared as one short text such as "drums:k,hat:d", so a mismatch prints
// the roles, their kinds and their order together. A kind that is neither kept nor added comes out
// as "d".
QChar kindLetter(Kind kind) {
    return kind == Kind::kept ? u'k' : kind == Kind::added ? u'a' : u'd';
}

} // namespace

// The functions under test take plain values and give plain values back, so no window or client is
// set up. QCOMPARE on doubles allows a relative error only, which is no help near zero; checks
// whose expected value may be 0 after arithmetic use an absolute margin instead.
class TestKeyDrawings : public QObject {
    Q_OBJECT

private slots:
    void tiers_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("tier");
        // The whole drum family shares the bottom tier, 0.
        for (const char* r : {"drums", "kick", "snare", "hat", "perc"}) {
            QTest::newRow(r) << QString::fromLatin1(r) << 0;
        }
        QTest::newRow("bass") << "bass" << 1;
        QTest::newRow("chords") << "chords" << 2;
        QTest::newRow("pads") << "pads" << 2;
        // The top tier also catches what the others don't know: an unknown role, an empty one, and
        // "Bass", since roles are matched by exact case. The "top" prefix keeps the empty role's
        // row name readable.
        for (const char* r :
             {"lead", "arp", "vocal", "fx", "you", "you2", "theremin", "", "Bass"}) {
            QTest::newRow(qPrintable(QStringLiteral("top %1").arg(QLatin1String(r))))
                << QString::fromLatin1(r) << 3;
        }
    }
    void tiers() {
        QFETCH(QString, role);
        QFETCH(int, tier);
        QCOMPARE(play::stackTier(role), tier);
    }

    // Each row: the lanes after the move, added and gone; the cells of each
    // tier (roles and kinds) and the change text shown (empty: none).
    void rows_data() {
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("cells");  // per tier "role:kind,…"
        QTest::addColumn<QStringList>("deltas"); // per tier

        // The kick is given before the drums but drawn after them: cells follow a fixed order of
        // roles, not the order of the stack. With no change, only the bottom tier says "0"; the
        // others stay blank.
        QTest::newRow("keeps every lane")
            << QStringList{"bass", "kick", "drums", "pads"} << QStringList{} << QStringList{}
            << QStringList{"drums:k,kick:k", "bass:k", "pads:k", ""}
            << QStringList{"0", "", "", ""};
        // A lane that has gone is still drawn, as a removed cell in its own tier, and counts as −1
        // there.
        QTest::newRow("removes bass not in the stack")
            << QStringList{"drums"} << QStringList{} << QStringList{"bass"}
            << QStringList{"drums:k", "bass:d", "", ""} << QStringList{"0", "\u22121", "", ""};
        // Being in the stack after the move outweighs being listed as gone, so the bass is neither
        // marked nor counted.
        QTest::newRow("gone but still in the stack is kept")
            << QStringList{"drums", "bass"} << QStringList{} << QStringList{"bass"}
            << QStringList{"drums:k", "bass:k", "", ""} << QStringList{"0", "", "", ""};
        // Each tier counts its own changes: the lost hat gives −1 at the bottom and the two new
        // lanes +2 at the top, not a net +1 for the key.
        QTest::newRow("adds two on top, drops one drum")
            << QStringList{"lead", "drums", "arp"} << QStringList{"lead", "arp"}
            << QStringList{"hat"} << QStringList{"drums:k,hat:d", "", "", "lead:a,arp:a"}
            << QStringList{"\u22121", "", "", "+2"};
        // The order is known roles, then unknown ones, then takes, so "weird" comes between "fx"
        // and "you1". The bottom tier has no cells here and so shows no "0".
        QTest::newRow("takes sort after the palette, by number")
            << QStringList{"you2", "you1", "fx", "weird"} << QStringList{"you1"} << QStringList{}
            << QStringList{"", "", "", "fx:k,weird:k,you1:a,you2:k"}
            << QStringList{"", "", "", "+1"};
        QTest::newRow("empty stack, nothing drawn")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{"", "", "", ""}
            << QStringList{"", "", "", ""};
        // Removed cells alone are enough for a tier to be drawn and to show its count.
        QTest::newRow("only a removal at the bottom")
            << QStringList{} << QStringList{} << QStringList{"kick", "snare"}
            << QStringList{"kick:d,snare:d", "", "", ""} << QStringList{"\u22122", "", "", ""};
    }
    void rows() {
        QFETCH(QStringList, after);
        QFETCH(QStringList, added);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, deltas);
        const QList<StackRow> rows = play::stackDiagramRows(after, added, gone, 132, 46);
        // Four rows come back even for an empty stack, so callers can index by tier.
        QCOMPARE(rows.size(), 4);
        for (int k = 0; k < 4; ++k) {
            QStringList got;
            for (const StackCell& cell : rows[k].cells) {
                got << cell.role + u':' + kindLetter(cell.kind);
            }
            // Joining the cells makes their order part of the check, not just their presence.
            QCOMPARE(got.join(u','), cells[k]);
            QCOMPARE(rows[k].showsDelta, !deltas[k].isEmpty());
            QCOMPARE(rows[k].deltaText, deltas[k]);
            // An unchanged "0" is fainter than a real change. Tiers with no text also carry 0.62,
            // though nothing of it shows.
            QCOMPARE(rows[k].deltaOpacity, deltas[k] == QLatin1String("0") ? 0.3 : 0.62);
        }
    }

    // Rows sit 11 apart from the bottom; cells are 15 × 9, 17 apart, centred
    // in the first min(W − 40, 88) points.
    void cellGeometry_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("x0");
        // 132 − 40 is 92, held to 88. Two cells take 17 + 15 = 32, which leaves 28 on each side.
        QTest::newRow("wide key, two cells") << 132.0 << 2 << (88.0 - 32) / 2;
        QTest::newRow("narrow key, one cell") << 100.0 << 1 << (60.0 - 15) / 2;
        // 100 − 40 leaves 60, while five cells take 4 × 17 + 15 = 83, so the first starts at
        // −11.5. Cells are neither shrunk nor dropped to fit.
        QTest::newRow("more than fit runs off the left") << 100.0 << 5 << (60.0 - 83) / 2;
    }
    void cellGeometry() {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, x0);
        QStringList after;
        for (int i = 0; i < count; ++i) {
            // The same role five times gives five cells: repeated lanes are not merged.
            after << QStringLiteral("lead");
        }
        const QList<StackRow> rows = play::stackDiagramRows(after, {}, {}, width, 46);
        // Tier k sits at 46 − 11 × (k + 1) − 2, so the bottom row is at 33 and the top one at 0.
        // Since y grows downwards, a higher tier has a smaller y.
        QCOMPARE(rows[0].y, 46.0 - 11 - 2);
        QCOMPARE(rows[3].y, 46.0 - 44 - 2);
        QCOMPARE(rows[3].cells.size(), count);
        // The cell's rectangle is relative to its row, hence a y of 0 in the top tier. The row's
        // own y has to be added when placing it.
        QCOMPARE(rows[3].cells[0].rect, QRectF(x0, 0, 15, 9));
        QCOMPARE(rows[3].cells.last().rect.x(), x0 + 17 * (count - 1));
    }

    void deltaTexts_data() {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << 3 << "+3";
        // The sign is U+2212, the true minus, and not the keyboard hyphen. Code that searches for
        // or parses this text has to expect that.
        QTest::newRow("down, minus sign") << -2 << "\u22122";
        QTest::newRow("none") << 0 << "0";
    }
    void deltaTexts() {
        QFETCH(int, delta);
        QFETCH(QString, text);
        QCOMPARE(play::stackDeltaText(delta), text);
    }

    void ringNumerals_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("numeral");
        // The time left is rounded up and then held between 1 and 4, so 3.2 shows 4, and exactly 2
        // stays 2. The numeral never reaches 0, even on the bar line.
        QTest::newRow("3.2 rounds up") << 3.2 << "4";
        QTest::newRow("0.4") << 0.4 << "1";
        QTest::newRow("exactly 0") << 0.0 << "1";
        QTest::newRow("exactly 2") << 2.0 << "2";
        QTest::newRow("beyond a bar held at 4") << 7.5 << "4";
        QTest::newRow("negative held at 1") << -1.0 << "1";
        // NaN needs its own care: it fails ordinary comparisons, and converting it to an integer
        // is undefined in C++.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "1";
    }
    void ringNumerals() {
        QFETCH(double, left);
        QFETCH(QString, numeral);
        QCOMPARE(play::ringNumeral(left), numeral);
    }

    void ringFaces_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("tailFrom");
        QTest::addColumn<bool>("head");
        QTest::addColumn<QString>("numeral");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("tooltip");

        const QString lands = QStringLiteral("lands on the next bar");
        QTest::newRow("early in the bar")
            << 0.1 << 3.6 << true << "playing" << 0.1 << 0.0 << true << "4"
            << "" << lands;
        // The tail begins 0.22 behind the head: 0.5 − 0.22 = 0.28. Early in the bar, 0.1 − 0.22
        // would be negative and is held at 0.
        QTest::newRow("half way") << 0.5 << 2.0 << true << "playing" << 0.5 << 0.28 << true << "2"
                                  << "" << lands;
        // The head is hidden at both ends of the ring, here just before it closes and in the next
        // row at exactly 0.
        QTest::newRow("almost full hides the head")
            << 0.9995 << 0.002 << true << "playing" << 0.9995 << 0.7795 << false << "1"
            << "" << lands;
        QTest::newRow("at the bar line")
            << 0.0 << 4.0 << true << "playing" << 0.0 << 0.0 << false << "4"
            << "" << lands;
        // Once stopped or paused, the progress of 0.3 is ignored: the ring is full, a glyph takes
        // the numeral's place, and the tail starts at 1 − 0.22 = 0.78. Only the glyph and the
        // tooltip tell the two states apart.
        QTest::newRow("stopped: full ring, play")
            << 0.3 << 2.8 << false << "stopped" << 1.0 << 0.78 << false << ""
            << "play.fill"
            << "starts the song";
        QTest::newRow("paused: full ring, pause")
            << 0.3 << 2.8 << false << "paused" << 1.0 << 0.78 << false << ""
            << "pause.fill"
            << "paused · lands on the bar after you resume";
    }
    void ringFaces() {
        QFETCH(double, progress);
        QFETCH(double, left);
        QFETCH(bool, running);
        QFETCH(QString, transport);
        const play::RingFace face = play::ringFace({progress, left}, running, transport);
        // QTEST fetches the expected value by its column name and compares it, which is why these
        // columns have no QFETCH of their own.
        QTEST(face.fraction, "fraction");
        QFETCH(double, tailFrom);
        QVERIFY(std::abs(face.tailFrom - tailFrom) < 1e-9);
        QTEST(face.headVisible, "head");
        QTEST(face.numeral, "numeral");
        QTEST(face.glyph, "glyph");
        QTEST(play::ringTooltip(running, transport), "tooltip");
        // The head's angle comes from the drawn fraction and not from the raw progress: half way
        // is 180°, and a stopped ring gives 360°.
        QCOMPARE(face.headDegrees, face.fraction * 360);
    }

    void ringMovesOnlyWhilePlaying() {
        QVERIFY(play::ringAnimates(QStringLiteral("playing")));
        QVERIFY(!play::ringAnimates(QStringLiteral("paused")));
        QVERIFY(!play::ringAnimates(QStringLiteral("stopped")));
    }

    void glowLevels_data() {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("hover");
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("beats");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("level");
        // A key that is not enabled stays dark, even when armed and hovered.
        QTest::newRow("empty key") << true << false << 1.0 << true << 0.0 << 0.0 << 0.0;
        // Unarmed, the level is 0.35 plus 0.15 times the hover, so half hovered gives 0.425. The
        // beats don't matter here.
        QTest::newRow("resting") << false << true << 0.0 << true << 1.0 << 0.0 << 0.35;
        QTest::newRow("hovered") << false << true << 1.0 << true << 1.0 << 0.0 << 0.5;
        QTest::newRow("half hovered") << false << true << 0.5 << true << 1.0 << 0.0 << 0.425;
        QTest::newRow("armed on the bar line") << true << true << 0.0 << true << 8.0 << 0.0 << 1.0;
        // Armed and playing, the glow flares on the bar line and dies away over the bar: 0.62 +
        // 0.38 × e^(−0.9 × beat). Beats count within a bar of four, so 8 gives the full 1.0 and 9
        // is one beat in.
        QTest::newRow("armed a beat later")
            << true << true << 0.0 << true << 9.0 << 0.0 << 0.62 + 0.38 * std::exp(-0.9);
        // −3 has to wrap to beat 1, as 9 does. The C++ remainder keeps the sign and would give −3,
        // which would make the glow grow far past its limit instead of fading.
        QTest::newRow("armed, negative beats wrap")
            << true << true << 0.0 << true << -3.0 << 0.0 << 0.62 + 0.38 * std::exp(-0.9);
        // With the song stopped there are no beats to follow, so the glow breathes with the time t
        // instead: half way at 0 and at its top 0.8 s later.
        QTest::newRow("armed, stopped, breath at the middle")
            << true << true << 0.0 << false << 0.0 << 0.0 << 0.62 + 0.38 * 0.5;
        QTest::newRow("armed, stopped, breath at its top")
            << true << true << 0.0 << false << 0.0 << 0.8 << 1.0;
        // Hovering adds 0.08 to an armed key. On the bar line that would make 1.08, so the sum is
        // capped at 1; at beat 3 there is room for it, and the level is about 0.73.
        QTest::newRow("armed, hovered, capped at 1")
            << true << true << 1.0 << true << 0.0 << 0.0 << 1.0;
        QTest::newRow("armed, hovered, late in the bar")
            << true << true << 1.0 << true << 3.0 << 0.0 << 0.62 + 0.38 * std::exp(-2.7) + 0.08;
    }
    void glowLevels() {
        QFETCH(bool, armed);
        QFETCH(bool, enabled);
        QFETCH(double, hover);
        QFETCH(bool, running);
        QFETCH(double, beats);
        QFETCH(double, t);
        QFETCH(double, level);
        QVERIFY2(
            std::abs(play::keyGlowLevel(armed, enabled, hover, running, beats, t) - level) < 1e-9,
            qPrintable(
                QString::number(play::keyGlowLevel(armed, enabled, hover, running, beats, t))));
        // An armed key keeps moving even while the song is stopped, because of the breath. An
        // unarmed one changes only with its hover.
        QCOMPARE(play::keyGlowAnimates(armed, enabled), armed && enabled);
    }

    void keySizes_data() {
        QTest::addColumn<double>("rowWidth");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // Both window rows fit (row width − 98) / 8: 1282 / 8 = 160.25 and 1022 / 8 = 127.75. The
        // height is the width over 1.04, and a maximum height of 0 means no limit.
        QTest::newRow("1440 window") << 1380.0 << 0.0 << 160.25 << 160.25 / 1.04;
        QTest::newRow("1180 window") << 1120.0 << 0.0 << 127.75 << 127.75 / 1.04;
        // When the height is the tighter limit, the width follows it to keep the proportions: 100
        // × 1.04 = 104.
        QTest::newRow("short of height") << 1380.0 << 100.0 << 104.0 << 100.0;
        QTest::newRow("height to spare") << 1120.0 << 300.0 << 127.75 << 127.75 / 1.04;
        // 50 − 98 is negative, and the size stops at 0 instead of turning negative.
        QTest::newRow("too narrow for the gaps") << 50.0 << 0.0 << 0.0 << 0.0;
    }
    void keySizes() {
        QFETCH(double, rowWidth);
        QFETCH(double, maxHeight);
        const play::KeySize size = play::keySize(play::keyCellWidth(rowWidth), maxHeight);
        QTEST(size.width, "width");
        QTEST(size.height, "height");
    }

    // The content column: label, reason and diagram in order, never
    // overlapping, the diagram at the bottom while there is room.
    void keyColumns_data() {
        QTest::addColumn<double>("content");
        QTest::addColumn<bool>("diagram");
        QTest::addColumn<double>("labelY");
        // 101 is what the texts, the diagram and the fixed spacing take, and 22 is the room wanted
        // for the two gaps. Of 130, 7 are left over; half goes above the label, which puts it at
        // 27.5.
        QTest::newRow("roomy") << 130.0 << true << 4 + 20 + (130.0 - 101 - 22) / 2;
        QTest::newRow("just fits") << 123.0 << true << 24.0;
        // 110 leaves 9 above the 101. Seven of them go over the label and 2 stay below the texts,
        // so the upper gap shrinks first.
        QTest::newRow("tight: upper gap gives way") << 110.0 << true << 4 + 7.0;
        QTest::newRow("too small: no gaps") << 90.0 << true << 4.0;
        QTest::newRow("empty key, no diagram") << 130.0 << false << 4 + 20 + (130.0 - 51 - 22) / 2;
    }
    void keyColumns() {
        QFETCH(double, content);
        QFETCH(bool, diagram);
        QFETCH(double, labelY);
        // 25 and 14 are the label's and the reason's heights. A diagram height of 0 stands for an
        // empty key.
        const play::KeyColumn c = play::keyColumn(content, 25, 14, diagram ? 46 : 0);
        QCOMPARE(c.labelY, labelY);
        QCOMPARE(c.reasonY, c.labelY + 25 + 4);
        QVERIFY(c.diagramY >= c.reasonY + 14 + 4);
        // 123 is 101 + 22, the least height at which both gaps are whole. Below it the test asks
        // only that the parts keep their order and spacing.
        if (diagram && content >= 123) {
            QCOMPARE(c.diagramY + 46, content);
        }
    }

    void columnScales_data() {
        QTest::addColumn<double>("content");
        QTest::addColumn<bool>("diagram");
        QTest::addColumn<double>("scale");
        QTest::newRow("room to spare") << 130.0 << true << 1.0;
        QTest::newRow("exactly enough") << 123.0 << true << 1.0;
        // The scale is the height there is over the height needed: 98.4 / 123 = 0.8. For 20 it
        // would be about 0.16 and is held at 0.5, and spare room never takes it above 1.
        QTest::newRow("short") << 98.4 << true << 0.8;
        QTest::newRow("never below half") << 20.0 << true << 0.5;
        QTest::newRow("an empty key needs less") << 73.0 << false << 1.0;
    }
    void columnScales() {
        QFETCH(double, content);
        QFETCH(bool, diagram);
        QFETCH(double, scale);
        // Without the diagram and its spacing the need drops by 50, to 73.
        QCOMPARE(play::keyColumnNeeds(25, 14, diagram ? 46 : 0), diagram ? 123.0 : 73.0);
        QCOMPARE(play::keyColumnScale(content, 25, 14, diagram ? 46 : 0), scale);
    }

    void springs() {
        // Quick and bouncy: overshoots the target, then settles on it.
        const play::Spring squeeze{0, 0, 1, 10, 0.1, 0.7};
        QCOMPARE(squeeze.value(10), 0.0);
        double peak = 0;
        // The overshoot is short, so it is sampled every millisecond. Damping of 0.7 carries a
        // spring about 4.6% past its target, well within the bounds checked below.
        for (double t = 10; t < 10.3; t += 0.001) {
            peak = std::max(peak, squeeze.value(t));
        }
        QVERIFY(peak > 1.0 && peak < 1.1);
        QVERIFY(squeeze.settled(11));
        QVERIFY(std::abs(squeeze.value(11) - 1) < 1e-4);
        // A redirected spring keeps its place and speed.
        const play::Spring back = squeeze.retarget(10.05, 0, 0.32, 0.5);
        // At 10.05 the squeeze is still on its way. If the new spring didn't start from the same
        // place and speed, the key would jump or jerk at the moment of the change.
        QVERIFY(std::abs(back.value(10.05) - squeeze.value(10.05)) < 1e-12);
        QVERIFY(std::abs(back.velocityAt(10.05) - squeeze.velocityAt(10.05)) < 1e-9);
        QVERIFY(!back.settled(10.2));
        QVERIFY(back.settled(13));
        // Critically damped: no overshoot.
        const play::Spring calm{0, 0, 1, 0, 0.3, 1.0};
        // The tiny allowance is for rounding, as the value creeps up to 1.
        for (double t = 0; t < 2; t += 0.01) {
            QVERIFY(calm.value(t) <= 1 + 1e-12);
        }
    }

    void easing_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("outLow");
        QTest::addColumn<double>("outHigh");
        // The curve is checked by range, except at its ends, where low and high are equal. The
        // last row shows that input beyond 1 is held at the end value.
        QTest::newRow("start") << 0.0 << 0.0 << 0.0;
        QTest::newRow("early, ahead of linear") << 0.25 << 0.35 << 0.45;
        QTest::newRow("middle") << 0.5 << 0.65 << 0.72;
        QTest::newRow("end") << 1.0 << 1.0 << 1.0;
        QTest::newRow("beyond") << 2.0 << 1.0 << 1.0;
    }
    void easing() {
        QFETCH(double, x);
        QFETCH(double, outLow);
        QFETCH(double, outHigh);
        const double y = play::easeOut(x);
        QVERIFY2(y >= outLow - 1e-9 && y <= outHigh + 1e-9, qPrintable(QString::number(y)));
        // Ease in and out is symmetrical, so its middle is a half. This and the checks below don't
        // depend on the row.
        QVERIFY(std::abs(play::easeInOut(0.5) - 0.5) < 1e-6);
        const play::EaseOut fade{1, 0, 5, 0.3};
        QCOMPARE(fade.value(5), 1.0);
        // In doubles 5.3 − 5 falls just short of 0.3, yet the fade must be over by then: QCOMPARE
        // against 0 allows no error. Comparing the elapsed time with the duration would miss the
        // end, while 5 + 0.3 does round to 5.3.
        QCOMPARE(fade.value(5.3), 0.0);
        QVERIFY(fade.done(5.3) && !fade.done(5.29));
    }
};

VELMORIN_TEST(tst_keydrawings, TestKeyDrawings, Core)
#include "tst_keydrawings.moc"
