// The browser's rules and texts (page header, tempo bounds, sort, menus, what
// a row's cells and the batch bar show) and the requests its gestures make:
// the filter controls, the search pause, the column titles, a heat-grid cell,
// the picker, edits and the batch relabel, read from the request log.

#include "LibraryRig.h"
#include "OptionalMetaTypes.h"
#include "TestClass.h"
#include "library/model/BrowseRules.h"
#include "library/model/SearchDebounce.h"

#include <QJsonArray>
#include <QTest>
#include <cmath>
#include <functional>

using namespace library;
using librig::Rig;

namespace {

// Expected requests are written as JSON text and compared as objects, so the order of fields in a
// literal does not matter. Text that does not parse becomes an empty object rather than an error,
// so a typo in a literal shows up as a failed comparison, not as a parse message.
QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The browse requests sent from `from` on, without the fields every one has.
QList<QJsonObject> browses(const Rig& rig, qsizetype from = 0) {
    // "op" is the same in whatever passes the test above, and "per_page" is dropped unchecked, so
    // expected values need only the page, the sort and the filters. rig.op(i) returns its own
    // object; removing fields from it leaves the request log as it was.
    QList<QJsonObject> out;
    // `from` counts requests of all kinds in the log, not just browses. Callers note
    // rig.requests.size() just before a gesture and pass it here, so that only what the gesture
    // sent is compared.
    for (qsizetype i = from; i < rig.requests.size(); ++i) {
        if (rig.requests.at(i).name == QLatin1String("library") &&
            rig.op(i).value(QStringLiteral("op")).toString() == QLatin1String("browse")) {
            QJsonObject op = rig.op(i);
            op.remove(QStringLiteral("op"));
            op.remove(QStringLiteral("per_page"));
            out << op;
        }
    }
    return out;
}

// A row with just an id and a name; the tests fill in the one or two fields they are about and
// leave the rest at their defaults.
engine::LibRow row(qint64 id) {
    engine::LibRow r;
    r.id = id;
    r.name = QStringLiteral("file %1").arg(id);
    return r;
}

} // namespace

// The slots fall into two groups. The first calls the free functions of the rules directly,
// without a model. The second builds a new Rig in each slot, so neither filter state nor request
// log carries over from one slot to the next.
class LibraryBrowseTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots. The expected texts group thousands with a comma
    // ("2,340") and the calls pass no locale, so a text that follows the default locale would
    // otherwise depend on the machine running the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // ---- Rules and texts ---------------------------------------------------------------

    void pageHeader_data() {
        // Pages count from 0 and hold 100 rows. Page 23 of 2340 files begins at 23 * 100 + 1 =
        // 2301 and would end at 2400, but stops at the total, 2340.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("none") << qint64(0) << qint64(0) << "0 files" << false << false;
        // The edge case for paging forward: exactly 100 files fill page 0 and leave nothing behind
        // it, while one more file, in the next row, opens page 1.
        QTest::newRow("one page") << qint64(100) << qint64(0) << "1\u2013100 of 100" << false
                                  << false;
        QTest::newRow("101 first")
            << qint64(101) << qint64(0) << "1\u2013100 of 101" << false << true;
        QTest::newRow("101 second")
            << qint64(101) << qint64(1) << "101\u2013101 of 101" << true << false;
        QTest::newRow("2340 first")
            << qint64(2340) << qint64(0) << "1\u2013100 of 2,340" << false << true;
        QTest::newRow("2340 last")
            << qint64(2340) << qint64(23) << "2,301\u20132,340 of 2,340" << true << false;
    }
    void pageHeader() {
        QFETCH(qint64, total);
        QFETCH(qint64, page);
        QFETCH(QString, range);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        // The filter knows its page but not how many files match, which is why paging forward is
        // asked with the total and paging back is not.
        LibFilter filter;
        filter.page = page;
        QCOMPARE(rangeText(total, page), range);
        QCOMPARE(canPageBack(filter), back);
        QCOMPARE(canPageForward(filter, total), forward);
    }

    void emptyTexts() {
        // The flags can be told apart by these cases: no rows, still loading, folders present,
        // filters clear. A text appears only when the first and third hold and nothing is loading;
        // the fourth then chooses between an empty library and filters that match nothing.
        QCOMPARE(browseEmptyText(true, false, true, true), QStringLiteral("nothing here yet"));
        QCOMPARE(browseEmptyText(true, false, true, false),
                 QStringLiteral("no files match these filters"));
        QCOMPARE(browseEmptyText(true, true, true, false), QString());  // loading
        QCOMPARE(browseEmptyText(true, false, false, true), QString()); // no folders
        QCOMPARE(browseEmptyText(false, false, true, true), QString()); // rows shown
        LibFilter filter;
        // Sort and page do not narrow the result, so a filter that differs only in them still
        // counts as clear.
        filter.sort = QStringLiteral("-bpm");
        filter.page = 3;
        QVERIFY(filtersClear(filter));
        // The search text is judged as typed here: one space already makes the filter not clear,
        // although setSearchText's requests carry the text trimmed.
        filter.q = QStringLiteral(" ");
        QVERIFY(!filtersClear(filter));
    }

    void tempoBounds_data() {
        QTest::addColumn<QString>("text");
        // The bound is optional so that "no bound" stays distinct from a bound of 0; the rows
        // "empty" and "zero" pin that difference.
        QTest::addColumn<std::optional<qint64>>("bound");
        using B = std::optional<qint64>;
        QTest::newRow("empty") << "" << B();
        QTest::newRow("plain") << "90" << B(90);
        QTest::newRow("plus") << "+90" << B(90);
        // The parser judges only the form of the number, not whether it makes sense as a tempo: -5
        // and 999 come through unchanged.
        QTest::newRow("minus") << "-5" << B(-5);
        QTest::newRow("zero") << "0" << B(0);
        QTest::newRow("above 400") << "999" << B(999);
        // Anything but an optional sign and plain digits gives no bound at all. The parser does
        // not keep a leading part: "12.5" is not read as 12, nor "1e2" as 1 or 100.
        QTest::newRow("fraction") << "12.5" << B();
        QTest::newRow("exponent") << "1e2" << B();
        QTest::newRow("hex") << "0x5A" << B();
        QTest::newRow("infinity") << "inf" << B();
        QTest::newRow("word") << "abc" << B();
        QTest::newRow("space") << " 90" << B();
        QTest::newRow("grouping") << "1,000" << B();
        QTest::newRow("sign only") << "-" << B();
        // These are the Arabic-Indic digits nine and zero. Unicode counts them as digits, but only
        // ASCII digits are accepted.
        QTest::newRow("other digits") << "\u0669\u0660" << B();
        // The largest value a qint64 holds is still a bound; one more must give none instead of
        // wrapping round to a negative number.
        QTest::newRow("largest") << "9223372036854775807" << B(9223372036854775807LL);
        QTest::newRow("beyond") << "9223372036854775808" << B();
    }
    void tempoBounds() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, bound);
        QCOMPARE(parseTempoBound(text), bound);
    }

    void sortTitles() {
        QString sort = QStringLiteral("name");
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            // Each result is fed back in as the current sort, as repeated clicks on one title
            // would do. A new column starts ascending, and a further click on it flips the
            // direction; no click leads back to "name".
            sort = toggledSort(sort, QStringLiteral("bpm"));
            seen << sort;
        }
        QCOMPARE(seen, (QStringList{"bpm", "-bpm", "bpm"}));
        // The descending mark belongs to the old column and is not carried over to the new one.
        QCOMPARE(toggledSort(QStringLiteral("-bpm"), QStringLiteral("key")), QStringLiteral("key"));
        QVERIFY(sortActive(QStringLiteral("-conf"), QStringLiteral("conf")));
        // The column must match as a whole: "con" is merely the beginning of "conf" and must not
        // light up its title.
        QVERIFY(!sortActive(QStringLiteral("-conf"), QStringLiteral("con")));
        QVERIFY(sortDescending(QStringLiteral("-conf")));
    }

    void menuTitles() {
        QCOMPARE(roleMenuTitle(std::nullopt), QStringLiteral("ROLE"));
        QCOMPARE(roleMenuTitle(QStringLiteral("multisample")), QStringLiteral("MULTISAMPLE"));
        QCOMPARE(keyMenuTitle(QStringLiteral("C#m")), QStringLiteral("C#m"));
        QCOMPARE(keyMenuTitle(std::nullopt), QStringLiteral("KEY"));
        // Readiness has three states, so no value (ALL) must not be treated like false (NOT
        // READY).
        QCOMPARE(readinessTitle(std::nullopt), QStringLiteral("ALL"));
        QCOMPARE(readinessTitle(true), QStringLiteral("READY"));
        QCOMPARE(readinessTitle(false), QStringLiteral("NOT READY"));
        engine::LibRoot a;
        a.id = 3;
        a.path = QStringLiteral("/Users/me/Loops/Drum Breaks");
        engine::LibRoot b;
        b.id = 4;
        b.path = QStringLiteral("/x/y");
        b.label = QStringLiteral("Keys");
        // A folder without a label is titled by the last part of its path, in capitals; a label
        // takes the place of the path. An id that is not in the list, such as 9, reads the same as
        // no folder filter.
        QCOMPARE(folderTitle({a, b}, 3), QStringLiteral("DRUM BREAKS"));
        QCOMPARE(folderTitle({a, b}, 4), QStringLiteral("KEYS"));
        QCOMPARE(folderTitle({a, b}, 9), QStringLiteral("ALL FOLDERS"));
        QCOMPARE(folderTitle({a, b}, std::nullopt), QStringLiteral("ALL FOLDERS"));
        QCOMPARE(keyMenuMinors().first(), QStringLiteral("Cm"));
        QCOMPARE(keyMenuMinors().at(1), QStringLiteral("C#m"));
        QCOMPARE(keyMenuMajors().last(), QStringLiteral("B"));
    }

    void cellTexts() {
        QCOMPARE(numberText(120), QStringLiteral("120"));
        QCOMPARE(numberText(120.5), QStringLiteral("120.5"));
        // Whole numbers show no decimals, others show one. 97.96 is not whole, so it rounds to one
        // decimal and keeps it: "98.0", not "98".
        QCOMPARE(numberText(97.96), QStringLiteral("98.0"));
        // The sharp sign is for display only. The edit field further down starts from the stored
        // "F#m", with the plain character.
        QCOMPARE(keyShown(QStringLiteral("F#m")), QStringLiteral("F\u266Fm"));
        QCOMPARE(keyShown(std::nullopt), QStringLiteral("\u2013"));
        QCOMPARE(tempoShown(std::nullopt), QStringLiteral("\u2013"));
        QCOMPARE(barsShown(4), QStringLiteral("4"));
        QCOMPARE(durationText(2.44), QStringLiteral("2.4 s"));
        // A missing duration is left empty, unlike a missing key or tempo, which show a dash.
        QCOMPARE(durationText(std::nullopt), QString());
        QCOMPARE(chipRole(std::nullopt), QStringLiteral("unknown"));
        // The chip shortens this role, while the filter menu spells it out as MULTISAMPLE.
        QCOMPARE(chipText(QStringLiteral("multisample")), QStringLiteral("MULTI"));
        QCOMPARE(chipText(QStringLiteral("oneshot")), QStringLiteral("ONESHOT"));
        QCOMPARE(chipHelp(QStringLiteral("unknown")),
                 QStringLiteral("Relabel this file's role (now unknown)"));
        engine::LibRow r = row(1);
        r.key = QStringLiteral("F#m");
        r.bpm = 98;
        QCOMPARE(editStartText(r, LibEditField::Key), QStringLiteral("F#m"));
        QCOMPARE(editStartText(r, LibEditField::Bpm), QStringLiteral("98"));
        QCOMPARE(editStartText(row(2), LibEditField::Bpm), QString());
    }

    void sourceTags_data() {
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<std::optional<double>>("conf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pink");
        using S = std::optional<QString>;
        using C = std::optional<double>;
        // A label set by the user shows no percentage, even when a confidence is given.
        QTest::newRow("user") << S("user") << C(0.2) << "you" << true;
        // Confidence is shown as a rounded percentage: 0.875 is 87.5 and shows as 88. Values
        // outside 0 to 1 are held to 0% and 100% in the rows that follow.
        QTest::newRow("rounded") << S("filename") << C(0.875) << "name 88%" << false;
        QTest::newRow("above one") << S("manifest") << C(1.3) << "pack 100%" << false;
        QTest::newRow("negative") << S("analysis") << C(-0.4) << "heard 0%" << true;
        // This row and the next fix the threshold for pink: 0.59 is below it, 0.6 is not.
        QTest::newRow("unsure") << S("mik") << C(0.59) << "MIK 59%" << true;
        QTest::newRow("sure") << S("mik") << C(0.6) << "MIK 60%" << false;
        // Not-a-number prints as 0% yet is not pink, unlike the real low value above, because a
        // comparison such as "below 0.6" is false for it.
        QTest::newRow("not a number") << S("rules") << C(std::nan("")) << "guess 0%" << false;
        QTest::newRow("no confidence") << S("folder") << C() << "folder" << false;
        QTest::newRow("unknown word") << S("oracle") << C() << "oracle" << false;
        // Without a source the text is a single space, and `blank` must say so, but a low
        // confidence still turns the tag pink.
        QTest::newRow("no source") << S() << C(0.3) << " " << true;
        QTest::newRow("empty source") << S("") << C() << " " << false;
    }
    void sourceTags() {
        QFETCH(std::optional<QString>, source);
        QFETCH(std::optional<double>, conf);
        QFETCH(QString, text);
        QFETCH(bool, pink);
        const SourceTag tag = sourceTag(source, conf);
        QCOMPARE(tag.text, text);
        QCOMPARE(tag.pink, pink);
        QCOMPARE(tag.blank, text == QLatin1String(" "));
    }

    void evidenceAndOverride() {
        engine::LibRow r = row(1);
        // "audio_db" is expected to give no tag of its own. The analysis gets a key below, yet EAR
        // is absent from this first list; it appears as third tag once only two pieces of evidence
        // are left.
        for (const char* source : {"filename", "manifest", "mik", "audio_db"}) {
            r.evidence << engine::LibEvidence{QString::fromLatin1(source), {}, {}, {}, {}};
        }
        r.analysis = engine::LibAnalysis{};
        r.analysis->key = QStringLiteral("Am");
        QCOMPARE(evidenceTags(r), (QStringList{"NAME", "PACK", "MIK"}));
        r.evidence.resize(1);
        r.evidence << engine::LibEvidence{QStringLiteral("folder"), {}, {}, {}, {}};
        QCOMPARE(evidenceTags(r), (QStringList{"NAME", "FOLDER", "EAR"}));
        // It is the key inside the analysis that earns the EAR tag; an analysis without one adds
        // nothing.
        r.analysis->key.reset();
        QCOMPARE(evidenceTags(r), (QStringList{"NAME", "FOLDER"}));

        QCOMPARE(overrideSummary(r), QString());
        // An override that exists but sets no field must read like no override at all.
        r.override = engine::LibOverride{};
        QCOMPARE(overrideSummary(r), QString());
        r.override->role = QStringLiteral("pads");
        r.override->key = QStringLiteral("F#m");
        r.override->bpm = 120.5;
        r.override->bars = 4;
        QCOMPARE(overrideSummary(r), QStringLiteral("role pads, key F#m, 120.5 BPM, 4 bars"));
    }

    void readiness_data() {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<std::optional<double>>("bpm");
        QTest::addColumn<std::optional<qint64>>("bars");
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        using S = std::optional<QString>;
        using D = std::optional<double>;
        using B = std::optional<qint64>;
        // The tones travel through the table as int, and the test casts the result of stateTone
        // the same way before comparing.
        const int off = int(StateTone::Offline);
        const int ready = int(StateTone::Ready);
        const int no = int(StateTone::NotReady);
        // The rows also pin the order of the checks: an unmounted folder wins even over a usable
        // file, and a missing file, two rows on, wins over the reason that came with it.
        QTest::newRow("offline beats usable")
            << true << true << false << S() << D(90) << B(4) << S("drums") << off
            << "Not ready: its folder is not mounted";
        QTest::newRow("ready") << false << true << false << S() << D(90) << B(4) << S("drums")
                               << ready << "Ready to play";
        QTest::newRow("missing first")
            << false << false << true << S("low quality") << D(90) << B(4) << S("drums") << no
            << "Not ready: the file is missing";
        QTest::newRow("low quality")
            << false << false << false << S("low quality") << D(90) << B(4) << S("drums") << no
            << "Not ready: retired as low quality by the Culvane (correct any label to keep it)";
        QTest::newRow("role unsure")
            << false << false << false << S("role unsure") << D(90) << B(4) << S("drums") << no
            << "Not ready: role unsure (choose its role to use it)";
        QTest::newRow("texture") << false << false << false << S("texture") << D(90) << B(4)
                                 << S("pads") << no << "Not on the keys: a texture, for ATMOS";
        // "odd" is not a reason the texts know, so the explanation comes from the row's own fields
        // instead, here the absent tempo.
        QTest::newRow("no tempo") << false << false << false << S("odd") << D() << B(4)
                                  << S("drums") << no
                                  << "Not ready: no tempo yet (set one to use it)";
        QTest::newRow("no bars") << false << false << false << S() << D(90) << B() << S("drums")
                                 << no << "Not ready: its length is not a whole number of bars";
        QTest::newRow("oneshot") << false << false << false << S() << D(90) << B(4) << S("oneshot")
                                 << no << "Not ready: oneshot is not a role the keys play";
        QTest::newRow("fx") << false << false << false << S() << D(90) << B(4) << S("fx") << no
                            << "Not ready";
        // Both the bar count and the role would explain this row. The text names the bars, so the
        // bars must be looked at before the role.
        QTest::newRow("16 bars") << false << false << false << S() << D(90) << B(16) << S("oneshot")
                                 << no << "Not ready: 16 bars (the keys use 1, 2, 4 or 8)";
    }
    void readiness() {
        QFETCH(bool, offline);
        QFETCH(bool, usable);
        QFETCH(bool, missing);
        QFETCH(std::optional<QString>, reason);
        QFETCH(std::optional<double>, bpm);
        QFETCH(std::optional<qint64>, bars);
        QFETCH(std::optional<QString>, role);
        QFETCH(int, tone);
        QFETCH(QString, text);
        engine::LibRow r = row(1);
        r.usable = usable;
        r.missing = missing;
        r.reason = reason;
        r.bpm = bpm;
        r.bars = bars;
        r.role = role;
        QCOMPARE(int(stateTone(r, offline)), tone);
        QCOMPARE(stateText(r, offline), text);
    }

    void batchTexts() {
        // Only the count and its noun change with the number; "them" stays even for one change.
        QCOMPARE(savedChangesSentence(1),
                 QStringLiteral("1 change saved. The keys pick them up when you apply them (the "
                                "song keeps playing)."));
        QVERIFY(savedChangesSentence(2).startsWith(QStringLiteral("2 changes saved.")));
        QCOMPARE(selectionLine(3), QStringLiteral("3 SELECTED"));
    }

    void playingBars() {
        // The levels include ones outside 0 to 1 and not-a-number. A height that is itself not a
        // number would fail too, since both comparisons are then false.
        for (const double level : {0.0, 0.1, 0.25, 1.0, -3.0, 40.0, std::nan("")}) {
            for (double t = 0; t < 3; t += 0.05) {
                for (int i = 0; i < 3; ++i) {
                    const double h = playingBarHeight(i, level, t);
                    QVERIFY2(h >= 3 && h <= 12, qPrintable(QString::number(h)));
                }
            }
        }
        // At level 0 a bar swings over half its range; from 0.25 over all of it.
        QCOMPARE(playingBarHeight(0, 0, 0), 3 + 9 * 0.5 * 0.35);
        // asin(1) is a quarter turn, so at this time, about 0.314 s, a sine of 5t is at its peak
        // and the bar reaches the full 12.
        QCOMPARE(playingBarHeight(0, 0.25, std::asin(1.0) / 5), 12.0);
    }

    // ---- Requests ------------------------------------------------------------------

    // Each gesture after the one before, on one model: the browse requests it
    // makes (none when the filter does not change).
    void filterGestures() {
        // One model serves all steps, so filters pile up from step to step and each expected
        // request repeats those set before it. Moving or removing a step changes what the later
        // ones must send. Nothing is answered, so a new filter has to go out while earlier
        // requests are still open.
        Rig rig;
        struct Step {
            const char* name;
            std::function<void(LibraryModel&)> act;
            // An empty list means that the gesture must send no browse request.
            QList<QByteArray> sent;
        };
        // " kick " goes out again although its trimmed text is the same: the change is noticed on
        // the text as typed. An upper bound of 60 below the lower one of 90 is sent as it is,
        // neither swapped nor refused. "abc" removes the lower bound, after which "abc" and "1e2"
        // change nothing and stay silent.
        const QList<Step> steps{
            {"search",
             [](LibraryModel& m) { m.setSearchText(QStringLiteral("kick")); },
             {R"({"page":0,"sort":"name","q":"kick"})"}},
            {"same search", [](LibraryModel& m) { m.setSearchText(QStringLiteral("kick")); }, {}},
            {"spaces around",
             [](LibraryModel& m) { m.setSearchText(QStringLiteral(" kick ")); },
             {R"({"page":0,"sort":"name","q":"kick"})"}},
            {"role",
             [](LibraryModel& m) { m.setRoleFilter(QStringLiteral("multisample")); },
             {R"({"page":0,"sort":"name","q":"kick","role":"multisample"})"}},
            {"lower 90",
             [](LibraryModel& m) { m.setTempoBound(false, QStringLiteral("90")); },
             {R"({"page":0,"sort":"name","q":"kick","role":"multisample","bpm_lo":90})"}},
            {"upper 60",
             [](LibraryModel& m) { m.setTempoBound(true, QStringLiteral("60")); },
             {R"({"page":0,"sort":"name","q":"kick","role":"multisample","bpm_lo":90,"bpm_hi":60})"}},
            {"lower abc",
             [](LibraryModel& m) { m.setTempoBound(false, QStringLiteral("abc")); },
             {R"({"page":0,"sort":"name","q":"kick","role":"multisample","bpm_hi":60})"}},
            {"lower abc again",
             [](LibraryModel& m) { m.setTempoBound(false, QStringLiteral("abc")); },
             {}},
            {"lower 1e2",
             [](LibraryModel& m) { m.setTempoBound(false, QStringLiteral("1e2")); },
             {}},
            {"key",
             [](LibraryModel& m) { m.setKeyFilter(QStringLiteral("C#m")); },
             {"{\"page\":0,\"sort\":\"name\",\"q\":\"kick\",\"role\":\"multisample\",\"bpm_hi\":60,"
              "\"key\":\"C#m\"}"}},
            {"not ready",
             [](LibraryModel& m) { m.setUsableFilter(false); },
             {"{\"page\":0,\"sort\":\"name\",\"q\":\"kick\",\"role\":\"multisample\",\"bpm_hi\":60,"
              "\"key\":\"C#m\",\"usable\":false}"}},
            {"folder",
             [](LibraryModel& m) { m.setRootFilter(7); },
             {"{\"page\":0,\"sort\":\"name\",\"q\":\"kick\",\"role\":\"multisample\",\"bpm_hi\":60,"
              "\"key\":\"C#m\",\"usable\":false,\"root_id\":7}"}},
            {"clear", [](LibraryModel& m) { m.clearFilters(); }, {R"({"page":0,"sort":"name"})"}},
            {"clear again", [](LibraryModel& m) { m.clearFilters(); }, {}},
            {"any role on page 0", [](LibraryModel& m) { m.setRoleFilter(QVariant()); }, {}},
            {"ready",
             [](LibraryModel& m) { m.setUsableFilter(true); },
             {R"({"page":0,"sort":"name","usable":true})"}},
            {"all files",
             [](LibraryModel& m) { m.setUsableFilter(QVariant()); },
             {R"({"page":0,"sort":"name"})"}},
        };
        for (const Step& step : steps) {
            const qsizetype from = rig.requests.size();
            step.act(*rig.model);
            QList<QJsonObject> expected;
            for (const QByteArray& json : step.sent) {
                expected << object(json);
            }
            // The whole lists are compared, so a second, superfluous request fails the step as
            // surely as a missing one. The step's name is the failure message.
            QVERIFY2(browses(rig, from) == expected, step.name);
        }
    }

    // On a later page, any control (even one that changes nothing else)
    // asks for page 0; "clear" too; a page turn keeps its page.
    void laterPages() {
        Rig rig;
        rig.model->browseLibrary();
        // 450 files make pages 0 to 4, which leaves room for the two turns forward to page 2.
        rig.answer(0, 200, R"({"total":450,"rows":[{"id":1}]})");
        rig.model->turnLibraryPage(1);
        rig.model->turnLibraryPage(1);
        QCOMPARE(rig.model->panel().filter().page, 2);
        qsizetype from = rig.requests.size();
        // The role was already "any"; only the page differs. The same call on page 0 sends
        // nothing, as filterGestures shows.
        rig.model->setRoleFilter(QVariant());
        QCOMPARE(browses(rig, from), QList<QJsonObject>{object(R"({"page":0,"sort":"name"})")});
        rig.model->turnLibraryPage(1);
        // Taken after the page turn so that the turn's own request is not counted. The turn is
        // needed because clearing an already clear filter on page 0 would send nothing.
        from = rig.requests.size();
        rig.model->clearFilters();
        QCOMPARE(browses(rig, from), QList<QJsonObject>{object(R"({"page":0,"sort":"name"})")});
    }

    void sortClicks() {
        Rig rig;
        for (int i = 0; i < 3; ++i) {
            rig.model->toggleSort(QStringLiteral("bpm"));
        }
        rig.model->toggleSort(QStringLiteral("conf"));
        QCOMPARE(browses(rig), (QList<QJsonObject>{object(R"({"page":0,"sort":"bpm"})"),
                                                   object(R"({"page":0,"sort":"-bpm"})"),
                                                   object(R"({"page":0,"sort":"bpm"})"),
                                                   object(R"({"page":0,"sort":"conf"})")}));
    }

    // A heat-grid cell asks once for its role and band; again, nothing.
    void heatCell() {
        Rig rig;
        rig.model->setSearchText(QStringLiteral("loop"));
        // Taken after the search, which is there to show that a cell keeps the search text and
        // adds its role and band to it.
        const qsizetype from = rig.requests.size();
        rig.model->browseCell(QStringLiteral("drums"), QStringLiteral("120-129"));
        rig.model->browseCell(QStringLiteral("drums"), QStringLiteral("120-129"));
        QCOMPARE(
            browses(rig, from),
            QList<QJsonObject>{object(
                R"({"page":0,"sort":"name","q":"loop","role":"drums","bpm_lo":120,"bpm_hi":129})")});
        rig.model->browseCell(QStringLiteral("bass"), QStringLiteral("slow"));
        // "slow" has no two numbers to split as "120-129" does; its upper bound is expected to be
        // 9. An absent field would read as 0 here, so this also proves that the bound was sent.
        QCOMPARE(browses(rig, from).last().value(QStringLiteral("bpm_hi")).toInt(), 9);
    }

    // Typing without pauses commits once, 0.3 s after the last change;
    // Return commits at once and the pause after it sends nothing; a pause
    // in the middle commits the part typed so far.
    void searchPause() {
        Rig rig;
        QString field;
        // Both callbacks hold references to `rig` and `field`, so those two must be declared first
        // and outlive the debounce. It runs on the rig's hand-moved time, so nothing fires until
        // the test advances it.
        SearchDebounce debounce(
            *rig.time, [&field] { return field; },
            [&rig](const QString& text) { rig.model->setSearchText(text); });
        const auto type = [&](const QString& text) {
            // The field must hold the new text before the change is reported, because the debounce
            // reads the field through its callback.
            field = text;
            debounce.changed(text);
        };
        for (const char* text : {"k", "ki", "kic", "kick"}) {
            type(QString::fromLatin1(text));
            rig.time->advance(0.1);
        }
        // 0.4 s have passed since "k" but just 0.1 s since "kick", so each letter must have
        // restarted the wait. The next two advances bring it to 0.29 s, still silent, and then to
        // 0.31 s, past the pause.
        QVERIFY(browses(rig).isEmpty());
        rig.time->advance(0.19);
        QVERIFY(browses(rig).isEmpty());
        rig.time->advance(0.02);
        QCOMPARE(browses(rig),
                 QList<QJsonObject>{object(R"({"page":0,"sort":"name","q":"kick"})")});

        // Return right after typing: at once, and the pause adds nothing.
        type(QStringLiteral("kicks"));
        // This stands for Return. The wait begun by typing is still running; when it ends, the
        // model already has "kicks", so the count must stay at 2.
        rig.model->setSearchText(field);
        QCOMPARE(browses(rig).size(), 2);
        rig.time->advance(1);
        QCOMPARE(browses(rig).size(), 2);

        // ki, half a second, ck: two requests.
        type(QStringLiteral("k"));
        type(QStringLiteral("ki"));
        rig.time->advance(0.5);
        type(QStringLiteral("kic"));
        type(QStringLiteral("kick"));
        rig.time->advance(0.5);
        const QList<QJsonObject> sent = browses(rig);
        // The log now holds "kick", "kicks", "ki" and "kick". The last one is sent although it was
        // searched before, because the filter held "ki" in between.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(2).value(QStringLiteral("q")).toString(), QStringLiteral("ki"));
        QCOMPARE(sent.at(3).value(QStringLiteral("q")).toString(), QStringLiteral("kick"));

        // The clear symbol: one request without "q".
        type(QString());
        rig.time->advance(0.3);
        QCOMPARE(browses(rig).last(), object(R"({"page":0,"sort":"name"})"));
    }

    // The picker, an edit and the batch relabel.
    void rowGestures() {
        Rig rig;
        rig.model->browseLibrary();
        // The edits below start from these stored values; rows 2 and 3 need only their ids, for
        // the picker and the ticks.
        rig.answer(0, 200,
                   "{\"total\":3,\"rows\":[{\"id\":1,\"bpm\":97.5,\"key\":\"F#m\"},{\"id\":2},{"
                   "\"id\":3}]}");

        // A tap on a key cell closes the picker and opens the edit with the
        // stored key; the chip drops the edit unsent.
        rig.model->panel().togglePicker(2);
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>(2));
        // The picker and the cell edit exclude each other: opening one closes the other. Starting
        // an edit in a second cell replaces the first, and toggling the picker twice for one row
        // closes it.
        rig.model->beginCellEdit(1, QStringLiteral("key"));
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        QCOMPARE(rig.model->panel().edit()->text, QStringLiteral("F#m"));
        rig.model->beginCellEdit(1, QStringLiteral("bpm"));
        QCOMPARE(rig.model->panel().edit()->text, QStringLiteral("97.5"));
        rig.model->panel().togglePicker(3);
        QVERIFY(!rig.model->panel().editOpen());
        rig.model->panel().togglePicker(3);
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        // None of the opening, switching and closing above may send anything; the log still holds
        // just the first browse.
        QCOMPARE(rig.ops(), QStringList{"browse"});

        // Three ticked, bass picked: three relabels, ticks gone at once.
        for (const qint64 id : {1, 2, 3}) {
            rig.model->panel().toggleSelected(id);
        }
        // Two toggles cancel out, so file 2 is still ticked and must be among the relabelled ones.
        rig.model->panel().toggleSelected(2);
        rig.model->panel().toggleSelected(2);
        rig.model->panel().togglePicker(1);
        rig.model->relabelSelection(QStringLiteral("bass"));
        // Checked before any relabel is answered: ticks and picker go when the requests are made,
        // not when the engine confirms them.
        QVERIFY(rig.model->panel().selection().isEmpty());
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        QSet<qint64> relabelled;
        // Request 0 is the browse, so the relabels start at 1. Their ids are gathered in a set
        // because the order in which the ticked files are sent is not fixed here.
        for (qsizetype i = 1; i < rig.requests.size(); ++i) {
            QCOMPARE(rig.op(i).value(QStringLiteral("op")).toString(), QStringLiteral("relabel"));
            QCOMPARE(rig.op(i).value(QStringLiteral("role")).toString(), QStringLiteral("bass"));
            relabelled.insert(rig.op(i).value(QStringLiteral("file_id")).toInteger());
        }
        QCOMPARE(relabelled, (QSet<qint64>{1, 2, 3}));
        for (qsizetype i = 1; i < rig.requests.size(); ++i) {
            const qint64 id = rig.op(i).value(QStringLiteral("file_id")).toInteger();
            rig.answer(i, 200,
                       QStringLiteral(R"({"ok":true,"row":{"id":%1,"role":"bass","you":true}})")
                           .arg(id)
                           .toUtf8());
        }
        // One for each confirmed relabel, since the last time the labels were applied to the keys.
        QCOMPARE(rig.model->requests().changedSinceApply(), 3);

        // APPLY: the count goes back to 0 with its note.
        rig.model->applyLabelsToKeys();
        // APPLY sends its request under the op "rebuild". If it had sent none, the lookup would
        // give -1 and the check inside answer would fail the test.
        rig.answerLast(QStringLiteral("rebuild"), R"({"ok":true,"state":"installed"})");
        QCOMPARE(rig.model->requests().changedSinceApply(), 0);
        QCOMPARE(rig.model->panel().noteText(),
                 QStringLiteral("the keys use your labels from the next bar"));
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included after
// it, as the next line does; otherwise its meta-object would be undefined at link time.
VELMORIN_TEST(tst_library_browse, LibraryBrowseTest, Core)
#include "tst_library_browse.moc"
