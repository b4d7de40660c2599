/*
 * Pins the small pure functions that turn card values into words, dial places, number texts and
 * energy curves. Each test is a table: the data function lists inputs with the expected result,
 * and the test makes one call per row. Rows sit on thresholds, just below them and outside the
 * range, so a changed comparison or rounding shows up as one named row. The curves are checked
 * through curvesNear(), since resampling computes its values by interpolation.
 */
#include "TestClass.h"
#include "summon/model/CardHelpers.h"

#include <QTest>
#include <limits>

using Curve = QList<double>;

namespace {

// The nine-point curve used for genres without one of their own. Resampled results are easy to
// check against it: its ends are 0.22 and 0.28 and its middle, index 4, is 0.45.
const Curve songCurve{0.22, 0.38, 0.52, 0.72, 0.45, 0.78, 0.35, 0.82, 0.28};

// The sizes are compared first because the loop indexes both lists by the length of a. The
// tolerance is absolute, so it also works for values at or near zero.
bool curvesNear(const Curve& a, const Curve& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i) - b.at(i)) > 1e-9) {
            return false;
        }
    }
    return true;
}

} // namespace

// The rules the cards share: mood words at their strict thresholds, the
// circle of fifths, the cards' numbers, and the energy curves.
class SummonCardHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void moodWords_data() {
        QTest::addColumn<double>("bright");
        QTest::addColumn<double>("intense");
        QTest::addColumn<QString>("brightness");
        QTest::addColumn<QString>("intensity");
        QTest::newRow("bottom") << 0.0 << 0.0 << "Very dark"
                                << "Still";
        // A value on a threshold already belongs to the higher word: 0.15 is Dark and 0.1499 still
        // Very dark, 0.2 is Calm and 0.1999 still Still.
        QTest::newRow("thresholds are strict") << 0.15 << 0.2 << "Dark"
                                               << "Calm";
        QTest::newRow("just below") << 0.1499 << 0.1999 << "Very dark"
                                    << "Still";
        QTest::newRow("middle") << 0.5 << 0.5 << "Warm"
                                << "Moving";
        QTest::newRow("0.62 and 0.6") << 0.62 << 0.6 << "Bright"
                                      << "Intense";
        QTest::newRow("0.82 is radiant") << 0.82 << 0.8 << "Radiant"
                                         << "Fierce";
        QTest::newRow("above the range") << 1.5 << 2.0 << "Radiant"
                                         << "Fierce";
        QTest::newRow("below the range") << -1.0 << -1.0 << "Very dark"
                                         << "Still";
    }
    void moodWords() {
        QFETCH(double, bright);
        QFETCH(double, intense);
        const summon::MoodWords words = summon::moodLabels(bright, intense);
        QTEST(words.brightness, "brightness");
        QTEST(words.intensity, "intensity");
    }

    void fifths_data() {
        QTest::addColumn<int>("tonic");
        QTest::addColumn<bool>("minor");
        QTest::addColumn<int>("index");
        QTest::newRow("C major") << 0 << false << 0;
        QTest::newRow("G major") << 7 << false << 1;
        QTest::newRow("F major") << 5 << false << 11;
        QTest::newRow("F sharp major") << 6 << false << 6;
        // A minor key takes the place of its relative major, three semitones up: 9 + 3 = 12 is C,
        // place 0, and B minor gives 11 + 3 = 14, which is D, place 2.
        QTest::newRow("A minor sits with C") << 9 << true << 0;
        QTest::newRow("E minor sits with G") << 4 << true << 1;
        QTest::newRow("D minor sits with F") << 2 << true << 11;
        QTest::newRow("B minor wraps to D") << 11 << true << 2;
        // Out of range means place 0, not a wrapped tonic: 14 mod 12 would be D at place 2, and -3
        // would be A at place 3. Callers have to reduce the tonic first.
        QTest::newRow("a tonic out of range") << 14 << false << 0;
        QTest::newRow("a negative tonic") << -3 << false << 0;
    }
    void fifths() {
        QFETCH(int, tonic);
        QFETCH(bool, minor);
        QTEST(summon::fifthsIndex(tonic, minor), "index");
    }

    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 120.0 << "120";
        QTest::newRow("half") << 92.5 << "92.5";
        QTest::newRow("rounded to one decimal") << 92.46 << "92.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative whole") << -8.0 << "-8";
        // Larger than a 32-bit integer holds, and it must not switch to exponent notation.
        QTest::newRow("large whole") << 1e12 << "1000000000000";
        // Whether to drop the decimal is decided on the value before rounding: 119.99 is not
        // whole, so it keeps the decimal even though it rounds to 120.0.
        QTest::newRow("nearly whole") << 119.99 << "120.0";
    }
    void numbers() {
        QFETCH(double, value);
        QTEST(summon::cardNumberText(value), "text");
    }

    void resample_data() {
        QTest::addColumn<Curve>("points");
        QTest::addColumn<int>("n");
        QTest::addColumn<Curve>("expected");
        QTest::newRow("none asked") << songCurve << 0 << Curve{};
        QTest::newRow("negative count") << songCurve << -2 << Curve{};
        // With nothing to interpolate, the result is filled with the neutral 0.5, and a single
        // point is repeated; the requested count is kept in both cases.
        QTest::newRow("no points") << Curve{} << 3 << Curve{0.5, 0.5, 0.5};
        QTest::newRow("one point") << Curve{0.7} << 2 << Curve{0.7, 0.7};
        // One value is the first point, a case of its own because spacing n values divides by n -
        // 1.
        QTest::newRow("one value asked") << songCurve << 1 << Curve{0.22};
        QTest::newRow("same count unchanged") << songCurve << 9 << songCurve;
        QTest::newRow("two: the ends") << songCurve << 2 << Curve{0.22, 0.28};
        // Three values over nine points fall on indexes 0, 4 and 8, so no interpolation is
        // involved.
        QTest::newRow("three: ends and middle") << songCurve << 3 << Curve{0.22, 0.45, 0.28};
        QTest::newRow("between two points")
            << Curve{0.0, 1.0} << 5 << Curve{0.0, 0.25, 0.5, 0.75, 1.0};
    }
    void resample() {
        QFETCH(Curve, points);
        QFETCH(int, n);
        QFETCH(Curve, expected);
        const Curve got = summon::resampleCurve(points, n);
        QVERIFY2(curvesNear(got, expected),
                 qPrintable(QStringLiteral("got %1 values").arg(got.size())));
    }

    void genreCurves_data() {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("n");
        QTest::addColumn<Curve>("expected");
        QTest::newRow("vocal pop, 9") << "vocal_pop_lofi" << 9 << songCurve;
        QTest::newRow("unknown id uses the song curve") << "polka" << 9 << songCurve;
        QTest::newRow("empty id") << "" << 2 << Curve{0.22, 0.28};
        QTest::newRow("electronic bass")
            << "electronic_bass" << 9 << Curve{0.2, 0.3, 0.5, 0.75, 0.4, 0.8, 0.2, 0.85, 0.3};
        // Counts of 2 and 3 read a nine-point curve at its ends and middle, which tells the genres
        // apart without repeating their full curves.
        QTest::newRow("trap, 3") << "trap" << 3 << Curve{0.2, 0.4, 0.3};
        QTest::newRow("drum and bass, 2") << "drum_and_bass" << 2 << Curve{0.2, 0.3};
        QTest::newRow("ambient, 2") << "ambient" << 2 << Curve{0.1, 0.12};
        QTest::newRow("cinematic, 3") << "cinematic" << 3 << Curve{0.12, 0.3, 0.2};
        QTest::newRow("house, 3") << "house" << 3 << Curve{0.3, 0.5, 0.4};
        QTest::newRow("lofi, 3") << "lofi" << 3 << Curve{0.2, 0.36, 0.2};
        // 5 sections over 9 points: every other point of the house curve;
        // 4 over 9: between points, rounded to hundredths.
        QTest::newRow("house, 5") << "house" << 5 << Curve{0.3, 0.6, 0.5, 0.35, 0.4};
        // The positions are 0, 2.67, 5.33 and 8: two thirds from 0.52 to 0.72 is 0.653, stored as
        // 0.65, and one third from 0.78 to 0.35 is 0.637, stored as 0.64.
        QTest::newRow("song, 4, rounded") << "rnb" << 4 << Curve{0.22, 0.65, 0.64, 0.28};
        QTest::newRow("none") << "house" << 0 << Curve{};
    }
    void genreCurves() {
        QFETCH(QString, genre);
        QFETCH(int, n);
        QFETCH(Curve, expected);
        const Curve got = summon::genreArcCurve(genre, n);
        QVERIFY2(curvesNear(got, expected),
                 qPrintable(QStringLiteral("%1 values").arg(got.size())));
    }
};

VELMORIN_TEST(tst_summon_cardhelpers, SummonCardHelpersTest, Core)

#include "tst_summon_cardhelpers.moc"
