// What the HEALTH card draws from a report: the heat grid's bands, shading,
// labels, tooltips and the filter a cell asks for, the key wheel's sectors
// (negative counts are empty), the change line and the card's texts.

#include "TestClass.h"
#include "library/model/HealthRules.h"

#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace library;
using engine::LibDelta;
using engine::LibHealth;

// The changeLine table has two columns of this type, and QtTest carries column values in QVariant,
// which needs the type known to the meta-type system.
Q_DECLARE_METATYPE(std::optional<engine::LibDelta>)

namespace {

// U+2212, the typographic minus, not the ASCII hyphen. Expected texts are joined with it, so a
// plain "-" in the output fails the comparison.
const QString minus = QString(QChar(0x2212));

// Everything after the two counts defaults to empty, so a row of changeLine_data names only what
// it tests; delta(0, 0) stands for "nothing changed".
LibDelta delta(qint64 files, qint64 usable, QMap<QString, qint64> roles = {},
               QStringList filled = {}, QStringList newlyThin = {}, bool fromScan = false) {
    LibDelta d;
    d.files = files;
    d.usable = usable;
    d.roles = std::move(roles);
    d.filled = std::move(filled);
    d.newlyThin = std::move(newlyThin);
    d.fromScan = fromScan;
    return d;
}

} // namespace

class LibraryHealthTest : public QObject {
    Q_OBJECT

private slots:
    // The expected texts group digits the US way. Under a German system locale "1,200" would come
    // out as "1.200", so the default is fixed before the first test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void bandsAndHeader() {
        const QStringList bands = gridBands(LibHealth());
        QCOMPARE(bands.size(), 14);
        QCOMPARE(bands.first(), QStringLiteral("60-69"));
        QCOMPARE(bands.last(), QStringLiteral("190-199"));
        QStringList header;
        for (qsizetype i = 0; i < bands.size(); ++i) {
            if (const QString label = bandHeaderLabel(bands.at(i), i); !label.isEmpty()) {
                header << label;
            }
        }
        // Even columns carry a label and odd ones none: index 0 gives "60", index 1 (70-79) is
        // blank, index 12 gives "180", and the last band at index 13 stays blank.
        QCOMPARE(header, (QStringList{"60", "80", "100", "120", "140", "160", "180"}));
        LibHealth own;
        // Bands that come with the report are used as they are, even when they are no number
        // ranges. "-5-x" starts with a dash, yet its lower text is "5" and not empty.
        own.bands = QStringList{"slow", "-5-x"};
        QCOMPARE(gridBands(own), own.bands);
        QCOMPARE(bandHeaderLabel(QStringLiteral("slow"), 0), QStringLiteral("slow"));
        QCOMPARE(bandLowerText(QStringLiteral("-5-x")), QStringLiteral("5"));
    }

    void counts() {
        LibHealth h;
        h.bands = QStringList{"60-69", "70-79"};
        // The shading divides by log(top + 1), so a top of 0 would divide by log(1) = 0. The floor
        // of 1 rules that out for an empty grid.
        QCOMPARE(gridTop(h, h.bands), 1); // all empty
        h.grid[QStringLiteral("drums")][QStringLiteral("60-69")] = 1;
        QCOMPARE(gridTop(h, h.bands), 1);
        // A role the keys do not play does not raise the top; a negative count
        // reads as 0.
        h.grid[QStringLiteral("oneshot")][QStringLiteral("60-69")] = 500;
        h.grid[QStringLiteral("bass")][QStringLiteral("70-79")] = -40;
        QCOMPARE(gridTop(h, h.bands), 1);
        QCOMPARE(cellCount(h, QStringLiteral("bass"), QStringLiteral("70-79")), 0);
        QCOMPARE(cellCount(h, QStringLiteral("pads"), QStringLiteral("70-79")), 0);
        // Replaces the -40 from above. The top follows to 30 and not to 500, so "oneshot" is still
        // left out.
        h.grid[QStringLiteral("bass")][QStringLiteral("70-79")] = 30;
        QCOMPARE(gridTop(h, h.bands), 30);
        // A thin cell is named by role and band joined with one space, the same form the deltas
        // use in filled and newlyThin.
        h.thin << engine::LibThin{QStringLiteral("pads"), QStringLiteral("60-69"), 0};
        QCOMPARE(thinCells(h), (QSet<QString>{QStringLiteral("pads 60-69")}));
        h.roles[QStringLiteral("bass")] = 30;
        QCOMPARE(roleTotal(h, QStringLiteral("bass")), 30);
        QCOMPARE(roleTotal(h, QStringLiteral("fx")), 0);
    }

    void shading_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("label");
        // For n > 0 the expected intensity is 0.18 + 0.82 * log(n + 1) / log(top + 1). With n = 4
        // and top = 100 that is 0.18 + 0.82 * 1.609 / 4.615, about 0.466. The 0.18 sets even the
        // smallest count apart from an empty cell at 0.
        const double mid = std::log(5.0) * 0.82 / std::log(101.0) + 0.18;
        QTest::newRow("empty") << qint64(0) << qint64(100) << 0.0 << false << int(CellLabel::None);
        QTest::newRow("empty hovered")
            << qint64(0) << qint64(100) << 0.0 << true << int(CellLabel::Thin);
        QTest::newRow("negative") << qint64(-3) << qint64(100) << 0.0 << false
                                  << int(CellLabel::None);
        QTest::newRow("top") << qint64(100) << qint64(100) << 1.0 << false << int(CellLabel::None);
        QTest::newRow("top hovered")
            << qint64(100) << qint64(100) << 1.0 << true << int(CellLabel::Ink);
        // A small count is labelled without hovering, even at full intensity. "four" is labelled
        // too and "ten unhovered" is not, so the limit lies between 4 and 10.
        QTest::newRow("one of one")
            << qint64(1) << qint64(1) << 1.0 << false << int(CellLabel::Thin);
        QTest::newRow("four") << qint64(4) << qint64(100) << mid << false << int(CellLabel::Thin);
        // Hovering labels a count that is not thin, and the shade picks the style: about 0.351
        // here gives White, while 1.0 in "top hovered" gives Ink.
        QTest::newRow("ten dim hovered")
            << qint64(10) << qint64(100000) << std::log(11.0) * 0.82 / std::log(100001.0) + 0.18
            << true << int(CellLabel::White);
        QTest::newRow("ten unhovered")
            << qint64(10) << qint64(12) << std::log(11.0) * 0.82 / std::log(13.0) + 0.18 << false
            << int(CellLabel::None);
    }
    void shading() {
        QFETCH(qint64, n);
        QFETCH(qint64, top);
        QFETCH(double, x);
        QFETCH(bool, hovered);
        QFETCH(int, label);
        const double got = cellIntensity(n, top);
        QVERIFY2(std::abs(got - x) < 1e-12, qPrintable(QString::number(got)));
        // cellLabel gets the computed intensity, not the table's, so the two functions are tested
        // as a pair.
        QCOMPARE(int(cellLabel(n, got, hovered)), label);
    }

    void tooltips() {
        QCOMPARE(
            cellTooltip(QStringLiteral("drums"), QStringLiteral("120-129"), 14),
            QStringLiteral("drums \u00b7 120-129 BPM \u00b7 14 ready \u00b7 click to browse them"));
        QCOMPARE(cellTooltip(QStringLiteral("pads"), QStringLiteral("80-89"), 0),
                 QStringLiteral(
                     "pads \u00b7 80-89 BPM \u00b7 0 ready (thin) \u00b7 click to browse them"));
    }

    void cellFilters_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<qint64>("low");
        QTest::newRow("band") << "120-129" << qint64(120);
        QTest::newRow("no number") << "slow" << qint64(0);
        QTest::newRow("no dash") << "95" << qint64(95);
        QTest::newRow("empty") << "" << qint64(0);
        // Twenty nines exceed the largest qint64, about 9.22e18, so the number cannot be read and
        // the low end is 0, as for a word.
        QTest::newRow("beyond the range") << "99999999999999999999-1" << qint64(0);
    }
    void cellFilters() {
        QFETCH(QString, band);
        QFETCH(qint64, low);
        LibFilter current;
        current.q = QStringLiteral("loop");
        current.sort = QStringLiteral("-bpm");
        current.key = QStringLiteral("Am");
        current.page = 4;
        current.role = QStringLiteral("bass");
        const LibFilter next = cellFilter(current, QStringLiteral("drums"), band);
        // Search text, sort and key survive the click, while role, tempo range and page are
        // replaced. The high end is low + 9, so "120-129" asks for 120 to 129. The page returns to
        // 0 because page 4 of the old result has no meaning in the new one.
        LibFilter expected = current;
        expected.role = QStringLiteral("drums");
        expected.bpmLo = low;
        expected.bpmHi = low + 9;
        expected.page = 0;
        QVERIFY(next == expected);
    }

    void keyWheel() {
        QMap<QString, qint64> keys{{"C", 8},   {"Am", 2}, {"F#m", 4},
                                   {"Db", 99}, {"G", 0},  {"E", -5}};
        const QList<KeySector> outer = keyRing(keys, false);
        const QList<KeySector> inner = keyRing(keys, true);
        QStringList labels;
        QStringList lookups;
        for (const KeySector& s : outer) {
            labels << s.label;
        }
        for (const KeySector& s : inner) {
            lookups << s.lookup;
        }
        // Sectors run in fifths, and the inner ring holds the relative minor at the same index: C
        // with Am, A with F#m. Labels use the musical signs, lookups plain sharps, so index 10 is
        // labelled as B flat but looked up as "A#".
        QCOMPARE(labels, (QStringList{"C", "G", "D", "A", "E", "B", "F\u266F", "D\u266D", "A\u266D",
                                      "E\u266D", "B\u266D", "F"}));
        QCOMPARE(lookups, (QStringList{"Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "A#m", "Fm",
                                       "Cm", "Gm", "Dm"}));
        QCOMPARE(inner.at(3).label, QStringLiteral("F\u266Fm"));
        // Sector 0 is centred at the top, 27.6 degrees wide.
        QCOMPARE(outer.at(0).startDegrees, -103.8);
        // Sectors are 30 degrees apart: -90 + 13.8 = -76.2 ends the first, the next is centred at
        // -90 + 30 = -60, and 2.4 degrees stay free between them.
        QCOMPARE(outer.at(0).endDegrees, -76.2);
        QCOMPARE(outer.at(1).centreDegrees, -60.0);
        // "Db" is C# spelled with a flat.
        QCOMPARE(keyScale(keys), 99);
        QCOMPARE(outer.at(7).count, 99);
        QCOMPARE(outer.at(0).count, 8);
        // The fill follows the square root of count over scale: sqrt(8 / 99) is about 0.284, so g
        // is about 0.392 and the opacity about 0.394. A full sector has g = 1, hence 0.7 + 0.12 =
        // 0.82.
        const double g = std::sqrt(8.0 / 99.0) * 0.85 + 0.15;
        QVERIFY(std::abs(outer.at(0).fillOpacity - (g * 0.7 + 0.12)) < 1e-12);
        // A count of 0 and a negative count are empty sectors (no NaN).
        QCOMPARE(outer.at(1).count, 0);
        QCOMPARE(outer.at(1).fillOpacity, 0.0);
        QCOMPARE(outer.at(4).count, 0);
        QCOMPARE(outer.at(4).fillOpacity, 0.0);
        // Only negative counts: scale 1, everything empty.
        const QMap<QString, qint64> negative{{"C", -3}, {"Am", -1}};
        QCOMPARE(keyScale(negative), 1);
        for (const KeySector& s : keyRing(negative, false) + keyRing(negative, true)) {
            QCOMPARE(s.count, 0);
            QVERIFY(std::isfinite(s.fillOpacity));
        }
        QCOMPARE(keyScale({}), 1);
        // The fullest key is at 0.82.
        QVERIFY(std::abs(keyRing({{"A", 7}}, false).at(3).fillOpacity - 0.82) < 1e-12);
    }

    // Every spelling of a key fills the same sector; texts that name no key
    // fill none.
    void keyWheelSpellings_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("lookup");
        const auto key = [](const char* text) {
            return std::optional<QString>(QString::fromUtf8(text));
        };
        QTest::newRow("sharp") << u"F#m"_s << key("F#m");
        QTest::newRow("flat") << u"Bb"_s << key("A#");
        QTest::newRow("flat minor") << u"Ebm"_s << key("D#m");
        QTest::newRow("unicode flat") << u"B\u266D"_s << key("A#");
        QTest::newRow("unicode sharp minor") << u"C\u266Fm"_s << key("C#m");
        QTest::newRow("plain minor") << u"Am"_s << key("Am");
        // C flat lies below the first note of the octave, so the step down has to wrap round to B.
        QTest::newRow("flat of C") << u"Cb"_s << key("B");
        QTest::newRow("spaces") << u" G "_s << key("G");
        // A valid first letter is not enough: the text after it must fit as well, or "Cmaj" would
        // be counted as C.
        QTest::newRow("word") << u"Cmaj"_s << std::optional<QString>();
        QTest::newRow("no letter") << u"H"_s << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional<QString>();
    }
    void keyWheelSpellings() {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, lookup);
        QCOMPARE(keyLookupName(name), lookup);
    }

    void keyWheelCountsSpellingsTogether() {
        // The three spellings of A# add up to 3 + 4 + 5 = 12. If "Cmaj" entered the scale, the
        // maximum would be 50 and the sector at index 10 would fall below 0.82.
        const QMap<QString, qint64> keys{{u"Bb"_s, 3},  {u"A#"_s, 4},    {u"B\u266D"_s, 5},
                                         {u"Ebm"_s, 2}, {u"Cmaj"_s, 50}, {u"Gb"_s, -4}};
        const QList<KeySector> outer = keyRing(keys, false);
        const QList<KeySector> inner = keyRing(keys, true);
        QCOMPARE(outer.at(10).lookup, u"A#"_s);
        QCOMPARE(outer.at(10).count, 12);
        QCOMPARE(inner.at(6).lookup, u"D#m"_s);
        QCOMPARE(inner.at(6).count, 2);
        QCOMPARE(outer.at(6).count, 0); // F# at -4 stays empty
        // The fullest key (12) is at 0.82; the word counts nowhere.
        QVERIFY(std::abs(outer.at(10).fillOpacity - 0.82) < 1e-12);
    }

    void changeLine_data() {
        QTest::addColumn<std::optional<LibDelta>>("engineDelta");
        QTest::addColumn<std::optional<LibDelta>>("scan");
        QTest::addColumn<QString>("sentence");
        using D = std::optional<LibDelta>;
        QTest::newRow("first report")
            << D() << D()
            << "What changed: this is the first report, so there is nothing to compare yet.";
        QTest::newRow("unchanged")
            << D(delta(0, 0)) << D() << "What changed: nothing since the last scan.";
        // Cells that only became thin do not make a change by themselves, so both deltas read as
        // empty here.
        QTest::newRow("only newly thin")
            << D(delta(0, 0, {}, {}, {"drums 60-69"})) << D(delta(0, 0, {}, {}, {}, true))
            << "What changed: nothing since the last scan.";
        QTest::newRow("the scan's")
            << D(delta(0, 0))
            << D(delta(120, 80, {{"drums", 64}, {"bass", 12}, {"pads", 4}}, {"pads 80-89"}, {},
                       true))
            << "The last scan: +120 files, +80 ready to play (drums +64, bass +12, pads +4); "
               "filled pads 80-89 BPM.";
        // The engine's delta goes first as soon as it has something to tell, here one filled cell,
        // although the scan's delta counts files. Its zero counts then print as "+0".
        QTest::newRow("the engine's first")
            << D(delta(0, 0, {}, {"fx 60-69"})) << D(delta(5, 5, {}, {}, {}, true))
            << "What changed: +0 files, +0 ready to play; filled fx 60-69 BPM.";
        // Roles are ranked by the size of the change, whatever its sign, and cut to three: drums
        // 1,200, arp 7, fx 3, so bass with 2 drops out. Filled cells stop at three of four and
        // newly thin ones at two of three; only the filled ones get " BPM".
        QTest::newRow("losses")
            << D(delta(-1200, -3, {{"arp", -7}, {"bass", 2}, {"drums", -1200}, {"fx", 3}},
                       {"a 1", "b 2", "c 3", "d 4"}, {"e 5", "f 6", "g 7"}))
            << D()
            << "What changed: " + minus + "1,200 files, " + minus + "3 ready to play (drums " +
                   minus + "1,200, arp " + minus +
                   "7, fx +3); filled a 1 BPM, b 2 BPM, c 3 BPM; now thin: e 5, f 6.";
    }
    void changeLine() {
        QFETCH(std::optional<LibDelta>, engineDelta);
        QFETCH(std::optional<LibDelta>, scan);
        QFETCH(QString, sentence);
        QCOMPARE(deltaSentence(engineDelta, scan), sentence);
    }

    void signedCounts() {
        QCOMPARE(signedCount(0), QStringLiteral("+0"));
        QCOMPARE(signedCount(2340), QStringLiteral("+2,340"));
        QCOMPARE(signedCount(-5), minus + QStringLiteral("5"));
        // The smallest qint64 has no positive counterpart, so plain negation would overflow. This
        // value catches an implementation that relies on it.
        QVERIFY(signedCount(std::numeric_limits<qint64>::min()).startsWith(minus));
        QVERIFY(!signedCount(std::numeric_limits<qint64>::min()).contains(u'-'));
    }

    void card() {
        std::optional<LibHealth> none;
        QVERIFY(!healthHasContent(none));
        QCOMPARE(healthAccessory(none, 5, 10), QString());
        LibHealth h;
        QVERIFY(!healthHasContent(h));
        h.sentences = QStringList{"one"};
        QVERIFY(healthHasContent(h));
        QCOMPARE(healthAccessory(h, 5, 10), QString()); // no files: no figure
        h.totals.files = 1200;
        QCOMPARE(healthAccessory(h, 0, 1200), QStringLiteral("0 of 1,200 ready"));
        // Appends "2" to "10", which makes ten with "one". The card keeps the first eight in
        // order, so the last one left is "8".
        for (int i = 2; i <= 10; ++i) {
            h.sentences << QString::number(i);
        }
        QCOMPARE(healthSentences(h).size(), 8);
        QCOMPARE(healthSentences(h).last(), QStringLiteral("8"));
        QCOMPARE(healthEmptyHint(true), QStringLiteral("the picture fills in when the scan ends"));
        QCOMPARE(healthEmptyHint(false),
                 QStringLiteral("add a folder and this shows what your library can play"));
    }
};

VELMORIN_TEST(tst_library_health, LibraryHealthTest, Core)
#include "tst_library_health.moc"
