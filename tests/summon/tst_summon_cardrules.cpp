/*
 * Pins the arithmetic behind the cards' drags, readouts and labels by calling the rule functions
 * directly, with no client or model. Most tests are tables: the data function gives a pointer
 * position, a size or a value, and the test compares the result with the expected columns. Rows
 * sit on boundaries, just beside them and far outside, and many tables add a size too small to
 * divide by or an input that is not a number, which must give a fixed answer. Points have y
 * growing downwards, so brightness, energy and the dragged tempo rise as y falls.
 */
#include "TestClass.h"
#include "summon/model/ArcRules.h"
#include "summon/model/MoodKeyRules.h"
#include "summon/model/PaletteFeelRules.h"
#include "summon/model/TempoLengthRules.h"

#include <QPointF>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

using Curve = QList<double>;
using Palette = QMap<QString, bool>;
using Plan = QList<engine::PlanSection>;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();

// The sizes are compared first because the loop indexes both lists by the length of a. The
// tolerance is absolute, so expected zeros, such as the handle of an empty song, compare like
// other values.
bool near(const Curve& a, const Curve& b, double tolerance = 1e-9) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i) - b.at(i)) > tolerance) {
            return false;
        }
    }
    return true;
}

engine::PlanSection section(const char* name, qint64 start, qint64 bars) {
    return engine::PlanSection{QString::fromUtf8(name), start, bars};
}

} // namespace

// The cards' drag rules and texts, edge by edge: the mood pad, the key dial,
// the tempo readout and wheel, the length ruler, the energy arc editor, the
// palette and the feel sliders.
class SummonCardRulesTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Mood ----------------------------------------------------------------

    void moodFromDrag_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("bright");
        QTest::addColumn<double>("intense");
        const QSizeF pad(224, 124);
        // The pad is inset by 12 points on each side, which leaves 200 by 100 to drag over. x sets
        // intense, (112 - 12) / 200 = 0.5, and y sets bright from the top down, 1 - (62 - 12) /
        // 100 = 0.5.
        QTest::newRow("centre") << QPointF(112, 62) << pad << 0.5 << 0.5;
        QTest::newRow("top right corner") << QPointF(212, 12) << pad << 1.0 << 1.0;
        QTest::newRow("bottom left corner") << QPointF(12, 112) << pad << 0.0 << 0.0;
        QTest::newRow("above and right of the pad") << QPointF(400, -50) << pad << 1.0 << 1.0;
        QTest::newRow("below and left of the pad") << QPointF(-30, 500) << pad << 0.0 << 0.0;
        // 100.5 / 200 = 0.5025, which is stored in hundredths.
        QTest::newRow("112.5 rounds to 0.50") << QPointF(112.5, 62) << pad << 0.5 << 0.5;
        // 12 + 0.125 * 200 = 37: exactly 0.125 after scaling rounds away from zero.
        QTest::newRow("0.125 is stored as 0.13") << QPointF(37, 62) << pad << 0.5 << 0.13;
        // 20 points less the two insets leaves -4, so the divisor is held at 1: 0.4 / 1 = 0.4.
        // Dividing by -4 would turn the direction round.
        QTest::newRow("narrow pad is not divided")
            << QPointF(12.4, 12) << QSizeF(20, 124) << 1.0 << 0.4;
        // Both fractions fall back to 0, and as bright is counted from the top, its 0 comes out as
        // 1.0.
        QTest::newRow("not a number") << QPointF(notANumber, notANumber) << pad << 1.0 << 0.0;
    }
    void moodFromDrag() {
        QFETCH(QPointF, point);
        QFETCH(QSizeF, size);
        const summon::Mood mood = summon::moodFromDrag(point, size);
        QTEST(mood.bright, "bright");
        QTEST(mood.intense, "intense");
    }

    void moodTexts() {
        QCOMPARE(summon::moodReadout(1, 0), QStringLiteral("bright 1.00 \u00b7 intense 0.00"));
        QCOMPARE(summon::moodReadout(0.5, 0.4), QStringLiteral("bright 0.50 \u00b7 intense 0.40"));
        QCOMPARE(summon::moodWordsText(0.5, 0.5), QStringLiteral("Warm \u00b7 Moving"));
        QCOMPARE(summon::moodWordsText(1, 1), QStringLiteral("Radiant \u00b7 Fierce"));
        QCOMPARE(summon::moodWordsText(0, 0), QStringLiteral("Very dark \u00b7 Still"));
        // The dot sits on the insets at the ends of the range.
        QCOMPARE(summon::moodDotCentre(1, 0, QSizeF(224, 124)), QPointF(12, 12));
        // This is the inverse of the drag: bright 0 puts the dot at the bottom, 124 - 12 = 112,
        // and intense 1 at the right, 224 - 12 = 212.
        QCOMPARE(summon::moodDotCentre(0, 1, QSizeF(224, 124)), QPointF(212, 112));
    }

    // ---- Key -----------------------------------------------------------------

    void dialPosition_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("position");
        // Twelve places of 30 degrees each run clockwise from the top, and a place reaches 15
        // degrees to either side of its middle, so straight right, 90 degrees, is place 3.
        QTest::newRow("straight up") << QPointF(0, -50) << 0;
        QTest::newRow("straight right") << QPointF(50, 0) << 3;
        QTest::newRow("straight down") << QPointF(0, 50) << 6;
        QTest::newRow("straight left") << QPointF(-50, 0) << 9;
        // The centre has no direction, so the answer is a convention: angle zero in the usual
        // mathematical sense, which points right.
        QTest::newRow("on the centre reads as right") << QPointF(0, 0) << 3;
        // 14° and 16° either side of the boundary at 15°.
        QTest::newRow("14 degrees") << QPointF(50 * std::sin(14 * std::numbers::pi / 180),
                                               -50 * std::cos(14 * std::numbers::pi / 180))
                                    << 0;
        QTest::newRow("16 degrees") << QPointF(50 * std::sin(16 * std::numbers::pi / 180),
                                               -50 * std::cos(16 * std::numbers::pi / 180))
                                    << 1;
        // About one degree left of the top lies in the half of place 0 that comes before the full
        // turn; it must wrap to 0 and not come out as 12 or a negative place.
        QTest::newRow("just left of up") << QPointF(-1, -50) << 0;
        QTest::newRow("not a number") << QPointF(notANumber, 0) << 0;
    }
    void dialPosition() {
        QFETCH(QPointF, point);
        QTEST(summon::dialPosition(point, QPointF(0, 0)), "position");
    }

    void keyFromDial_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("minor");
        QTest::addColumn<qint64>("tonic");
        // Each place adds a fifth, 7 semitones, and the minor ring lies 9 semitones above the
        // major one, modulo 12. Place 3 is 21 mod 12 = 9 (A) in major and 30 mod 12 = 6 (F sharp)
        // in minor.
        QTest::newRow("C major") << 0 << false << qint64(0);
        QTest::newRow("A minor shares C's place") << 0 << true << qint64(9);
        QTest::newRow("A major at 3") << 3 << false << qint64(9);
        QTest::newRow("F sharp minor at 3") << 3 << true << qint64(6);
        QTest::newRow("F at 11") << 11 << false << qint64(5);
        QTest::newRow("position 12 wraps to C") << 12 << false << qint64(0);
        // -7 has to become 5, so the remainder must be brought back into 0..11.
        QTest::newRow("position -1 wraps to F") << -1 << false << qint64(5);
    }
    void keyFromDial() {
        QFETCH(int, position);
        QFETCH(bool, minor);
        QTEST(summon::tonicAtPosition(position, minor), "tonic");
    }

    void fifthSteps_data() {
        QTest::addColumn<qint64>("tonic");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("after");
        QTest::newRow("sharp from C is G") << qint64(0) << 1 << qint64(7);
        QTest::newRow("flat from C is F") << qint64(0) << -1 << qint64(5);
        QTest::newRow("sharp from A is E") << qint64(9) << 1 << qint64(4);
        // Twelve fifths are 84 semitones, exactly seven octaves, so 2 + 84 = 86 comes back to 2.
        QTest::newRow("twelve sharps return") << qint64(2) << 12 << qint64(2);
        QTest::newRow("a tonic outside 0..11 lands inside") << qint64(-13) << 1 << qint64(6);
        // The tonic is reduced before the step is added: the largest qint64 leaves 7, and 7 + 7 =
        // 14 gives 2. Adding first would overflow.
        QTest::newRow("a huge tonic") << std::numeric_limits<qint64>::max() << 1 << qint64(2);
    }
    void fifthSteps() {
        QFETCH(qint64, tonic);
        QFETCH(int, step);
        QTEST(summon::tonicAfterFifths(tonic, step), "after");
    }

    void dialRings_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("ring");
        using R = summon::DialRing;
        // The ring depends on distance divided by radius. The lower bound 0.5 belongs to the inner
        // ring, 0.75 is still inner, and 1.02 is still outer, which lets a click land slightly
        // past the rim.
        QTest::newRow("middle") << 40.0 << 100.0 << int(R::middle);
        QTest::newRow("0.5 is the inner ring") << 50.0 << 100.0 << int(R::inner);
        QTest::newRow("0.75 inner") << 75.0 << 100.0 << int(R::inner);
        QTest::newRow("0.76 outer") << 76.0 << 100.0 << int(R::outer);
        QTest::newRow("0.8 outer") << 80.0 << 100.0 << int(R::outer);
        QTest::newRow("1.02 still outer") << 102.0 << 100.0 << int(R::outer);
        QTest::newRow("beyond 1.02") << 102.5 << 100.0 << int(R::outside);
        // The divisor is at least 1, so 0.8 / 1 is in the outer ring; 0.8 / 0.5 = 1.6 would be
        // outside.
        QTest::newRow("tiny dial is not divided") << 0.8 << 0.5 << int(R::outer);
    }
    void dialRings() {
        QFETCH(double, distance);
        QFETCH(double, radius);
        QTEST(int(summon::dialRing(distance, radius)), "ring");
    }

    void keyTexts() {
        QCOMPARE(summon::noteName(1), QStringLiteral("C\u266f"));
        // Note numbers wrap in both directions: 15 mod 12 = 3 is E flat, and -1 in the next check
        // is 11, B.
        QCOMPARE(summon::noteName(15), QStringLiteral("E\u266d"));
        QCOMPARE(summon::noteName(-1), QStringLiteral("B"));
        // Place 7 is 49 mod 12 = 1, the pitch noteName() spells as C sharp; the circle of fifths
        // spells it as D flat.
        QCOMPARE(summon::fifthsMajorNames().at(7), QStringLiteral("D\u266d"));
        QCOMPARE(summon::relativeKeyText(9, true), QStringLiteral("relative major: C MAJOR"));
        QCOMPARE(summon::relativeKeyText(0, false), QStringLiteral("relative minor: A MINOR"));
        // -3 wraps to 9, A major, whose relative minor lies three semitones lower at 6, F sharp.
        QCOMPARE(summon::relativeKeyText(-3, false),
                 QStringLiteral("relative minor: F\u266f MINOR"));
        QVERIFY(!summon::dialTurns(QPointF(6, 0)));
        // The straight-line distance counts, and it has to exceed 6: neither coordinate reaches 6
        // here, but sqrt(4.3² + 4.3²) is about 6.08, while exactly 6 does not turn the dial.
        QVERIFY(summon::dialTurns(QPointF(4.3, 4.3)));
    }

    // ---- Tempo ---------------------------------------------------------------

    void readoutTempo_data() {
        QTest::addColumn<double>("anchor");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("bpm");
        // Four points of travel are one BPM, subtracted because y grows downwards: 120 - (-4 / 4)
        // = 121. The result is rounded to a whole number and held within 50..200.
        QTest::newRow("4 points up is 1 BPM") << 120.0 << -4.0 << 121.0;
        // 120 - 0.5 = 119.5, and the half rounds up to 120, so the readout does not move yet.
        QTest::newRow("2 points down rounds half away") << 120.0 << 2.0 << 120.0;
        // -0.1 points give 92.525, which rounds to 93, and the opposite drag gives 92.475 and 92;
        // a fractional anchor therefore moves at the first touch in either direction.
        QTest::newRow("from 92.5 the first change rounds") << 92.5 << -0.1 << 93.0;
        QTest::newRow("from 92.5 down") << 92.5 << 0.1 << 92.0;
        QTest::newRow("far up stops at 200") << 120.0 << -10000.0 << 200.0;
        QTest::newRow("far down stops at 50") << 120.0 << 10000.0 << 50.0;
        // A tempo that is not a number takes the lower bound; an infinite one is clamped to the
        // upper bound like any large value.
        QTest::newRow("not a number") << notANumber << 0.0 << 50.0;
        QTest::newRow("endless") << endless << 0.0 << 200.0;
    }
    void readoutTempo() {
        QFETCH(double, anchor);
        QFETCH(double, dy);
        QTEST(summon::readoutTempo(anchor, dy), "bpm");
    }

    void wheelTempo_data() {
        QTest::addColumn<double>("anchor");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("bpm");
        // A 240-point wheel: 10 points a step.
        QTest::newRow("one step left raises") << 120.0 << -10.0 << 121.0;
        QTest::newRow("one step right lowers") << 120.0 << 10.0 << 119.0;
        // 120 - 0.49 = 119.51 still rounds to 120; the change comes at 5 points, half a step.
        QTest::newRow("under half a step") << 120.0 << 4.9 << 120.0;
        QTest::newRow("92.5 moving right") << 92.5 << 0.1 << 92.0;
        QTest::newRow("92.5 moving left") << 92.5 << -0.1 << 93.0;
        QTest::newRow("stops at 200") << 190.0 << -500.0 << 200.0;
        QTest::newRow("stops at 50") << 60.0 << 500.0 << 50.0;
    }
    void wheelTempo() {
        QFETCH(double, anchor);
        QFETCH(double, dx);
        QTEST(summon::wheelTempo(anchor, dx, 240), "bpm");
    }

    void wheelTicks() {
        const QList<summon::WheelTick> whole = summon::wheelTicks(120, 240);
        // The wheel shows 12 BPM to each side of the needle, 108 to 132, which is 25 whole tempos.
        // The centre tick sits at half the width with full fade, and the outermost ones drop to
        // 0.25.
        QCOMPARE(whole.size(), 25);
        QCOMPARE(whole.first().tempo, 108);
        QCOMPARE(whole.at(12).x, 120.0);
        QCOMPARE(whole.at(12).fade, 1.0);
        QCOMPARE(whole.first().fade, 0.25);
        QVERIFY(whole.at(12).labelled && whole.at(12).major);
        // Multiples of ten are labelled, and other multiples of five are major without a label, as
        // index 7, tempo 115, shows.
        QVERIFY(whole.at(2).labelled);                       // 110
        QVERIFY(whole.at(7).major && !whole.at(7).labelled); // 115

        // Half a step off the needle.
        const QList<summon::WheelTick> half = summon::wheelTicks(92.5, 240);
        // The window is 80.5 to 104.5, so the whole tempos are 81 to 104, one fewer than before.
        // Index 12 is 93, half a step right of the centre: 120 + 0.5 * 10 = 125.
        QCOMPARE(half.size(), 24);
        QCOMPARE(half.at(12).x, 125.0);

        // Nothing to draw, and no endless loop, for tempos a wheel cannot show.
        QVERIFY(summon::wheelTicks(notANumber, 240).isEmpty());
        QVERIFY(summon::wheelTicks(endless, 240).isEmpty());
        QVERIFY(summon::wheelTicks(1e300, 240).isEmpty());
        // Near 1e18 neighbouring doubles lie 128 apart, so adding 1 changes nothing and a loop
        // counting that way could not reach its end.
        QVERIFY(summon::wheelTicks(-1e18, 240).isEmpty());
        QVERIFY(summon::wheelTicks(120, 0).isEmpty());
    }

    void halfTimeText() {
        // 95 / 2 = 47.5, and the half rounds up to 48.
        QCOMPARE(summon::halfTimeText(95), QStringLiteral("feels like 48"));
        QCOMPARE(summon::halfTimeText(120), QStringLiteral("feels like 60"));
        QCOMPARE(summon::halfTimeText(notANumber), QStringLiteral("feels like nan"));
    }

    // ---- Length --------------------------------------------------------------

    void rulerSnap_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<qint64>("bars");
        // 262 wide: 240 points of room, one bar a point, starting at x = 6.
        QTest::newRow("far left") << -40.0 << 262.0 << qint64(16);
        QTest::newRow("far right") << 900.0 << 262.0 << qint64(256);
        // 54 - 6 = 48 bars past the start at 16 gives 64. Lengths snap to steps of 8, so x = 58
        // means 68, exactly between 64 and 72, and takes the upper one.
        QTest::newRow("on 64") << 54.0 << 262.0 << qint64(64);
        QTest::newRow("halfway between 64 and 72 rounds up") << 58.0 << 262.0 << qint64(72);
        QTest::newRow("just below halfway") << 57.9 << 262.0 << qint64(64);
        // 20 points less the 22 of margin is negative, so the room is held at 1: one point past
        // the start then covers the whole range and gives 256.
        QTest::newRow("narrow ruler is not divided") << 7.0 << 20.0 << qint64(256);
        QTest::newRow("not a number") << notANumber << 262.0 << qint64(16);
    }
    void rulerSnap() {
        QFETCH(double, x);
        QFETCH(double, width);
        QTEST(summon::rulerBars(x, width), "bars");
    }

    void rulerMarks() {
        const QList<summon::RulerMark> marks = summon::rulerMarks(60, 262);
        // Marks run from 16 to 256 in steps of 8: 240 / 8 + 1 = 31. A mark at index i therefore
        // stands for 16 + 8i bars, and it is lit up to and including the chosen length.
        QCOMPARE(marks.size(), 31);
        QCOMPARE(marks.first().x, 6.0);
        QCOMPARE(marks.last().x, 246.0);
        QCOMPARE(marks.at(1).half, 3.0); // 24
        QCOMPARE(marks.at(2).half, 5.0); // 32
        QCOMPARE(marks.at(6).half, 8.0); // 64, labelled
        QVERIFY(marks.at(5).lit);        // 56
        QVERIFY(!marks.at(6).lit);       // 64 > 60
        // Beyond the ends: the thumb leaves the ruler, all or none lit.
        QCOMPARE(summon::rulerX(300, 262), 290.0);
        // 300 bars lie at 6 + 284 = 290, past the last mark at 246, so the position is not clamped
        // and even the last mark is lit; 8 bars lie below the first mark and light none.
        QVERIFY(summon::rulerMarks(300, 262).last().lit);
        QVERIFY(!summon::rulerMarks(8, 262).first().lit);
    }

    void playingTime_data() {
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("text");
        // A bar counts four beats: 64 * 4 * 60 / 120 = 128 seconds, or 2:08. 32 bars at 92.5 take
        // 83.03 seconds, cut to 1:23.
        QTest::newRow("64 at 120") << qint64(64) << 120.0 << "\u2248 2:08 at 120 BPM";
        QTest::newRow("32 at 92.5 truncates") << qint64(32) << 92.5 << "\u2248 1:23 at 92.5 BPM";
        // The tempo is raised to 30 for the division only, 16 * 240 / 30 = 128 seconds; the text
        // still shows the tempo it was given.
        QTest::newRow("20 BPM counts as 30") << qint64(16) << 20.0 << "\u2248 2:08 at 20 BPM";
        QTest::newRow("not a number counts as 30")
            << qint64(16) << notANumber << "\u2248 2:08 at nan BPM";
        // Dividing by infinity gives zero seconds, so this needs no bound of its own.
        QTest::newRow("endless tempo") << qint64(16) << endless << "\u2248 0:00 at inf BPM";
    }
    void playingTime() {
        QFETCH(qint64, bars);
        QFETCH(double, bpm);
        QTEST(summon::playingTimeText(bars, bpm), "text");
    }

    // ---- Energy arc ----------------------------------------------------------

    void arcValues_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("value");
        // An editor 126 high: top 26, bottom 120, 94 points of energy.
        QTest::newRow("above the top") << -20.0 << 1.0;
        // The value is (120 - y) / 94, clamped to 0..1 and rounded to hundredths, so y = 73 gives
        // 47 / 94 = 0.5.
        QTest::newRow("below the bottom") << 200.0 << 0.0;
        QTest::newRow("top") << 26.0 << 1.0;
        QTest::newRow("half") << 73.0 << 0.5;
        QTest::newRow("hundredths") << 100.0 << 0.21; // 20 / 94 = 0.2128
        QTest::newRow("not a number") << notANumber << 0.0;
    }
    void arcValues() {
        QFETCH(double, y);
        QTEST(summon::arcValueAt(y, 126), "value");
    }

    void arcGeometry() {
        QCOMPARE(summon::arcY(1, 126), 26.0);
        QCOMPARE(summon::arcY(-3, 126), 120.0);
        QCOMPARE(summon::arcY(notANumber, 126), 120.0);
        const Plan plan{section("intro", 0, 8), section("verse", 8, 16), section("chorus", 24, 8)};
        // Handles sit at the middle of their sections. The plan ends at bar 32, and that sets the
        // scale, not the 999 passed in: 320 / 32 = 10 points a bar, so the middles at bars 4, 16
        // and 28 give 40, 160 and 280.
        QVERIFY(near(summon::arcHandleXs(plan, 999, 320), {40, 160, 280}));
        QVERIFY(near(summon::arcHandleXs({}, 64, 320), {}));
        // A zero-length song still divides by one bar.
        QVERIFY(near(summon::arcHandleXs({section("", 0, 0)}, 0, 100), {0}));
    }

    void nearestHandle_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        QTest::newRow("on the first") << 40.0 << 0;
        QTest::newRow("nearer the second") << 101.0 << 1;
        // 100 is 60 points from both 40 and 160; the earlier handle keeps the tie, while 101
        // already belongs to the second.
        QTest::newRow("a tie goes left") << 100.0 << 0;
        QTest::newRow("far right") << 900.0 << 2;
    }
    void nearestHandle() {
        QFETCH(double, x);
        QFETCH(int, index);
        // An empty result becomes -1, which no row expects, so a missing handle fails the
        // comparison instead of reading an empty optional.
        QCOMPARE(summon::nearestHandle({40, 160, 280}, x).value_or(-1), qsizetype(index));
    }

    void arcPresets_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Curve>("curve");
        QTest::newRow("rise and fall")
            << 1 << "rise and fall" << Curve{0.2, 0.575, 0.85, 0.575, 0.2};
        // The curve is 0.12 + 0.8 * t^1.6 with t from 0 to 1, except that the last value is set to
        // 0.48; the formula would end on 0.92.
        QTest::newRow("slow burn")
            << 2 << "slow burn"
            << Curve{0.12, 0.12 + 0.8 * std::pow(0.25, 1.6), 0.12 + 0.8 * std::pow(0.5, 1.6),
                     0.12 + 0.8 * std::pow(0.75, 1.6), 0.48};
        QTest::newRow("two peaks") << 3 << "two peaks" << Curve{0.2, 0.82, 0.3, 0.9, 0.2};
        QTest::newRow("late drop") << 4 << "late drop" << Curve{0.2, 0.35, 0.5, 0.95, 0.3};
        QTest::newRow("steady") << 5 << "steady" << Curve(5, 0.55);
        // Shapes are taken modulo 6, and 0 stands for the genre's own curve: five values over nine
        // points pick every other one, 0.22, 0.52, 0.45, 0.35 and 0.28.
        QTest::newRow("six wraps to the genre's")
            << 6 << "the genre\u2019s" << Curve{0.22, 0.52, 0.45, 0.35, 0.28};
        QTest::newRow("negative counts as steady") << -1 << "steady" << Curve(5, 0.55);
    }
    void arcPresets() {
        QFETCH(int, shape);
        QFETCH(Curve, curve);
        QTEST(summon::arcShapeName(shape), "name");
        QVERIFY2(near(summon::arcPresetCurve(shape, QStringLiteral("rnb"), 5), curve),
                 qPrintable(QString::number(shape)));
    }

    void arcPresetCounts() {
        QVERIFY(summon::arcPresetCurve(2, {}, 0).isEmpty());
        // A single value has no position along the curve, so it becomes 0.5 and not the slow
        // burn's first value, 0.12.
        QVERIFY(near(summon::arcPresetCurve(2, {}, 1), {0.5}));
        // Two values are the two ends, so the rise between them disappears.
        QVERIFY(near(summon::arcPresetCurve(1, {}, 2), {0.2, 0.2}));
        QVERIFY(summon::arcPresetCurve(5, {}, -3).isEmpty());
        // The slow burn's values, as the card shows them.
        const Curve burn = summon::arcPresetCurve(2, {}, 5);
        QVERIFY(std::abs(burn.at(1) - 0.207) < 0.001);
        QVERIFY(std::abs(burn.at(2) - 0.384) < 0.001);
        QVERIFY(std::abs(burn.at(3) - 0.625) < 0.001);
    }

    void arcLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        // Names are matched without regard to case. Breakdown and the pre-chorus spellings have
        // short forms of their own; cutting to six letters would give BREAKD instead.
        QTest::newRow("breakdown") << "Breakdown" << 0 << "BREAK";
        QTest::newRow("pre-chorus") << "pre-chorus" << 0 << "PRE";
        QTest::newRow("prechorus") << "PreChorus" << 0 << "PRE";
        QTest::newRow("pre") << "pre" << 0 << "PRE";
        QTest::newRow("chorus") << "Chorus" << 0 << "CHORUS";
        // Up to seven letters fit whole, and longer names are cut to six, so INTERL ends up
        // shorter than BRIDGES.
        QTest::newRow("seven letters stay") << "bridges" << 0 << "BRIDGES";
        QTest::newRow("interlude is cut to six") << "Interlude" << 0 << "INTERL";
        // The index counts from 0 while the label counts from 1.
        QTest::newRow("unnamed shows its number") << "" << 4 << "5";
    }
    void arcLabels() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QTEST(summon::arcSectionLabel(name, index), "label");
    }

    void arcValueSpot() {
        using A = summon::ArcValueSpot::Anchor;
        // The value normally sits 15 points above its handle. At y = 30 it would leave the top, so
        // it moves 13 points to the right instead, or to the left when the handle is near the
        // right edge: 270 - 13 = 257.
        QCOMPARE(summon::arcValueSpot(100, 60, 300), (summon::ArcValueSpot{A::centre, 100, 45}));
        QCOMPARE(summon::arcValueSpot(100, 30, 300), (summon::ArcValueSpot{A::leading, 113, 30}));
        QCOMPARE(summon::arcValueSpot(270, 30, 300), (summon::ArcValueSpot{A::trailing, 257, 30}));
        // Of two equal peaks the first one wins, index 1 here.
        QCOMPARE(summon::arcPeak({0.2, 0.8, 0.8, 0.1}).value_or(-1), 1);
        QVERIFY(!summon::arcPeak({}).has_value());
    }

    // ---- Palette and feel ----------------------------------------------------

    void paletteLit_data() {
        QTest::addColumn<Palette>("palette");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("bassLit");
        QTest::addColumn<bool>("vocalLit");
        // Lanes without an entry use their defaults, where five are lit and vocal is not; an entry
        // overrides just its own lane, so allowing vocal gives 6.
        QTest::newRow("empty") << Palette{} << 5 << true << false;
        QTest::newRow("bass left out") << Palette{{"bass", false}} << 4 << false << false;
        QTest::newRow("vocal allowed") << Palette{{"vocal", true}} << 6 << true << true;
        QTest::newRow("only vocal") << Palette{{"drums", false}, {"bass", false}, {"chords", false},
                                               {"pads", false},  {"lead", false}, {"vocal", true}}
                                    << 1 << false << true;
        QTest::newRow("all off") << Palette{{"drums", false}, {"bass", false}, {"chords", false},
                                            {"pads", false},  {"lead", false}, {"vocal", false}}
                                 << 0 << false << false;
        // The count goes over the six known lanes, not over the map's entries, so an unknown role
        // cannot raise it.
        QTest::newRow("a role outside the six is not counted")
            << Palette{{"strings", true}} << 5 << true << false;
    }
    void paletteLit() {
        QFETCH(Palette, palette);
        QFETCH(int, count);
        QCOMPARE(summon::paletteLitCount(palette), count);
        QTEST(summon::paletteLit(palette, QStringLiteral("bass")), "bassLit");
        QTEST(summon::paletteLit(palette, QStringLiteral("vocal")), "vocalLit");
        // The space before the number makes the match cover the whole count, so 15 could not pass
        // for 5.
        QVERIFY(summon::paletteCountText(palette).endsWith(QStringLiteral(" %1 of 6").arg(count)));
    }

    void paletteTexts() {
        QCOMPARE(summon::paletteCountText({}),
                 QStringLiteral("the brain adds only what\u2019s lit \u00b7 5 of 6"));
        QCOMPARE(summon::paletteTooltip(QStringLiteral("drums"), true),
                 QStringLiteral("Drums may be added: click to leave it out"));
        QCOMPARE(summon::paletteTooltip(QStringLiteral("vocal"), false),
                 QStringLiteral("Vocal is left out: click to allow it"));
        QCOMPARE(summon::paletteLaneSymbol(QStringLiteral("pads")), QStringLiteral("water.waves"));
        QCOMPARE(summon::paletteLaneSymbol(QStringLiteral("strings")), QStringLiteral("circle"));
    }

    void feelValues_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("value");
        // 216 wide: a 200-point track from x = 8.
        QTest::newRow("left end") << 8.0 << 216.0 << 0.0;
        QTest::newRow("left of the slider") << -50.0 << 216.0 << 0.0;
        QTest::newRow("centre") << 108.0 << 216.0 << 0.5;
        QTest::newRow("right end") << 208.0 << 216.0 << 1.0;
        QTest::newRow("right of the slider") << 500.0 << 216.0 << 1.0;
        // (9 - 8) / 200 = 0.005, a half hundredth, which becomes 0.01.
        QTest::newRow("a hundredth") << 9.0 << 216.0 << 0.01; // 0.005 rounds up
        // 16 points less the two 8-point margins leaves no track, so the divisor is held at 1: 9 -
        // 8 = 1 is already the right end, and 8.5 in the next row gives 0.5.
        QTest::newRow("narrow slider is not divided") << 9.0 << 16.0 << 1.0;
        QTest::newRow("narrow slider below 9") << 8.5 << 16.0 << 0.5;
        QTest::newRow("not a number") << notANumber << 216.0 << 0.0;
    }
    void feelValues() {
        QFETCH(double, x);
        QFETCH(double, width);
        QTEST(summon::feelDragValue(x, width), "value");
    }
};

VELMORIN_TEST(tst_summon_cardrules, SummonCardRulesTest, Core)

#include "tst_summon_cardrules.moc"
