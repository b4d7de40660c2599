// The lanes panel's pure rules: which rows it shows and how they fit, the
// more pill, the extra height, the peak outline, the fader taper and
// gesture, the take countdown and hold ring, and the badges' texts.

#include "TestClass.h"
#include "lanes/model/FaderTaper.h"
#include "lanes/model/LaneTexts.h"
#include "lanes/model/LanesLayout.h"
#include "lanes/model/PeakOutline.h"
#include "lanes/model/TakeFaces.h"

#include <QTest>
#include <cmath>

using namespace lanes;

namespace {

// Keeps the order of the roles, which stands for the order of arrival that planRows has to sort.
// Fields other than role and name keep their defaults.
QList<engine::LaneModel> lanesOf(const QStringList& roles) {
    QList<engine::LaneModel> out;
    for (const QString& role : roles) {
        engine::LaneModel lane;
        lane.role = role;
        lane.name = role;
        out.append(lane);
    }
    return out;
}

QStringList idsOf(const RowPlan& plan) {
    QStringList ids;
    for (const PanelRow& row : plan.rows) {
        ids << row.id();
    }
    return ids;
}

// Writes the points as text, so a failure shows the whole outline. Numbers get at most six
// significant digits, which hides tiny rounding differences.
QString points(const QList<QPointF>& pts) {
    QStringList out;
    for (const QPointF& p : pts) {
        out << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
    }
    return out.join(u' ');
}

} // namespace

// Qt Test runs a test once for each row of the function with the same name plus "_data". QFETCH
// reads a column into a variable, while QTEST compares a value directly with the named column, so
// the types must match exactly.
class TestLanesRules : public QObject {
    Q_OBJECT

private slots:
    // Lanes come first, then placeholders, then takes, and "rec" is last. Placeholders fill up to
    // five rows above "rec": no lanes give five of them, three lanes and a take give one.
    void rowsInOrder_data() {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("compact");
        QTest::newRow("none") << QStringList{}
                              << QStringList{"placeholder-0", "placeholder-1", "placeholder-2",
                                             "placeholder-3", "placeholder-4", "rec"}
                              << false;
        // The take arrives first but must end up below the placeholder, just above "rec".
        QTest::newRow("three and a take")
            << QStringList{"you", "drums", "bass", "pads"}
            << QStringList{"drums", "bass", "pads", "placeholder-0", "you", "rec"} << false;
        // Takes in the order of their number, equal numbers as they came.
        QTest::newRow("youth is a lane, takes after placeholders")
            << QStringList{"you12", "youth", "you0", "you"}
            << QStringList{"youth", "placeholder-0", "you0", "you", "you12", "rec"} << false;
        // Seven rows need no placeholder, and the plan turns compact.
        QTest::newRow("seven") << QStringList{"drums", "kick", "snare", "hat",
                                              "perc",  "bass", "you"}
                               << QStringList{"drums", "kick", "snare", "hat",
                                              "perc",  "bass", "you",   "rec"}
                               << true;
    }
    void rowsInOrder() {
        QFETCH(QStringList, roles);
        QFETCH(QStringList, ids);
        QFETCH(bool, compact);
        const RowPlan plan = planRows(lanesOf(roles));
        QCOMPARE(idsOf(plan), ids);
        QCOMPARE(plan.compact, compact);
    }

    // The expected numbers follow from the row count including "rec". Visible is the height left
    // for the rows above "rec", and never more than those rows need.
    void geometry_data() {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("rowH");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<double>("strip");
        QTest::addColumn<double>("visible");
        // Five placeholders and "rec" make six rows: 6 * 36 + 5 * 6 = 246 fits in 250, while 37 a
        // row would need 252. The five upper rows take 5 * 36 + 4 * 6 = 204.
        QTest::newRow("0 lanes") << 0 << 250.0 << 6.0 << 36.0 << true << 196.0 << 204.0;
        // Eight rows of 28 with gaps of 4 need 252, so 250 falls short by 2. One row and one gap
        // for "rec" leave 250 - 32 = 218 visible.
        QTest::newRow("7 lanes") << 7 << 250.0 << 4.0 << 28.0 << false << 162.0 << 218.0;
        // The smallest height at which seven lanes fit; the extra 2 is what extraHeight expects
        // for them.
        QTest::newRow("7 lanes, extra 2") << 7 << 252.0 << 4.0 << 28.0 << true << 162.0 << 220.0;
        // Eleven rows need 11 * 28 + 10 * 3 = 338. In 231 the part above "rec" keeps 231 - 31 =
        // 200, the numbers morePill works with.
        QTest::newRow("10 lanes") << 10 << 231.0 << 3.0 << 28.0 << false << 162.0 << 200.0;
        QTest::newRow("never above 40") << 0 << 2000.0 << 6.0 << 40.0 << true << 196.0 << 224.0;
    }
    void geometry() {
        QFETCH(int, lanes);
        QFETCH(double, height);
        QStringList roles;
        for (int i = 0; i < lanes; ++i) {
            roles << QStringLiteral("lane%1").arg(i);
        }
        // Going through planRows gives the real row count: even zero lanes make six rows. The
        // roles don't begin with "you", so none of them is sorted as a take.
        const RowPlan plan = planRows(lanesOf(roles));
        const RowGeometry g = rowGeometry(static_cast<int>(plan.rows.size()), plan.compact, height);
        QTEST(g.gap, "gap");
        QTEST(g.rowH, "rowH");
        QTEST(g.fits, "fits");
        QTEST(g.stripWidth, "strip");
        QTEST(g.visibleHeight, "visible");
    }

    // A row and its gap take 31. At the top the seventh row runs from 186 to 214, is cut at 200
    // and counts as hidden, so four are below. Scrolled by 31, the view ends at 231 and the eighth
    // row is the cut one.
    void morePill_data() {
        QTest::addColumn<double>("scrollY");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("help");
        QTest::newRow("top") << 0.0 << 4 << "4 more lanes below · scroll";
        QTest::newRow("one row down") << 31.0 << 3 << "3 more lanes below · scroll";
        // The rows end at 10 * 28 + 9 * 3 = 307, so a scroll of 124 is already past the end; the
        // count must stop at zero.
        QTest::newRow("bottom") << 124.0 << 0 << "0 more lanes below · scroll";
    }
    void morePill() {
        // Ten lanes in 231 pt: ten scrolling rows of 28 with 3 pt gaps, 200 visible.
        QFETCH(double, scrollY);
        QFETCH(int, hidden);
        QCOMPARE(hiddenBelow(10, 28, 3, scrollY, 200), hidden);
        QTEST(morePillHelp(hidden), "help");
        // One is the singular case; the rows above cover the plural, which zero uses too.
        QCOMPARE(morePillHelp(1), QStringLiteral("1 more lane below · scroll"));
        QCOMPARE(morePillText(4), QStringLiteral("+4"));
    }

    // The extra is what the compact rows need beyond 250. Eight lanes and "rec" take 9 * 28 + 8 *
    // 3 = 276, hence 26; ten take 338, hence 88. Fewer lanes must give zero, not a negative
    // number.
    void extraHeight_data() {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<double>("extra");
        QTest::newRow("0") << 0 << 0.0;
        QTest::newRow("6") << 6 << 0.0;
        QTest::newRow("7") << 7 << 2.0;
        QTest::newRow("8") << 8 << 26.0;
        QTest::newRow("9") << 9 << 57.0;
        QTest::newRow("10") << 10 << 88.0;
        // More than ten lanes add no further height; the panel scrolls instead.
        QTest::newRow("14") << 14 << 88.0;
    }
    void extraHeight() {
        QFETCH(int, lanes);
        QTEST(lanesExtraHeight(lanes), "extra");
    }

    void recHintText() {
        QCOMPARE(recHint("you", false, false, QStringLiteral("USB Mic")),
                 QStringLiteral("R records YOU · input USB Mic"));
        QCOMPARE(recHint("you2", false, true, QStringLiteral("USB Mic")),
                 QStringLiteral("next take → YOU 2 · input USB Mic"));
        // With both flags set the overdub wording wins over the next take.
        QCOMPARE(recHint("you", true, true, QStringLiteral("USB Mic")),
                 QStringLiteral("R overdubs YOU · input USB Mic"));
        // Without an input the whole hint changes, since there is nothing to record from.
        QCOMPARE(recHint("you", false, false, std::nullopt),
                 QStringLiteral("no input · click YOU to choose one"));
    }

    // The outline starts on the centre line, follows the upper edge to the right, crosses at the
    // end and returns along the mirrored lower edge. Upward is negative y. Silent peaks keep a
    // half height of 0.015, so the shape never gets thinner than that.
    void outline_data() {
        QTest::addColumn<QList<double>>("peaks");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("expected");
        // A loop repeats its first peak at x = 1, so that the end meets the start. Two peaks
        // therefore make three points, at 0, 0.5 and 1.
        QTest::newRow("loop") << QList<double>{0, 1} << true
                              << "(0,0) (0,-0.015) (0.5,-1) (1,-0.015) (1,0) (1,0.015) (0.5,1) "
                                 "(0,0.015)";
        // Without a loop the last peak itself sits at x = 1, and two peaks make just two points.
        QTest::newRow("open") << QList<double>{0, 1} << false
                              << "(0,0) (0,-0.015) (1,-1) (1,0) (1,1) (0,0.015)";
        // 4 is cut to 1, while -1 and NaN fall to the 0.015 minimum. A NaN that got through would
        // spoil the drawn path.
        QTest::newRow("clamped and NaN")
            << QList<double>{4, -1, std::nan("")} << false
            << "(0,0) (0,-1) (0.5,-0.015) (1,-0.015) (1,0) (1,0.015) (0.5,0.015) (0,1)";
        // Heights are square roots: 0.25 gives 0.5. A single open peak has no spacing to divide by
        // and stays at x = 0.
        QTest::newRow("quarter") << QList<double>{0.25} << false << "(0,0) (0,-0.5) (0,0) (0,0.5)";
        // No peaks leave a flat centre line, even for a loop, which has no first peak to repeat.
        QTest::newRow("empty") << QList<double>{} << true << "(0,0) (1,0)";
    }
    void outline() {
        QFETCH(QList<double>, peaks);
        QFETCH(bool, loop);
        QTEST(points(peakOutline(peaks, loop)), "expected");
    }

    void signature() {
        engine::LaneModel lane;
        lane.role = QStringLiteral("bass");
        lane.name = QStringLiteral("Bass");
        QCOMPARE(rowSignature(lane), QStringLiteral("bass|Bass|0|-1|-1|0"));
        lane.peaks = {0.25, 0.5, 0.25};
        const QString before = rowSignature(lane);
        lane.peaks = {0.25, 0.5, 0.25};
        // The peaks were assigned anew with equal values, so the signature has to depend on
        // content, not on which list holds it.
        QCOMPARE(rowSignature(lane), before);
        // The count and the largest peak are unchanged here, so a signature made from those two
        // alone would miss the difference.
        lane.peaks = {0.25, 0.5, 0.26};
        QVERIFY(rowSignature(lane) != before);
    }

    void taper_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("db");
        QTest::newRow("0") << 0.0 << -60.0;
        QTest::newRow("0.25") << 0.25 << -29.27;
        QTest::newRow("0.5") << 0.5 << -13.22;
        QTest::newRow("0.75") << 0.75 << -2.28;
        QTest::newRow("1") << 1.0 << 6.0;
    }
    void taper() {
        QFETCH(double, position);
        QFETCH(double, db);
        // The table gives two decimals, so half a hundredth is the closest match it can ask for.
        QVERIFY2(std::abs(faderDb(position) - db) < 0.005,
                 qPrintable(QString::number(faderDb(position))));
        // Position to dB and back must return the start. The top end is exempt, as taperEnds asks
        // for no more than 0.001 there.
        QVERIFY(std::abs(faderPosition(faderDb(position)) - position) < 1e-6 || position == 1.0);
    }

    void taperEnds() {
        QVERIFY(std::abs(faderZeroPosition() - 0.8129) < 0.0001);
        // Values outside the range stop at the ends: -120 lands at the bottom, and 24 lands where
        // 6 does.
        QCOMPARE(faderPosition(-120), 0.0);
        QCOMPARE(faderPosition(24), faderPosition(6));
        QVERIFY(std::abs(faderPosition(6) - 1) < 0.001);
        // The knob stays 7 from the ends and never left of 1.4 r.
        QCOMPARE(faderKnobX(100, 0, 9), 12.6);
        // At the left end 1.4 * 9 = 12.6 outweighs the margin of 7; at the right end it is 100 - 7
        // = 93.
        QCOMPARE(faderKnobX(100, 1, 9), 93.0);
        // A width of 10 is too narrow for both limits. The right one wins: 10 - 7 = 3, although
        // that is left of 12.6.
        QCOMPARE(faderKnobX(10, 0.5, 9), 3.0);
    }

    // One FaderGesture goes through several presses. The calls pass the press position, the
    // current position and the width, then the Shift and reset flags. Gain carries over between
    // presses, so the order of the blocks matters.
    void gesture() {
        double gain = 0;
        QList<FaderStep> steps;
        const auto read = [&gain] { return gain; };
        const auto reset = [] { return -4.0; };
        // Plays the part of the caller: it keeps all steps but changes the gain only for those
        // marked to be sent, and read hands that gain back to the gesture.
        const auto take = [&](const FaderStep& s) {
            steps << s;
            if (s.send) {
                gain = s.newDb;
            }
        };
        FaderGesture g;
        // A click in the middle jumps to -13.2 dB.
        g.move(50, 50, 100, {}, read, reset, take);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).word, QStringLiteral("jump"));
        QVERIFY(std::abs(steps.at(0).newDb + 13.22) < 0.01);
        // Dragging right by 25 pt moves to position 0.75.
        g.move(50, 75, 100, {}, read, reset, take);
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(1).word, QStringLiteral("drag"));
        // 0.5 plus 25 of 100 is position 0.75, which the taper table puts at -2.28 dB.
        QVERIFY(std::abs(gain + 2.28) < 0.01);
        // Ends the press. Without this the next move would carry on the drag instead of starting
        // with a jump.
        g.end();

        // A click where the knob already is logs the jump but sends nothing.
        steps.clear();
        g.move(75, 75, 100, {}, read, reset, take);
        QCOMPARE(steps.size(), 1);
        QVERIFY(!steps.at(0).send);
        g.end();

        // Shift: no jump, and a whole pill's width moves 0.15.
        steps.clear();
        g.move(0, 0, 100, {true, false}, read, reset, take);
        QVERIFY(steps.isEmpty());
        g.move(0, 100, 100, {true, false}, read, reset, take);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).word, QStringLiteral("drag fine"));
        QVERIFY(steps.at(0).fine);
        // The previous drag left the knob at 0.75, and the full width adds 0.15, which makes 0.9.
        QVERIFY(std::abs(faderPosition(gain) - 0.9) < 1e-6);
        // Shift released: full speed from the next event.
        g.move(0, 90, 100, {}, read, reset, take);
        // From 100 back to 90 is a tenth of the width, so 0.9 becomes 0.8. The distance counts
        // from the previous event, not from the press, or releasing Shift would make the knob
        // leap.
        QVERIFY(std::abs(faderPosition(gain) - 0.8) < 1e-6);
        g.end();

        // Reset once; dragging on changes nothing until release.
        steps.clear();
        g.move(10, 10, 100, {false, true}, read, reset, take);
        // The flag is gone by now, but the press remembers its reset. Otherwise this move of 70
        // would drag the gain away from the default at once.
        g.move(10, 80, 100, {}, read, reset, take);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).kind, FaderStep::Kind::reset);
        QCOMPARE(steps.at(0).newDb, -4.0);
        g.end();
        QVERIFY(!g.pressed());

        // Far left and far right.
        steps.clear();
        g.move(0, 0, 100, {}, read, reset, take);
        // The ends give exactly -60 and 6, with no rounding left over from the taper.
        QCOMPARE(gain, -60.0);
        g.end();
        g.move(100, 100, 100, {}, read, reset, take);
        QCOMPARE(gain, 6.0);
        g.end();
    }

    void logLine() {
        // The first flag is fine, which adds the "(fine)" at the end; the second is send. Both
        // gains get two decimals, so 2.456 becomes 2.46.
        const FaderStep step{FaderStep::Kind::change,     -1,   2.456,
                             QStringLiteral("drag fine"), true, true};
        QCOMPARE(faderLogLine(QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("bass"), step),
                 QStringLiteral("2026-01-01T00:00:00Z bass drag fine -1.00 -> 2.46 dB (fine)"));
        // Ties round as C's printf does.
        const FaderStep tie{FaderStep::Kind::change, 0.125, -0.375,
                            QStringLiteral("drag"),  false, true};
        // Both values are exact in binary and so real ties. They go to the even digit: 0.125 to
        // 0.12 and -0.375 to -0.38.
        QCOMPARE(faderLogLine(QStringLiteral("t"), QStringLiteral("bass"), tie),
                 QStringLiteral("t bass drag 0.12 -> -0.38 dB"));
    }

    void countdown_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("beats");
        QTest::addColumn<int>("left");
        QTest::addColumn<double>("arc");
        QTest::addColumn<double>("pulse");
        // Beat 10.5 is 2.5 beats into its bar: 4 - 2 = 2 beats are left and the arc is 2.5 / 4 =
        // 0.625.
        QTest::newRow("beat 2.5") << true << 10.5 << 2 << 0.625 << 0.65;
        QTest::newRow("beat 3.5") << true << 3.5 << 1 << 0.875 << 0.65;
        // Exactly on the bar line the count starts over at 4 with an empty arc; it never shows 0.
        QTest::newRow("bar line") << true << 8.0 << 4 << 0.0 << 1.0;
        // While stopped the beat position doesn't matter: the count stays at 4 and the arc is
        // full.
        QTest::newRow("stopped") << false << 5.5 << 4 << 1.0 << 1.0;
    }
    void countdown() {
        QFETCH(bool, running);
        QFETCH(double, beats);
        const ToggleFace face = toggleFace(true, running, beats);
        QTEST(face.left, "left");
        QTEST(face.arc, "arc");
        QFETCH(double, pulse);
        QVERIFY(std::abs(face.pulse - pulse) < 1e-9);
        // With the first argument false there is no pulse, whatever the beat.
        QCOMPARE(toggleFace(false, running, beats).pulse, 1.0);
    }

    void holdRing() {
        // The sources have an order: the first flag gives a full ring, then a given progress
        // counts as it is, and the start time is used last.
        QCOMPARE(removeProgress(true, std::nullopt, std::nullopt, 5), 1.0);
        QCOMPARE(removeProgress(false, 0.4, 4.0, 5), 0.4);
        // 0.15 s after the start the ring is half full, so a whole hold takes 0.3 s. Later times
        // stay at 1.
        QCOMPARE(removeProgress(false, std::nullopt, 4.0, 4.15), 0.5);
        QCOMPARE(removeProgress(false, std::nullopt, 4.0, 9), 1.0);
        QCOMPARE(removeProgress(false, std::nullopt, std::nullopt, 9), 0.0);
    }

    void keyBadge_data() {
        QTest::addColumn<int>("tonic");
        QTest::addColumn<bool>("minor");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<QVariant>("inSongKey");
        QTest::addColumn<QString>("songKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");
        // Tonic 3 is shown as E♭ while the song says D#. Both are the same pitch, so names must
        // not be compared as text.
        QTest::newRow("enharmonic fits")
            << 3 << true << 0.8 << QVariant() << "D#"
            << "E♭ minor · in key"
            << "This take sounds like E♭ minor (confidence 80%). The song is D# minor.";
        // When a share is given it decides, here 0.6 for in key, although D major is not the
        // song's key. The low confidence adds the question mark.
        QTest::newRow("share decides")
            << 2 << false << 0.3 << QVariant(0.6) << "A"
            << "D major? · in key"
            << "This take sounds like D major (confidence 30%). The song is A minor: 60% of the "
               "take sits in it.";
        // Tonics wrap around at twelve, so -3 is 9, an A. The confidence is cut, not rounded:
        // 0.349 shows as 34%.
        QTest::newRow("negative tonic clashes")
            << -3 << false << 0.349 << QVariant() << "A"
            << "A major? · clashes"
            << "This take sounds like A major (confidence 34%). The song is A minor.";
        // 15 wraps to 3, and a share of 0.2 is too small for in key despite the high confidence.
        QTest::newRow("fifteen") << 15 << true << 0.9 << QVariant(0.2) << "C"
                                 << "E♭ minor · clashes"
                                 << "This take sounds like E♭ minor (confidence 90%). The song is "
                                    "C minor: 20% of the take sits in it.";
    }
    void keyBadge() {
        QFETCH(int, tonic);
        QFETCH(bool, minor);
        QFETCH(double, confidence);
        QFETCH(QVariant, inSongKey);
        QFETCH(QString, songKey);
        const engine::DetectedKey key{tonic, minor, confidence};
        // An invalid QVariant stands for "no share known" and becomes nullopt; read as 0.0 it
        // would wrongly count as a clash. The final true makes the song minor in all rows.
        const KeyBadgeText t = keyBadgeText(
            key, inSongKey.isValid() ? std::optional<double>(inSongKey.toDouble()) : std::nullopt,
            songKey, true);
        QTEST(t.text, "text");
        QTEST(t.help, "help");
    }

    // The click count of each press of a series (400 ms, 5 px): the window
    // says which press is a double click's second; the presses after it
    // count on while they come quickly and close by.
    void clickCounts_data() {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QList<bool>>("seconds");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("triple click") << QList<int>{0, 140, 280} << QList<double>{0, 2, 3}
                                      << QList<bool>{false, true, false} << QList<int>{1, 2, 3};
        // The window flags the fourth press as a second again, yet the count must go on to 4 and
        // not fall back to 2.
        QTest::newRow("quadruple click")
            << QList<int>{0, 140, 280, 420} << QList<double>{0, 0, 0, 0}
            << QList<bool>{false, true, false, true} << QList<int>{1, 2, 3, 4};
        // Speed alone isn't enough: counting on begins after a press that the window called a
        // second.
        QTest::newRow("quick presses the window takes apart")
            << QList<int>{0, 140, 280} << QList<double>{0, 0, 0} << QList<bool>{false, false, false}
            << QList<int>{1, 1, 1};
        QTest::newRow("third press far away")
            << QList<int>{0, 140, 280} << QList<double>{0, 0, 40} << QList<bool>{false, true, false}
            << QList<int>{1, 2, 1};
        // The third press comes 560 ms after the second, beyond the 400 allowed, and starts a new
        // series.
        QTest::newRow("third press late") << QList<int>{0, 140, 700} << QList<double>{0, 0, 0}
                                          << QList<bool>{false, true, false} << QList<int>{1, 2, 1};
    }
    void clickCounts() {
        QFETCH(QList<int>, times);
        QFETCH(QList<double>, xs);
        QFETCH(QList<bool>, seconds);
        QFETCH(QList<int>, counts);
        // One counter serves the whole series, as it must remember the press before; a new row
        // starts afresh.
        ClickCount clicks;
        QList<int> got;
        for (qsizetype i = 0; i < times.size(); ++i) {
            got << clicks.press(static_cast<quint64>(1000 + times.at(i)), QPointF(xs.at(i), 10),
                                seconds.at(i), 400, 5);
        }
        QCOMPARE(got, counts);
    }

    // The trim as "%+.0f ms" writes it: a half goes to the even neighbour;
    // a negative trim that rounds to nothing shows "+0".
    void trimValueRoundsAsPrintf_data() {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.5") << 2.5 << "+2 ms";
        QTest::newRow("-2.5") << -2.5 << "-2 ms";
        QTest::newRow("4.5") << 4.5 << "+4 ms";
        QTest::newRow("3.5") << 3.5 << "+4 ms";
        QTest::newRow("0.5") << 0.5 << "+0 ms";
        // Plain printf would write "-0" here, so the sign needs handling of its own.
        QTest::newRow("-0.5") << -0.5 << "+0 ms";
        QTest::newRow("-0.3") << -0.3 << "+0 ms";
        QTest::newRow("0") << 0.0 << "+0 ms";
        // The tie between 99 and 100 goes to the even 100, also below zero.
        QTest::newRow("-99.5") << -99.5 << "-100 ms";
    }
    void trimValueRoundsAsPrintf() {
        QFETCH(double, ms);
        QTEST(trimValueText(ms), "text");
    }

    void texts() {
        // The first 15 characters reach just past the number, so the rest of the sentence can be
        // reworded without breaking the test.
        QCOMPARE(stretchedHelp(-0.034).left(15), QStringLiteral("Played -3.4% aw"));
        QCOMPARE(stretchedHelp(0.05).left(15), QStringLiteral("Played +5.0% aw"));
        QVERIFY(stretchedHelp(std::nullopt).startsWith(QStringLiteral("Played away")));
        QCOMPARE(stemsDetail(0), QStringLiteral("mix.wav + one WAV per lane"));
        QCOMPARE(stemsDetail(5), QStringLiteral("mix.wav + 5 lane WAVs, aligned"));
        // A missing input comes before the switch: even with monitoring on, the text asks for an
        // input.
        QCOMPARE(monitorStatus(false, true, 3.0), QStringLiteral("choose an input first"));
        QCOMPARE(monitorStatus(true, false, 3.0), QStringLiteral("off · you hear only the song"));
        QCOMPARE(monitorStatus(true, true, std::nullopt), QStringLiteral("monitoring"));
        QCOMPARE(monitorStatus(true, true, 18.4), QStringLiteral("monitoring · 18 ms"));
        // A measured shift takes precedence; without it the flag decides between the input latency
        // and an empty line.
        QCOMPARE(latencyLine(12.3, false, 7.3),
                 QStringLiteral("takes shifted 12.3 ms earlier (latency compensation)"));
        QCOMPARE(latencyLine(std::nullopt, true, 7.3), QStringLiteral("input latency 7.3 ms"));
        QCOMPARE(latencyLine(std::nullopt, false, 7.3), QString());
        QCOMPARE(trimValueText(23.6), QStringLiteral("+24 ms"));
        QCOMPARE(trimValueText(-7), QStringLiteral("-7 ms"));
        QCOMPARE(muteHelp("you2", true), QStringLiteral("Unmute YOU 2"));
        QCOMPARE(muteHelp("bass", false), QStringLiteral("Mute BASS (instant)"));
        QCOMPARE(soloHelp("bass", true), QStringLiteral("Unsolo"));
        QCOMPARE(toggleWord(true, false), QStringLiteral("STOP"));
        QCOMPARE(toggleWord(false, true), QStringLiteral("START"));
        // The help names the lane's own state even while a switch waits.
        QVERIFY(toggleHelp("you", true).startsWith(QStringLiteral("Stop YOU on the next bar")));
        // The first argument is checked before the others: without support the help says so,
        // whatever the remaining flags are.
        QCOMPARE(vocalSpaceHelp(false, false, true),
                 QStringLiteral("Vocal space needs a newer sound engine"));
        QVERIFY(
            vocalSpaceHelp(true, true, true)
                .startsWith(QStringLiteral("On (automatic: a YOU lane is armed). Leaves room")));
        QVERIFY(vocalSpaceHelp(true, false, false)
                    .endsWith(QStringLiteral("right-click for automatic.")));
        QCOMPARE(vocalSpaceDip(true, -2), 0.5);
        QCOMPARE(vocalSpaceDip(false, -2), 0.0);
        // The meter uses a square root like the peak outline, which lifts quiet levels. Input
        // above 1 or below 0 stops at the ends, and a negative level never reaches the root.
        QCOMPARE(meterFraction(0.25), 0.5);
        QCOMPARE(meterFraction(1.2), 1.0);
        QCOMPARE(meterFraction(-1), 0.0);
    }
};

VELMORIN_TEST(tst_lanes_lanesrules, TestLanesRules, Core)
#include "tst_lanesrules.moc"
