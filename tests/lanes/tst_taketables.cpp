// Take lanes and their order, the record target, the fader label and the
// export notice: pure rules over lane lists and the recorder state.

#include "TestClass.h"
#include "engine/model/LaneModel.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/DbLabel.h"
#include "lanes/model/ExportDoneToast.h"
#include "lanes/model/RecRecords.h"
#include "lanes/model/TakeRoles.h"

#include <QTest>

using engine::LaneModel;
using lanes::RecUI;

namespace {

// "role" or "role-" for a take that is off.
QList<LaneModel> takeLanesOf(const QStringList& roles) {
    // A trailing dash only sets the flag and is cut off, so "you3-" becomes an inactive lane whose
    // role is "you3". A dash elsewhere stays in the role: "you-2" is an active lane with that
    // whole name.
    QList<LaneModel> out;
    for (QString role : roles) {
        LaneModel lane;
        lane.active = !role.endsWith(u'-');
        if (!lane.active) {
            role.chop(1);
        }
        lane.role = role;
        out.append(lane);
    }
    return out;
}

// Compares lanes by role and order alone; the active flag is dropped here, so a comparison through
// this helper does not notice a change to it.
QStringList rolesOf(const QList<LaneModel>& lanes) {
    QStringList out;
    for (const LaneModel& lane : lanes) {
        out << lane.role;
    }
    return out;
}

// The typographic minus U+2212, not the ASCII hyphen: labels are compared character by character,
// so the two are not interchangeable.
const QString minus = QString(QChar(0x2212));

} // namespace

// Qt Test calls each slot once per row of the _data slot that shares its name, so the two must be
// renamed together. Columns are fetched by name and exact type.
class TakeTablesTest : public QObject {
    Q_OBJECT
private slots:
    void displayOrder_data() {
        QTest::addColumn<QStringList>("engineOrder");
        QTest::addColumn<QStringList>("shown");
        // Numbers sort by value, not as text: as text "you10" would come before "you2". The bare
        // "you" leads the takes, and drums and bass keep their places relative to each other.
        QTest::newRow("takes by number after the palette")
            << QStringList{"drums", "you2", "bass", "you", "you10", "you1"}
            << QStringList{"drums", "bass", "you", "you1", "you2", "you10"};
        // "youth" starts like a take, but its suffix is no number, so it stays among the palette
        // lanes.
        QTest::newRow("palette keeps the engine's order")
            << QStringList{"pads", "drums", "youth", "bass"}
            << QStringList{"pads", "drums", "youth", "bass"};
        // Only plain digits make a take number. A lenient conversion such as QString::toInt would
        // read "-2" and " 3" as numbers and turn these palette lanes into takes.
        QTest::newRow("signed and spaced suffixes are palette lanes")
            << QStringList{"you-2", "you1", "you 3"} << QStringList{"you-2", "you 3", "you1"};
        // The input already stands in the expected order, so a sort that swaps equal takes fails
        // here; the ordering has to be stable.
        QTest::newRow("same number keeps its order")
            << QStringList{"you0", "you", "you01"} << QStringList{"you0", "you", "you01"};
        // 2147483647 is the largest 32-bit int. One more does not fit, so that role counts as a
        // palette lane and stays ahead of the takes, while the largest value still sorts as a
        // take, after 3.
        QTest::newRow("beyond int is no take")
            << QStringList{"you2147483648", "you2147483647", "you3"}
            << QStringList{"you2147483648", "you3", "you2147483647"};
    }
    void displayOrder() {
        QFETCH(QStringList, engineOrder);
        QFETCH(QStringList, shown);
        QCOMPARE(rolesOf(lanes::orderedLanes(takeLanesOf(engineOrder))), shown);
        // The expected takes are the shown order with the palette lanes left out, so takeLanes
        // must agree with orderedLanes on order and with isTakeRole on what a take is.
        QStringList takes;
        for (const QString& role : shown) {
            if (engine::isTakeRole(role)) {
                takes << role;
            }
        }
        QCOMPARE(rolesOf(lanes::takeLanes(takeLanesOf(engineOrder))), takes);
    }

    void recordTarget_data() {
        QTest::addColumn<QStringList>("lanes");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("hasLoop");
        QTest::addColumn<qint64>("passes");
        QTest::addColumn<int>("overdub"); // -1 not sent, 0 false, 1 true
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("overdubs");
        QTest::newRow("no lanes") << QStringList{} << ""
                                  << "" << false << qint64(0) << -1 << "you1" << false;
        QTest::newRow("only the bare take") << QStringList{"drums", "you"} << ""
                                            << "" << false << qint64(0) << -1 << "you" << false;
        QTest::newRow("you and you1") << QStringList{"you", "you1"} << ""
                                      << "" << false << qint64(0) << -1 << "you2" << false;
        // The lowest free number is used, not one past the highest: with 1 and 3 taken the answer
        // is 2, not 4.
        QTest::newRow("gap") << QStringList{"you1", "you3"} << ""
                             << "" << false << qint64(0) << -1 << "you2" << false;
        // A target from the engine wins over its next role and over the take an overdub would
        // otherwise pick, here "you1".
        QTest::newRow("engine's target first")
            << QStringList{"you1"} << "you7"
            << "you8" << true << qint64(2) << -1 << "you7" << true;
        QTest::newRow("engine's next role")
            << QStringList{"you1"} << ""
            << "you8" << false << qint64(0) << -1 << "you8" << false;
        // "you3" is the later take but is off, so the overdub goes to "you1", the last one still
        // active.
        QTest::newRow("loop and passes overdub the last take that plays")
            << QStringList{"you1", "you3-"} << ""
            << "" << true << qint64(2) << -1 << "you1" << true;
        QTest::newRow("all takes off: the last take")
            << QStringList{"you1-", "you3-"} << ""
            << "" << true << qint64(2) << -1 << "you3" << true;
        // An explicit false overrules the loop and its two passes, so a new take is chosen and
        // fills the gap at 2.
        QTest::newRow("engine says no overdub") << QStringList{"you1", "you3"} << ""
                                                << "" << true << qint64(2) << 0 << "you2" << false;
        QTest::newRow("engine says overdub without a loop")
            << QStringList{"you1", "you2-"} << ""
            << "" << false << qint64(0) << 1 << "you1" << true;
        // A loop alone is no overdub; at least one pass must have been made, as the next row's
        // single pass shows.
        QTest::newRow("loop without passes") << QStringList{"you1"} << ""
                                             << "" << true << qint64(0) << -1 << "you2" << false;
        // The overdub is still wanted, but with no take to add to, the role falls back to the
        // first new one.
        QTest::newRow("overdub with no takes yet")
            << QStringList{"drums"} << ""
            << "" << true << qint64(1) << -1 << "you1" << true;
    }
    void recordTarget() {
        QFETCH(QStringList, lanes);
        QFETCH(QString, target);
        QFETCH(QString, next);
        QFETCH(bool, hasLoop);
        QFETCH(qint64, passes);
        QFETCH(int, overdub);
        QFETCH(QString, role);
        QFETCH(bool, overdubs);
        RecUI rec;
        // Empty text leaves the field at its default, which stands for an engine that named no
        // role.
        if (!target.isEmpty()) {
            rec.target = target;
        }
        if (!next.isEmpty()) {
            rec.next = next;
        }
        rec.passes = passes;
        // Unset differs from false: unset lets loop and passes decide, while false forbids the
        // overdub whatever they say.
        if (overdub >= 0) {
            rec.overdub = overdub == 1;
        }
        // The fetched variable "lanes" hides the namespace, yet "lanes::" still resolves, because
        // a name before "::" is looked up only among namespaces and types.
        QCOMPARE(lanes::recTargetRole(takeLanesOf(lanes), rec, hasLoop), role);
        QCOMPARE(lanes::wantsOverdub(rec, hasLoop), overdubs);
    }

    void dbLabels_data() {
        QTest::addColumn<double>("db");
        QTest::addColumn<QString>("label");
        QTest::newRow("-60") << -60.0 << minus + "60";
        // Rounding comes before the floor check: -59.96 rounds to -60.0 and gets the floor's label
        // without a decimal, while -59.94 becomes -59.9.
        QTest::newRow("-59.96") << -59.96 << minus + "60";
        QTest::newRow("-59.94") << -59.94 << minus + "59.9";
        QTest::newRow("0.04") << 0.04 << "0.0";
        // A value that rounds to zero carries no sign, so neither a minus nor a plus stands before
        // 0.0.
        QTest::newRow("-0.04") << -0.04 << "0.0";
        QTest::newRow("0.05") << 0.05 << "+0.1";
        QTest::newRow("3") << 3.0 << "+3.0";
        QTest::newRow("-6") << -6.0 << minus + "6.0";
        QTest::newRow("12.345") << 12.345 << "+12.3";
        // NaN compares false with everything, so it needs its own way to the floor label.
        QTest::newRow("no number") << std::nan("") << minus + "60";
    }
    void dbLabels() {
        QFETCH(double, db);
        QFETCH(QString, label);
        QCOMPARE(lanes::dbLabel(db), label);
    }

    void exportToast_data() {
        QTest::addColumn<QStringList>("stems");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("mock");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("reveal");
        QTest::addColumn<bool>("isFolder");
        const QString dot = QStringLiteral(" \u00B7 ");
        // The mix is not counted as a stem, so three names give "2 stems". Names without ".wav"
        // gain it, "bass.wav" is left as it is, and 95 seconds read 1:35.
        QTest::newRow("two stems in a folder")
            << QStringList{"mix", "drums", "bass.wav"} << "/music/Song 3"
            << "" << 95.0 << false << "Exported Song 3/: mix + 2 stems" + dot + "1:35"
            << "mix.wav" + dot + "drums.wav" + dot + "bass.wav"
            << "/music/Song 3" << true;
        QTest::newRow("one stem, folder from the path")
            << QStringList{"mix.wav", "pads"} << ""
            << "/music/Out/mix.wav" << -1.0 << false << "Exported Out/: mix + 1 stem"
            << "mix.wav" + dot + "pads.wav"
            << "/music/Out" << true;
        // A separator at the end changes no component: the folder holding
        // the stems folder, as every path helper of the window reads it.
        QTest::newRow("stems folder as the path, separator at the end")
            << QStringList{"mix.wav", "pads"} << ""
            << "/music/Out/velmorin-stems-007/" << -1.0 << false << "Exported Out/: mix + 1 stem"
            << "mix.wav" + dot + "pads.wav"
            << "/music/Out" << true;
        // The title takes the last real component, but the path to reveal is passed on exactly as
        // given, separator included.
        QTest::newRow("folder with a separator at the end")
            << QStringList{"mix.wav"} << "/music/Song 3/"
            << "" << -1.0 << false << "Exported Song 3/: mix + 0 stems"
            << "mix.wav"
            << "/music/Song 3/" << true;
        QTest::newRow("nothing known") << QStringList{} << ""
                                       << "" << -1.0 << true << "Exported : mix + 0 stems"
                                       << "   (mock: nothing rendered)"
                                       << "" << false;
        // "Mix.WAV" is neither the mix nor a name that already ends in ".wav", so it counts as one
        // stem and gets a second suffix.
        QTest::newRow("suffix is case-sensitive")
            << QStringList{"Mix.WAV"} << "/x"
            << "" << -1.0 << false << "Exported x/: mix + 1 stem"
            << "Mix.WAV.wav"
            << "/x" << true;
    }
    void exportToast() {
        QFETCH(QStringList, stems);
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(double, seconds);
        QFETCH(bool, mock);
        engine::ExportUI result;
        result.state = engine::ExportUI::State::Done;
        result.stems = stems;
        if (!folder.isEmpty()) {
            result.folder = folder;
        }
        if (!path.isEmpty()) {
            result.path = path;
        }
        // Negative means no duration is known; zero would still be set as a real length.
        if (seconds >= 0) {
            result.seconds = seconds;
        }
        result.mock = mock;
        const engine::Toast toast = lanes::exportDoneToast(result);
        QCOMPARE(toast.kind, engine::Toast::Kind::Exported);
        // QTEST fetches the expected value from the named column itself, which is why these four
        // columns have no QFETCH above.
        QTEST(toast.title, "title");
        QTEST(toast.detail, "detail");
        QTEST(toast.path.value_or(QString()), "reveal");
        QTEST(toast.folder, "isFolder");
        // value_or above makes an unset path look like an empty one; this check tells them apart,
        // requiring no path at all when neither folder nor path was given.
        QCOMPARE(toast.path.has_value(), !folder.isEmpty() || !path.isEmpty());
    }
};

VELMORIN_TEST(tst_lanes_taketables, TakeTablesTest, Core)
#include "tst_taketables.moc"
