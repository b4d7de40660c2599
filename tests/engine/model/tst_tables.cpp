/*
 * Pins down the lookup rules for lane roles, move names and log lines as tables of input and
 * expected output. The lane rows put one role string through the take number, sort index, default
 * gain and label together, so a change to how takes are parsed shows up in each of them. The log
 * rows cover both hiding a line and rewording it, and the last table builds on that to pick the
 * newest line worth showing. The functions get their input as arguments, so rows can be added in
 * any order.
 */
#include "TestClass.h"
#include "engine/model/LaneTables.h"
#include "engine/model/ReadableLogLine.h"

#include <QTest>
#include <climits>
#include <limits>

using engine::laneLabel;
using engine::laneSortIndex;
using engine::moveFamily;
using engine::roleDefaultGainDb;
using engine::youLaneNumber;

namespace {
// Stands for an empty result in the number column. The smallest int cannot clash with a real take
// number, because a role with a minus sign is not read as a take.
constexpr int notTake = std::numeric_limits<int>::min();
} // namespace

class TablesTest : public QObject {
    Q_OBJECT
private slots:
    void laneRoles_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("sortIndex");
        QTest::addColumn<double>("gain");
        QTest::addColumn<QString>("label");
        // A bare "you" is take 0 and gets the same index and label as "you0". Takes sort after the
        // named roles at 13 plus their number, so "you2" lands on 15 and "you12" on 25, in numeric
        // rather than alphabetical order.
        QTest::newRow("you") << "you" << 0 << 13 << 0.0 << "YOU";
        QTest::newRow("you0") << "you0" << 0 << 13 << 0.0 << "YOU";
        QTest::newRow("you2") << "you2" << 2 << 15 << 0.0 << "YOU 2";
        QTest::newRow("you12") << "you12" << 12 << 25 << 0.0 << "YOU 12";
        // Number parsers often accept a sign or surrounding space, so these rows demand plain
        // digits straight after "you". Whatever fails that is an ordinary unknown role: index 12,
        // gain 0 and the whole name in capitals.
        QTest::newRow("signed take number") << "you+3" << notTake << 12 << 0.0 << "YOU+3";
        QTest::newRow("youth") << "youth" << notTake << 12 << 0.0 << "YOUTH";
        QTest::newRow("you_a") << "you_a" << notTake << 12 << 0.0 << "YOU_A";
        QTest::newRow("spaced number") << "you 3" << notTake << 12 << 0.0 << "YOU 3";
        // 13 + INT_MAX would overflow a signed int, so the index has to stop at INT_MAX.
        QTest::newRow("largest int")
            << "you2147483647" << INT_MAX << INT_MAX << 0.0 << "YOU 2147483647";
        // The label is built from the parsed number and not from the text, which is why the zero
        // disappears.
        QTest::newRow("leading zero") << "you07" << 7 << 20 << 0.0 << "YOU 7";
        QTest::newRow("beyond int") << "you2147483648" << notTake << 12 << 0.0 << "YOU2147483648";
        QTest::newRow("64-bit number")
            << "you99999999999" << notTake << 12 << 0.0 << "YOU99999999999";
        QTest::newRow("beyond 64 bits")
            << "you99999999999999999999" << notTake << 12 << 0.0 << "YOU99999999999999999999";
        QTest::newRow("negative number") << "you-2" << notTake << 12 << 0.0 << "YOU-2";
        // These characters count as digits in Unicode, so a general digit test would accept them;
        // only ASCII digits make a take.
        QTest::newRow("Arabic-Indic digits") << "you\u0663" << notTake << 12 << 0.0 << "YOU\u0663";
        // The named roles run from 0 to 12, with nothing at 1 to 3 in this table. Unknown roles
        // share 12 with atmos, so the index alone does not tell the two apart.
        QTest::newRow("drums") << "drums" << notTake << 0 << 0.0 << "DRUMS";
        QTest::newRow("perc") << "perc" << notTake << 4 << 0.0 << "PERC";
        QTest::newRow("bass") << "bass" << notTake << 5 << -2.0 << "BASS";
        QTest::newRow("chords") << "chords" << notTake << 6 << -6.0 << "CHORDS";
        QTest::newRow("pads") << "pads" << notTake << 7 << -8.0 << "PADS";
        QTest::newRow("lead") << "lead" << notTake << 8 << -4.0 << "LEAD";
        QTest::newRow("arp") << "arp" << notTake << 9 << -4.0 << "ARP";
        QTest::newRow("vocal") << "vocal" << notTake << 10 << -4.0 << "VOCAL";
        QTest::newRow("fx") << "fx" << notTake << 11 << -8.0 << "FX";
        QTest::newRow("atmos") << "atmos" << notTake << 12 << -12.0 << "ATMOS";
        // Role lookup is case-sensitive: "Bass" misses the table and loses both bass's index 5 and
        // its -2 dB, though the label looks the same.
        QTest::newRow("capital Bass") << "Bass" << notTake << 12 << 0.0 << "BASS";
        QTest::newRow("seed") << "seed" << notTake << 12 << 0.0 << "SEED";
        QTest::newRow("empty") << "" << notTake << 12 << 0.0 << "";
        // The capital form of ß is two letters, so a label can be longer than its role.
        QTest::newRow("full case mapping") << "straße" << notTake << 12 << 0.0 << "STRASSE";
    }
    void laneRoles() {
        QFETCH(QString, role);
        QFETCH(int, number);
        QFETCH(int, sortIndex);
        QFETCH(double, gain);
        QFETCH(QString, label);
        const auto n = youLaneNumber(role);
        QCOMPARE(n.has_value(), number != notTake);
        QCOMPARE(engine::isTakeRole(role), number != notTake);
        // An empty optional must not be dereferenced; the has_value comparison above has already
        // checked that case.
        if (n) {
            QCOMPARE(*n, number);
        }
        QCOMPARE(laneSortIndex(role), sortIndex);
        QCOMPARE(roleDefaultGainDb(role), gain);
        QCOMPARE(laneLabel(role), label);
    }

    void moveFamilies_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("family");
        for (const char* w : {"lift", "back_in", "recall"}) {
            QTest::newRow(w) << w << "lift";
        }
        QTest::newRow("build") << "build"
                               << "build";
        QTest::newRow("double") << "double"
                                << "build";
        QTest::newRow("add") << "add"
                             << "add";
        QTest::newRow("add_layer") << "add_layer"
                                   << "add";
        QTest::newRow("drop") << "drop"
                              << "drop";
        QTest::newRow("drop_drums") << "drop_drums"
                                    << "drop";
        // Has a family of its own, so matching on "starts with" or "contains" for the shorter
        // names would be risky; names are matched whole.
        QTest::newRow("breakdown") << "breakdown"
                                   << "breakdown";
        QTest::newRow("remove") << "remove"
                                << "remove";
        QTest::newRow("fill") << "fill"
                              << "fill";
        QTest::newRow("swap") << "swap"
                              << "swap";
        QTest::newRow("alt") << "alt"
                             << "swap";
        QTest::newRow("stop") << "stop"
                              << "stop";
        QTest::newRow("hold") << "hold"
                              << "hold";
        // "hold" is the fallback as well as a family: empty, unknown and wrongly capitalised names
        // all end there.
        QTest::newRow("empty") << ""
                               << "hold";
        QTest::newRow("wobble") << "wobble"
                                << "hold";
        QTest::newRow("case-sensitive") << "Drop"
                                        << "hold";
    }
    void moveFamilies() {
        QFETCH(QString, move);
        QFETCH(QString, family);
        QCOMPARE(moveFamily(move), family);
    }

    void readableLogLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("timestamp and engine")
            << "12:04:33  engine ready" << true << "the sound engine is ready";
        // Lines giving a name, an optional key and a tempo are hidden. In hidden rows the expected
        // text is empty only to fill the column; it is not compared.
        QTest::newRow("status echo") << "pop_lofi Am 92.5 BPM" << false << "";
        QTest::newRow("status echo with sharp") << "house F♯ 120 BPM" << false << "";
        QTest::newRow("pools rebuilt") << "library: pools rebuilt (3 roles)" << true
                                       << "library: the keys now use your latest scan";
        // The word "frontier" hides a line unless it occurs in a known phrase. These three phrases
        // must therefore be reworded before that filter runs, or they would be lost along with
        // "frontier moved".
        QTest::newRow("frontier bar")
            << "branch (frontier 12)" << true << "branch (you were at bar 12)";
        QTest::newRow("back to the frontier")
            << "back to the frontier" << true << "back to the end";
        QTest::newRow("at the frontier")
            << "waiting at the frontier" << true << "waiting at the end";
        QTest::newRow("clock running") << "clock running" << true << "ready";
        QTest::newRow("atmos") << "atmos: rain" << true << "ATMOS: rain";
        // Only the bracketed part goes; the rest of the line is still worth showing.
        QTest::newRow("core audio aside") << "output ok (CoreAudio err -50)" << true << "output ok";
        QTest::newRow("bare frontier") << "frontier moved" << false << "";
        // A dash with spaces becomes a colon, one without becomes a middle dot. The spaced form
        // has to be handled first, or "song — take 2" would end up with a dot between two spaces.
        QTest::newRow("spaced dash") << "song — take 2" << true << "song: take 2";
        QTest::newRow("bare dash") << "song—take" << true << "song·take";
        QTest::newRow("traceback") << "Traceback (most recent call last)" << false << "";
        QTest::newRow("knob") << "knob energy 0.5" << false << "";
        QTest::newRow("error class") << "got ValueError here" << false << "";
        QTest::newRow("failed") << "export failed" << false << "";
        QTest::newRow("spaces only") << "   " << false << "";
        QTest::newRow("empty") << "" << false << "";
        // Runs of white space shrink to one space and the ends are trimmed, line break included.
        // Wide Unicode spaces count too, so replacing only the ASCII space is not enough.
        QTest::newRow("runs of space") << "new  take   ready\n" << true << "new take ready";
        QTest::newRow("unicode spaces")
            << QString::fromUtf8("new\u2003\u2003take") << true << "new take";
    }
    void readableLogLine() {
        QFETCH(QString, line);
        QFETCH(bool, shown);
        QFETCH(QString, expected);
        // The engine prefix is needed: this slot has the same name and would hide the free
        // function.
        const auto result = engine::readableLogLine(line);
        QCOMPARE(result.has_value(), shown);
        if (result) {
            QCOMPARE(*result, expected);
        }
    }

    void lastReadableLogLine_data() {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("expected");
        // The end of the list is the newest entry. The search goes backwards past hidden lines and
        // returns the reworded text; if nothing is readable the result is an empty string.
        QTest::newRow("newest unreadable")
            << QStringList{"engine ready", "Traceback"} << "the sound engine is ready";
        QTest::newRow("newest wins") << QStringList{"engine ready", "clock running"} << "ready";
        QTest::newRow("none readable") << QStringList{"Traceback", "frontier"} << "";
        QTest::newRow("empty") << QStringList{} << "";
    }
    void lastReadableLogLine() {
        QFETCH(QStringList, log);
        QFETCH(QString, expected);
        QCOMPARE(engine::lastReadableLogLine(log), expected);
    }
};

VELMORIN_TEST(tst_model_tables, TablesTest, Core)
#include "tst_tables.moc"
