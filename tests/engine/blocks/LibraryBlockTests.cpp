// The library block, the scorer status, folder, health and row records, and
// the strict answers of library requests.

#include "BlockTestSupport.h"
#include "TestClass.h"
#include "engine/wire/LibraryAnswers.h"
#include "engine/wire/LibraryWire.h"

#include <QTest>

using namespace Qt::StringLiterals;
using blocktest::decodeJson;
using blocktest::with;
using namespace engine;

// Feeds JSON texts to the decoders of the library records and compares whole records with expected
// ones built from the defaults. The tables pair a _data function with the test of the same name,
// which Qt Test runs once per row. Two manners of reading are held apart: snapshot records are
// lenient, so a bad value falls back to a default or empties its list, while the answers to
// requests are refused as a whole when their shape is wrong. Besides decoding, the tests cover
// values worked out from records: display and pack names, whether a scoring job is starting, and
// the difference between two health reports. No test leaves state for another.
Q_DECLARE_METATYPE(engine::LibraryWire)
Q_DECLARE_METATYPE(engine::LibQuality)
Q_DECLARE_METATYPE(engine::LibQuality::Job)
Q_DECLARE_METATYPE(engine::LibQuality::Pack)
Q_DECLARE_METATYPE(engine::LibRow)
Q_DECLARE_METATYPE(engine::LibHealth)

class LibraryBlockTests : public QObject {
    Q_OBJECT
private slots:
    void readsLibraryBlock_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibraryWire>("expected");
        QTest::newRow("empty: counts 0, lists empty, options absent") << "{}"_ba << LibraryWire{};
        // Counts may arrive as fractions and are rounded to the nearest whole, with halves going
        // outward: 12.6 gives 13 and -12.5 gives -13. The sign survives here, unlike the scorer's
        // counts, which read 0 when negative.
        QTest::newRow("counts rounded halves away from zero")
            << R"({"n_files": 12.6, "n_usable": -12.5})"_ba
            << with<LibraryWire>([](LibraryWire& l) {
                   l.nFiles = 13;
                   l.nUsable = -13;
               });
        // A count out of bounds falls to 0 instead of to the bound, and digits inside a text are
        // not converted.
        QTest::newRow("counts beyond the bound or as text read 0")
            << R"({"n_files": 2000000000, "n_usable": "12"})"_ba << LibraryWire{};
        QTest::newRow("camel-case key")
            << R"({"nRoots": 2})"_ba << with<LibraryWire>([](LibraryWire& l) { l.nRoots = 2; });
        // The mount with id 3 is valid, yet it goes with the 5 beside it: the list is taken whole
        // or not at all, so a partial list cannot pass for the full one.
        QTest::newRow("one mount that is not an object empties the mounts")
            << R"({"roots": [{"id": 3, "path": "/Volumes/Samples/Loops", "mounted": false}, 5]})"_ba
            << LibraryWire{};
        // A mount that does not say whether it is mounted counts as mounted; the other fields stay
        // empty.
        QTest::newRow("mount defaults")
            << R"({"roots": [{"id": 3}]})"_ba << with<LibraryWire>([](LibraryWire& l) {
                   l.mounts = {LibMount{3, {}, {}, true, {}}};
               });
        // An empty object is still a job, present with its default values, while a last_job that
        // is not an object is absent.
        QTest::newRow("job defaults")
            << R"({"job": {}, "last_job": "x"})"_ba
            << with<LibraryWire>([](LibraryWire& l) { l.job = LibJob{}; });
        // The bad roots list is emptied without costing the job its other fields. Done stays at 50
        // above a total of 40, where a scoring job would be cut to 40.
        QTest::newRow("job roots with a text are empty")
            << R"({"job": {"roots": [1, "2"], "done": 50, "total": 40}})"_ba
            << with<LibraryWire>([](LibraryWire& l) {
                   l.job = with<LibJob>([](LibJob& j) {
                       j.done = 50; // a scan's counts are taken as sent
                       j.total = 40;
                   });
               });
        // The number 1 is no flag here. The scorer's available and auto, by contrast, do take
        // numbers.
        QTest::newRow("flags read only Booleans")
            << R"({"pools_from_library": 1, "first_run": true})"_ba
            << with<LibraryWire>([](LibraryWire& l) { l.firstRun = true; });
        // Sets the remaining fields in one object, so that a key tied to the wrong field shows up.
        // The empty quality object must give a present record of defaults, not an absent one.
        QTest::newRow("the rest")
            << R"({"db_path": "/db", "last_health_at": 5, "auditioning": 7, "audition_level": 0.5,
                   "message": "m", "rebuild": {"state": "done", "installed_bar": 9}, "error": "e",
                   "unmounted": ["Drive"], "drive_message": "d",
                   "new_folders": [{"root_id": 1, "root": "/r", "folders": ["a"]}],
                   "new_folders_message": "n", "quality": {}})"_ba
            << with<LibraryWire>([](LibraryWire& l) {
                   l.dbPath = u"/db"_s;
                   l.lastHealthAt = 5.0;
                   l.auditioning = 7;
                   l.auditionLevel = 0.5;
                   l.message = u"m"_s;
                   l.rebuild = LibRebuild{u"done"_s, 9};
                   l.error = u"e"_s;
                   l.unmounted = {u"Drive"_s};
                   l.driveMessage = u"d"_s;
                   l.newFolders = {LibNewFolders{1, u"/r"_s, std::nullopt, {u"a"_s}}};
                   l.newFoldersMessage = u"n"_s;
                   l.quality = LibQuality{};
               });
    }
    void readsLibraryBlock() {
        QFETCH(QByteArray, json);
        QFETCH(LibraryWire, expected);
        QCOMPARE(decodeJson(json, decodeLibraryWire), expected);
    }

    void readsScorerStatus_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibQuality>("expected");
        // The two flags have opposite defaults: with nothing sent, available is off and auto is
        // on. That is why the rows below send values that turn both round.
        QTest::newRow("empty: not available, scoring automatically") << "{}"_ba << LibQuality{};
        QTest::newRow("flags that take numbers")
            << R"({"available": 1, "auto": 0})"_ba << with<LibQuality>([](LibQuality& q) {
                   q.available = true;
                   q.autoScore = false;
               });
        // A text changes neither flag, so both keep their defaults: the "yes" does not switch
        // available on, nor the "no" switch auto off.
        QTest::newRow("a text is no flag")
            << R"({"available": "yes", "auto": "no"})"_ba << LibQuality{};
        // The JSON holds an escaped line feed after the word, so this covers line ends as well as
        // spaces.
        QTest::newRow("source trimmed")
            << "{\"source\": \" prefs\\n\"}"_ba
            << with<LibQuality>([](LibQuality& q) { q.source = u"prefs"_s; });
        // Sources outside the known set are folded into the one word other, so code that uses the
        // record meets a closed set of values. A blank source, as in the row below, is absent and
        // not other.
        QTest::newRow("unknown source is other")
            << R"({"source": "cloud"})"_ba
            << with<LibQuality>([](LibQuality& q) { q.source = u"other"_s; });
        QTest::newRow("empty source is absent") << R"({"source": "  "})"_ba << LibQuality{};
        // The sound count is kept beside the two bad ones: each count is judged alone.
        QTest::newRow("negative counts read 0")
            << R"({"scored": -1, "pending": -2.5, "weeded": 3})"_ba
            << with<LibQuality>([](LibQuality& q) { q.weeded = 3; });
        // The version is a text in the record even when a number was sent. An empty incompatible
        // object still counts as a pack, which keeps "there is one, with nothing known of it"
        // apart from "there is none".
        QTest::newRow("packs") << R"({"pack": {"version": 2, "format": 1}, "incompatible": {}})"_ba
                               << with<LibQuality>([](LibQuality& q) {
                                      q.pack = LibQuality::Pack{u"2"_s, std::nullopt, 1};
                                      q.incompatible = LibQuality::Pack{};
                                  });
    }
    void readsScorerStatus() {
        QFETCH(QByteArray, json);
        QFETCH(LibQuality, expected);
        QCOMPARE(decodeJson(json, decodeLibQuality), expected);
    }

    // The version may be sent as a number or a text but is kept as text, so the rows pin how each
    // kind of number is written. The fields of the pack are version, path and format, in that
    // order.
    void readsScorerPack_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibQuality::Pack>("expected");
        using Pack = LibQuality::Pack;
        QTest::newRow("whole number") << R"({"version": 2})"_ba << Pack{u"2"_s, {}, {}};
        QTest::newRow("real") << R"({"version": 2.5})"_ba << Pack{u"2.5"_s, {}, {}};
        // A number sent as a real keeps a decimal part in its text even when it is whole: 1e9
        // gives 1000000000.0, while the integer 2 above gives plain 2.
        QTest::newRow("large whole real keeps its fraction")
            << R"({"version": 1e9})"_ba << Pack{u"1000000000.0"_s, {}, {}};
        QTest::newRow("huge real in exponent form")
            << R"({"version": 1e300})"_ba << Pack{u"1e+300"_s, {}, {}};
        QTest::newRow("text trimmed") << R"({"version": "  1.0 "})"_ba << Pack{u"1.0"_s, {}, {}};
        // 26 letters go in and 24 come out, so the text ends at x.
        QTest::newRow("version cut to 24 characters")
            << R"({"version": "abcdefghijklmnopqrstuvwxyz"})"_ba
            << Pack{u"abcdefghijklmnopqrstuvwx"_s, {}, {}};
        QTest::newRow("path cut to 1024 characters")
            << "{\"path\": \"" + QByteArray(2000, 'p') + "\"}" << Pack{{}, QString(1024, u'p'), {}};
        // True is not turned into a word here, although an item of an intent reading would write
        // it as on.
        QTest::newRow("a flag is no text") << R"({"version": true})"_ba << Pack{};
    }
    void readsScorerPack() {
        QFETCH(QByteArray, json);
        QFETCH(LibQuality::Pack, expected);
        QCOMPARE(decodeJson(json, decodeLibQualityPack), expected);
    }

    // Each number has its own way of failing: done is held between 0 and the total, the rate is
    // clamped, a negative remaining time is absent and times out of range are absent. Changing one
    // rule should move just its own rows.
    void readsScoringJob_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibQuality::Job>("expected");
        using Job = LibQuality::Job;
        QTest::newRow("empty") << "{}"_ba << Job{};
        QTest::newRow("unknown state")
            << R"({"state": "paused"})"_ba << with<Job>([](Job& j) { j.state = u"other"_s; });
        // A blank state is treated as not sent, and a job without a state counts as running; a
        // state that was sent but is not known, such as paused or 7, reads as other.
        QTest::newRow("blank state is running") << R"({"state": "   "})"_ba << Job{};
        QTest::newRow("number state is other")
            << R"({"state": 7})"_ba << with<Job>([](Job& j) { j.state = u"other"_s; });
        // Done is held down to the total: 50 of 40 reads as 40 of 40, so progress worked out from
        // the two cannot pass the whole.
        QTest::newRow("done never above total")
            << R"({"done": 50, "total": 40})"_ba << with<Job>([](Job& j) {
                   j.done = 40;
                   j.total = 40;
               });
        // The total is set to 0 first and done is then held to it, so the 5 becomes 0 too. The
        // total is present as 0, which is not the same as a total that was never sent.
        QTest::newRow("negative total reads 0")
            << R"({"done": 5, "total": -4})"_ba << with<Job>([](Job& j) { j.total = 0; });
        QTest::newRow("negative done reads 0") << R"({"done": -3})"_ba << Job{};
        QTest::newRow("rate clamped low")
            << R"({"rate": -2})"_ba << with<Job>([](Job& j) { j.rate = 0.0; });
        QTest::newRow("rate clamped high")
            << R"({"rate": 5e6})"_ba << with<Job>([](Job& j) { j.rate = 1e6; });
        // A negative remaining time is dropped, not clamped to 0, since 0 would claim that the job
        // is about to end. Too large a time, in the row below, is capped at 1e8 instead.
        QTest::newRow("negative eta is absent") << R"({"eta_s": -1})"_ba << Job{};
        QTest::newRow("eta capped")
            << R"({"eta_s": 3e8})"_ba << with<Job>([](Job& j) { j.etaS = 1e8; });
        // Times are not pulled to a limit as the rate is: a clamped time would look like a real
        // one.
        QTest::newRow("times beyond 1e11 are absent")
            << R"({"started_at": 2e11, "finished_at": -1e11})"_ba << Job{};
        // Tidying takes off the leading tag up to its colon and gives the rest a capital letter.
        // The line and phase are plain texts; the line just loses its outer spaces.
        QTest::newRow("error tidied")
            << R"({"error": "Scorer [ML]: model missing", "line": " 3 of 9 ", "phase": "loading"})"_ba
            << with<Job>([](Job& j) {
                   j.error = u"Model missing"_s;
                   j.line = u"3 of 9"_s;
                   j.phase = u"loading"_s;
               });
        // Pins the order of the two steps. The cut to 300 keeps the 9 characters of "(Note 2) "
        // and 291 letters; tidying then removes the note and raises the first letter, leaving A
        // and 290 more. Tidying first would leave 300 letters.
        QTest::newRow("error cut to 300 before tidying")
            << "{\"error\": \"(Note 2) " + QByteArray(400, 'a') + "\"}"
            << with<Job>([](Job& j) { j.error = u"A"_s + QString(290, u'a'); });
    }
    void readsScoringJob() {
        QFETCH(QByteArray, json);
        QFETCH(LibQuality::Job, expected);
        QCOMPARE(decodeJson(json, decodeLibQualityJob), expected);
    }

    // Starting takes three things together: the state is running (sent or by default), nothing is
    // done yet, and a phase is given. The last three checks each break one of them: done is 1, the
    // phase is missing, the state is done.
    void tellsAStartingJob() {
        const auto starting = [](const QByteArray& json) {
            return decodeJson(json, decodeLibQualityJob)->isStarting();
        };
        QVERIFY(starting(R"({"state": "running", "done": 0, "phase": "loading"})"_ba));
        QVERIFY(starting(R"({"phase": "starting"})"_ba));
        QVERIFY(!starting(R"({"state": "running", "done": 1, "phase": "loading"})"_ba));
        QVERIFY(!starting(R"({"state": "running", "done": 0})"_ba));
        QVERIFY(!starting(R"({"state": "done", "phase": "loading"})"_ba));
    }

    void readsRows_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibRow>("expected");
        QTest::newRow("empty") << "{}"_ba << LibRow{};
        // Key agreement has three outcomes: true, false and not known. Numbers are accepted as
        // flags, so 0 must read as false and not as absent, while a text gives no answer at all.
        QTest::newRow("key agreement from a number")
            << R"({"key_agree": 1})"_ba << with<LibRow>([](LibRow& r) { r.keyAgree = true; });
        QTest::newRow("key agreement zero")
            << R"({"key_agree": 0})"_ba << with<LibRow>([](LibRow& r) { r.keyAgree = false; });
        QTest::newRow("key agreement text") << R"({"key_agree": "yes"})"_ba << LibRow{};
        // The valid filename entry is dropped with the 3, by the same rule as for the mounts of
        // the library block.
        QTest::newRow("one evidence that is not an object empties the evidence")
            << R"({"evidence": [{"source": "filename", "bpm": 120}, 3]})"_ba << LibRow{};
        QTest::newRow("reason cut to 80 characters")
            << "{\"reason\": \"" + QByteArray(120, 'r') + "\"}"
            << with<LibRow>([](LibRow& r) { r.reason = QString(80, u'r'); });
        // The reason is cut but not trimmed, unlike the texts of a scoring job, so spaces alone
        // stay as they are.
        QTest::newRow("reason of spaces stays")
            << R"({"reason": "   "})"_ba << with<LibRow>([](LibRow& r) { r.reason = u"   "_s; });
        // Each letter here is an e followed by a combining accent: one visible character but two
        // code units. The 90 letters must be cut to 80, which is 160 units; counting units would
        // keep just 40 letters.
        QTest::newRow("reason counts visible characters")
            << "{\"reason\": \"" +
                   QString(90, u'\u00e9').replace(u"\u00e9"_s, u"e\u0301"_s).toUtf8() + "\"}"
            << with<LibRow>(
                   [](LibRow& r) { r.reason = QString(80, u'e').replace(u"e"_s, u"e\u0301"_s); });
        // Whole numbers are accepted where the record holds reals, such as duration 2. In the
        // override, the number sent as note is no text and stays absent, without spoiling the role
        // and bars beside it.
        QTest::newRow("nested records and flags")
            << R"({"id": 4, "name": "a.wav", "path": "/p/a.wav", "root_id": 1, "missing": true,
                   "duration": 2, "role": "bass", "role_src": "user", "role_conf": 1, "bpm": 120,
                   "bpm_src": "tag", "bpm_conf": 0.5, "key": "Am", "key_src": "audio",
                   "key_conf": 0.25, "bars": 4, "energy": 0.3, "usable": true, "you": true,
                   "override": {"role": "lead", "bars": 8, "note": 1},
                   "analysis": {"bpm": 119.5, "error": "none"},
                   "evidence": [{"source": "filename", "bpm": 120}]})"_ba
            << with<LibRow>([](LibRow& r) {
                   r.id = 4;
                   r.name = u"a.wav"_s;
                   r.path = u"/p/a.wav"_s;
                   r.rootId = 1;
                   r.missing = true;
                   r.duration = 2.0;
                   r.role = u"bass"_s;
                   r.roleSrc = u"user"_s;
                   r.roleConf = 1.0;
                   r.bpm = 120.0;
                   r.bpmSrc = u"tag"_s;
                   r.bpmConf = 0.5;
                   r.key = u"Am"_s;
                   r.keySrc = u"audio"_s;
                   r.keyConf = 0.25;
                   r.bars = 4;
                   r.energy = 0.3;
                   r.usable = true;
                   r.you = true;
                   r.override = LibOverride{u"lead"_s, std::nullopt, std::nullopt, 8, std::nullopt};
                   r.analysis = with<LibAnalysis>([](LibAnalysis& a) {
                       a.bpm = 119.5;
                       a.error = u"none"_s;
                   });
                   r.evidence = {LibEvidence{u"filename"_s, 120.0, {}, {}, {}}};
               });
    }
    void readsRows() {
        QFETCH(QByteArray, json);
        QFETCH(LibRow, expected);
        QCOMPARE(decodeJson(json, decodeLibRow), expected);
    }

    // One path serves two uses: as the folder of a LibRoot, whose name is its last part, and as
    // the file of a LibRow, whose pack is the folder above. For /Volumes/Samples/Loops/ the
    // trailing separator is ignored, which gives Loops and Samples.
    void namesFoldersAndPacks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("packName");
        QTest::newRow("folder with trailing separator")
            << u"/Volumes/Samples/Loops/"_s << u"Loops"_s << u"Samples"_s;
        QTest::newRow("file in a folder")
            << u"/Volumes/Samples/Loops/a.wav"_s << u"a.wav"_s << u"Loops"_s;
        QTest::newRow("file in the top folder") << u"/a.wav"_s << u"a.wav"_s << u"/"_s;
        // Without a folder in the path there is nothing to name the pack after, so it is empty; a
        // file directly under the root has the pack / instead.
        QTest::newRow("bare file name") << u"a.wav"_s << u"a.wav"_s << QString();
        QTest::newRow("root") << u"/"_s << u"/"_s << u"/"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void namesFoldersAndPacks() {
        QFETCH(QString, path);
        QFETCH(QString, folderName);
        QFETCH(QString, packName);
        LibRoot root;
        root.path = path;
        QCOMPARE(root.displayName(), folderName);
        // A label that is set but empty must fall back to the path just as an unset one does;
        // otherwise the folder would show with no name. The pack of a row follows the same rule
        // below.
        root.label = QString();
        QCOMPARE(root.displayName(), folderName);
        root.label = u"Samples"_s;
        QCOMPARE(root.displayName(), u"Samples"_s);

        LibRow row;
        row.path = path;
        QCOMPARE(row.packName(), packName);
        row.pack = QString();
        QCOMPARE(row.packName(), packName);
        row.pack = u"Pack"_s;
        QCOMPARE(row.packName(), u"Pack"_s);
    }

    void readsHealth_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LibHealth>("expected");
        QTest::newRow("empty") << "{}"_ba << LibHealth{};
        QTest::newRow("totals that are not an object are all 0")
            << R"({"totals": 5})"_ba << LibHealth{};
        // The bad count empties the whole grid, including the valid 80-89 cell: a grid with a hole
        // would read as a band without files.
        QTest::newRow("grid with one text count is empty")
            << R"({"grid": {"drums": {"80-89": 2, "90-99": "x"}}})"_ba << LibHealth{};
        QTest::newRow("grid row that is not a map empties the grid")
            << R"({"grid": {"drums": {"80-89": 2}, "bass": 3}})"_ba << LibHealth{};
        // Counts in the health maps must be whole. 2.5 is refused here, where the counts of the
        // library block would be rounded.
        QTest::newRow("a fraction is no count") << R"({"roles": {"bass": 2.5}})"_ba << LibHealth{};
        // The tag before the colon is removed and the remainder gets a capital, but a sentence
        // without a tag stays in lower case. The from_scan flag sent in the JSON is ignored: that
        // mark is set by healthDelta, for a difference worked out here.
        QTest::newRow("sentences tidied, coverage delta never from a scan")
            << R"({"sentences": ["Scanner [LIB]: all good", "plain"],
                   "coverage_delta": {"files": 3, "from_scan": true, "newly_thin": ["a b"]}})"_ba
            << with<LibHealth>([](LibHealth& h) {
                   h.sentences = {u"All good"_s, u"plain"_s};
                   h.coverageDelta = with<LibDelta>([](LibDelta& d) {
                       d.files = 3;
                       d.newlyThin = {u"a b"_s};
                   });
               });
        // The names in these maps are data, not field names, so take_2 and A_minor must come
        // through with their underscores, untouched by the handling of snake-case and camel-case
        // keys.
        QTest::newRow("maps keep their keys")
            << R"({"at": 10, "totals": {"files": 9, "dups": 1}, "roles": {"take_2": 4},
                   "bands": ["80-89"], "grid": {"pads": {"80-89": 2}}, "keys": {"A_minor": 1},
                   "thin": [{"role": "pads", "band": "80-89", "n": 2}]})"_ba
            << with<LibHealth>([](LibHealth& h) {
                   h.at = 10.0;
                   h.totals = LibTotals{9, 0, 0, 0, 1, 0};
                   h.roles = {{u"take_2"_s, 4}};
                   h.bands = {u"80-89"_s};
                   h.grid = {{u"pads"_s, {{u"80-89"_s, 2}}}};
                   h.keys = {{u"A_minor"_s, 1}};
                   h.thin = {LibThin{u"pads"_s, u"80-89"_s, 2}};
               });
    }
    void readsHealth() {
        QFETCH(QByteArray, json);
        QFETCH(LibHealth, expected);
        QCOMPARE(decodeJson(json, decodeLibHealth), expected);
        // The same text is read again through the request path, which must agree with the snapshot
        // decoder on every row, the lenient ones included.
        QCOMPARE(decodeHealthAnswer(json), expected);
    }

    void worksOutWhatAScanChanged() {
        LibHealth before;
        before.at = 100;
        before.totals.files = 10;
        before.totals.usable = 4;
        before.roles = {{u"bass"_s, 3}, {u"pads"_s, 2}};
        // Thin spots are matched by role and band. Pads 80-89 is thin before and not after, so it
        // counts as filled; lead 140-149 is in both and counts as neither.
        before.thin = {{u"pads"_s, u"80-89"_s, 1}, {u"lead"_s, u"140-149"_s, 1}};
        LibHealth after;
        after.totals.files = 15;
        after.totals.usable = 3;
        after.roles = {{u"bass"_s, 3}, {u"pads"_s, 5}, {u"vocal"_s, 1}};
        // Drums 90-99 is listed twice with different counts and arp comes last, to show that the
        // newly thin names are made unique and sorted: arp, then drums.
        after.thin = {{u"lead"_s, u"140-149"_s, 1},
                      {u"drums"_s, u"90-99"_s, 1},
                      {u"drums"_s, u"90-99"_s, 2},
                      {u"arp"_s, u"90-99"_s, 1}};
        LibDelta expected;
        expected.since = 100.0;
        // Differences are after minus before: files 15 - 10 = 5 and usable 3 - 4 = -1, so a loss
        // stays negative.
        expected.files = 5;
        expected.usable = -1;
        // Bass is 3 in both reports and is left out. Pads gives 5 - 2 = 3, and vocal, missing
        // before, counts from 0.
        expected.roles = {{u"pads"_s, 3}, {u"vocal"_s, 1}};
        expected.filled = {u"pads 80-89"_s};
        expected.newlyThin = {u"arp 90-99"_s, u"drums 90-99"_s};
        expected.fromScan = true;
        QCOMPARE(healthDelta(before, after), expected);
        // A report compared with itself must give an empty map, not a list of roles with 0.
        QCOMPARE(healthDelta(after, after).roles, (QMap<QString, qint64>{}));
    }

    // Tells two results apart. An empty optional means the answer is refused; an answer whose
    // inner value is absent means that it was sound but did not carry that part. Mixing them up
    // would turn a malformed reply into an empty library, or a plain ok into a failure.
    void readsStrictAnswers() {
        // Unlike the mounts in the snapshot, a bad entry does not just empty the list: the whole
        // answer is refused.
        QCOMPARE(decodeRootsAnswer(R"({"roots": [{"id": 1}, null]})"_ba), std::nullopt);
        QCOMPARE(decodeRootsAnswer(R"({"roots": {}})"_ba), std::nullopt);
        // An empty list is a real result, no folders, and must differ from the answer without
        // roots in the next line.
        QCOMPARE(decodeRootsAnswer(R"({"roots": []})"_ba), RootsAnswer{QList<LibRoot>{}});
        QCOMPARE(decodeRootsAnswer(R"({"ok": true})"_ba), RootsAnswer{});
        QCOMPARE(decodeRootsAnswer(R"({"roots": null})"_ba), RootsAnswer{});
        QCOMPARE(decodeRootsAnswer("[]"_ba), std::nullopt);
        QCOMPARE(decodeRootsAnswer("{\"roots\": [}"_ba), std::nullopt);
        // Strictness ends at the shape of the answer. Inside a folder record the lenient rules
        // hold, so the text in n_files falls back to the default and the folder is kept.
        const auto roots =
            decodeRootsAnswer(R"({"n_roots": 1, "roots": [{"id": 4, "n_files": "x"}]})"_ba);
        // Both levels are checked before they are used: QVERIFY leaves the test on failure, so the
        // lines below cannot read an empty optional.
        QVERIFY(roots && roots->roots);
        QCOMPARE(roots->roots->size(), 1);
        QCOMPARE(roots->roots->first(), with<LibRoot>([](LibRoot& r) { r.id = 4; }));

        // The total must be a whole number: 12.5 and the text 12 refuse the answer, whereas 12.0
        // further down is accepted as 12. Null counts as not sent.
        QCOMPARE(decodeBrowseAnswer(R"({"total": 12.5, "rows": []})"_ba), std::nullopt);
        QCOMPARE(decodeBrowseAnswer(R"({"total": "12", "rows": []})"_ba), std::nullopt);
        QCOMPARE(decodeBrowseAnswer(R"({"total": 12, "rows": [3]})"_ba), std::nullopt);
        QCOMPARE(decodeBrowseAnswer(R"({"total": null, "rows": []})"_ba),
                 (BrowseAnswer{std::nullopt, QList<LibRow>{}}));
        // The unknown key page is passed over, so an answer may carry more than the record holds.
        QCOMPARE(decodeBrowseAnswer(R"({"total": 12.0, "rows": [{"id": 2}], "page": 0})"_ba),
                 (BrowseAnswer{12, QList<LibRow>{with<LibRow>([](LibRow& r) { r.id = 2; })}}));
        QCOMPARE(decodeBrowseAnswer("{}"_ba), BrowseAnswer{});
        // Half a surrogate pair reads as U+FFFD in its own text.
        QCOMPARE(decodeBrowseAnswer(R"({"total": 1, "rows": [{"id": 2, "name": "Caf\udce9"}]})"_ba),
                 (BrowseAnswer{1, QList<LibRow>{with<LibRow>([](LibRow& r) {
                                   r.id = 2;
                                   r.name = u"Caf\uFFFD"_s;
                               })}}));

        // A row of the wrong type refuses the answer, while null is a sound answer without a row.
        QCOMPARE(decodeRowAnswer(R"({"row": [1]})"_ba), std::nullopt);
        QCOMPARE(decodeRowAnswer(R"({"row": null})"_ba), RowAnswer{});
        QCOMPARE(decodeRowAnswer(R"({"row": {"id": 7}})"_ba),
                 RowAnswer{with<LibRow>([](LibRow& r) { r.id = 7; })});
    }
};

VELMORIN_TEST(tst_wire_blocks_library, LibraryBlockTests, Core)

#include "LibraryBlockTests.moc"
