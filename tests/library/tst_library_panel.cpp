// What the Library panel decides and writes from the model's values: the
// summary line, the sentences of the first-run card, the scan job bar, the
// folder rows, when the first-run card covers the browser and which face it
// shows, and the sources card's height.

#include "LibraryRig.h"
#include "OptionalMetaTypes.h"
#include "TestClass.h"
#include "library/model/PanelRules.h"
#include "library/model/PanelTexts.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace library;
using engine::LibJob;
using engine::LibRoot;

// Feeds hand-built values to the free functions of the library namespace and compares the exact
// strings, enum values and heights they return. The builders in the unnamed namespace fill the
// input structs, and each method with a _data partner runs once per row that the partner adds.
// Time is passed in as a fixed number, so texts about age do not depend on the clock.
// showOnlyOneFolder works differently: it drives a model through a rig and inspects the requests
// that were sent. The meta-type declarations let the structs and the enum serve as test columns,
// which Qt Test stores by meta-type.
Q_DECLARE_METATYPE(library::SummaryInputs)
Q_DECLARE_METATYPE(library::WelcomeInputs)
Q_DECLARE_METATYPE(library::WelcomeFace)
Q_DECLARE_METATYPE(engine::LibJob)

namespace {

// A fixed clock in seconds: a scan at now - 3600 has to read "1 h ago".
constexpr double now = 2.0e9;

// The defaults describe a running job in the "analyse" phase, which jobPhaseWord turns into
// LISTENING. An absent total or rate stays distinct from zero: no total means an indeterminate
// bar, while a total of 0 means an empty one.
LibJob job(qint64 done, std::optional<qint64> total, std::optional<double> rate = std::nullopt,
           const char* phase = "analyse", const char* state = "running") {
    LibJob j;
    j.done = done;
    j.total = total;
    j.rate = rate;
    j.phase = QString::fromLatin1(phase);
    j.state = QString::fromLatin1(state);
    return j;
}

// nFiles and nPresent take the same number, so either field yields the file count the rows expect.
// An absent lastScan stands for a folder that was never scanned.
LibRoot root(qint64 id, qint64 present, qint64 usable, std::optional<double> lastScan,
             const QString& path = QStringLiteral("/srv/samples/Loops")) {
    LibRoot r;
    r.id = id;
    r.path = path;
    r.nFiles = present;
    r.nPresent = present;
    r.nUsable = usable;
    r.lastScan = lastScan;
    return r;
}

// nRoots and rootCount are separate inputs because the two folder counts can disagree; one row
// passes 1 and 2 to pin which of them the line uses.
SummaryInputs summary(qint64 nRoots, qsizetype rootCount, qint64 playable, qint64 present,
                      qsizetype offline = 0, bool pools = true, bool firstRun = false) {
    SummaryInputs in;
    in.nRoots = nRoots;
    in.rootCount = rootCount;
    in.playable = playable;
    in.present = present;
    in.offlineCount = offline;
    in.poolsFromLibrary = pools;
    in.firstRun = firstRun;
    return in;
}

// Starts from one known folder in both counts, so a case without folders must reset rootCount and
// nRoots. The 500 playable clips lie well above the 200 at which a library stops being thin.
WelcomeInputs welcome(WelcomeStage stage, qint64 playable = 500, bool anyOffline = false) {
    WelcomeInputs in;
    in.stage = stage;
    in.playable = playable;
    in.anyOffline = anyOffline;
    in.rootCount = 1;
    in.nRoots = 1;
    return in;
}

} // namespace

// Qt Test finds the tests by walking the private slots, so a new test must be declared under that
// heading to run. A slot ending in _data is not a test itself but supplies rows to the slot of the
// same name.
class LibraryPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other slots. With this default, a QLocale built without arguments groups
    // thousands with commas, which the expected texts such as "1,204" need whatever the machine's
    // own locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void summaryLine_data() {
        QTest::addColumn<SummaryInputs>("in");
        QTest::addColumn<QString>("line");
        QTest::newRow("no folders") << summary(0, 0, 0, 0) << "no folders yet";
        // The first-run flag outranks the counts: 2 folders and 10 playable clips still read as no
        // folders.
        QTest::newRow("first run with folders known")
            << summary(2, 2, 10, 20, 0, true, true) << "no folders yet";
        QTest::newRow("three folders")
            << summary(3, 3, 1204, 1310) << "1,204 of 1,310 ready to play · 3 folders";
        // With 1 in nRoots and 2 in rootCount the line says 2 folders, so the engine's lower count
        // does not hide a folder that is already listed.
        QTest::newRow("the list knows more folders than the engine")
            << summary(1, 2, 5, 6) << "5 of 6 ready to play · 2 folders";
        // With 2 of 2 folders offline the line drops the number before "not mounted". The pools
        // flag is false here too, yet the remark about the last scan stays out, since nothing is
        // playable.
        QTest::newRow("every folder offline, nothing plays")
            << summary(2, 2, 0, 512, 2, false)
            << "0 of 512 ready to play · 2 folders · not mounted";
        QTest::newRow("one of three offline")
            << summary(3, 3, 90, 100, 1) << "90 of 100 ready to play · 3 folders · 1 not mounted";
        QTest::newRow("keys still on the last scan")
            << summary(1, 1, 80, 812, 0, false)
            << "80 of 812 ready to play · 1 folder · the keys use the last scan until this one "
               "ends";
        // Same pools flag as in the row where every folder is offline, but 4 clips play, so both
        // remarks appear, with the offline one first.
        QTest::newRow("offline but something plays, keys on the last scan")
            << summary(2, 2, 4, 9, 1, false)
            << "4 of 9 ready to play · 2 folders · 1 not mounted · the keys use the last scan "
               "until this one ends";
    }
    void summaryLine() {
        QFETCH(SummaryInputs, in);
        QFETCH(QString, line);
        QCOMPARE(librarySummaryLine(in), line);
    }

    // Covers singular and plural, the joining of lists and the wording for empty lists. Category
    // keys are turned into display words: "vocal" becomes "vocals", "fx" becomes "effects" and
    // "perc" becomes "percussion", while "bass" and "lead" stay as they are.
    void sentences() {
        QCOMPARE(thinLibrarySentence(1, {QStringLiteral("bass"), QStringLiteral("vocal")}),
                 QStringLiteral("Only 1 clip is ready to play, so the keys will repeat themselves. "
                                "Little or nothing yet for: bass and vocals. A few hundred "
                                "well-named loops are enough to start."));
        // An empty category list drops the "Little or nothing yet for" sentence altogether, and a
        // count of 0 changes the opening instead of printing "Only 0 clips".
        QCOMPARE(thinLibrarySentence(0, {}),
                 QStringLiteral("No clips are ready to play yet. A few hundred well-named loops "
                                "are enough to start."));
        // 1,500 clips still read as "Only": the function applies no threshold of its own, so
        // deciding whether a library is thin is left to the caller, as welcomeFace does.
        QCOMPARE(thinLibrarySentence(1500, {QStringLiteral("fx"), QStringLiteral("arp"),
                                            QStringLiteral("perc"), QStringLiteral("lead")}),
                 QStringLiteral("Only 1,500 clips are ready to play, so the keys will repeat "
                                "themselves. Little or nothing yet for: effects, arps, percussion "
                                "and lead. A few hundred well-named loops are enough to start."));

        const QString tail =
            QStringLiteral(" not mounted, so the keys have nothing to play right now.");
        // Without any name the sentence falls back to a generic subject, so it never starts with
        // an empty pair of quotes.
        QCOMPARE(offlineFoldersSentence({}), QStringLiteral("Your sample folder is") + tail);
        QCOMPARE(offlineFoldersSentence({QStringLiteral("Drums")}),
                 QStringLiteral("\u201cDrums\u201d is") + tail);
        QCOMPARE(offlineFoldersSentence({QStringLiteral("Drums"), QStringLiteral("Keys")}),
                 QStringLiteral("\u201cDrums\u201d and \u201cKeys\u201d are") + tail);
        QCOMPARE(offlineFoldersSentence({"A", "B", "C"}),
                 QStringLiteral("\u201cA\u201d, \u201cB\u201d and \u201cC\u201d are") + tail);
        // At most three names are spelled out here and the rest become a number: five folders give
        // A, B, C and "2 more".
        QCOMPARE(offlineFoldersSentence({"A", "B", "C", "D", "E"}),
                 QStringLiteral("\u201cA\u201d, \u201cB\u201d and \u201cC\u201d and 2 more are") +
                     tail);

        QCOMPARE(readinessSentence(2232), QStringLiteral("2,232 clips are ready to play."));
        QCOMPARE(offlineNote({QStringLiteral("Drums"), QStringLiteral("Keys")}),
                 QStringLiteral("Not mounted, so not counted: Drums, Keys."));
    }

    void jobBar_data() {
        QTest::addColumn<LibJob>("job");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("counts");
        // The value streamed into a row must have exactly the column's type. That is why the rows
        // wrap their numbers in std::optional<double> instead of passing a bare 0.5.
        QTest::addColumn<std::optional<double>>("fraction");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("counted, with a speed")
            << job(380, 2950, 37.2) << "LISTENING"
            << "380 / 2,950 files · 37 a second" << std::optional<double>(380.0 / 2950.0);
        QTest::newRow("no total yet: files found, indeterminate")
            << job(120, std::nullopt, std::nullopt, "walk") << "FINDING FILES"
            << "120 files found" << std::optional<double>();
        // A known total of 0 must give 0.0 without dividing by it, and must not be mistaken for a
        // missing total, which gives no fraction.
        QTest::newRow("total 0: empty fill") << job(0, 0, std::nullopt, "start") << "FINDING FILES"
                                             << "0 / 0 files" << std::optional<double>(0.0);
        // 3100 / 2950 is about 1.05 and is clamped to 1, while the text keeps the real counts. The
        // rate 0.4 is above zero, so the speed is shown even though it rounds to 0.
        QTest::newRow("done past the total draws a full fill")
            << job(3100, 2950, 0.4, "done") << "FINISHING"
            << "3,100 / 2,950 files · 0 a second" << std::optional<double>(1.0);
        QTest::newRow("a negative count draws an empty fill")
            << job(-5, 10) << "LISTENING"
            << "-5 / 10 files" << std::optional<double>(0.0);
        // A rate of exactly 0 hides the speed, unlike 0.4, which prints "0 a second". The test is
        // on the raw rate, before rounding.
        QTest::newRow("stopping wins over the phase, no speed at rate 0")
            << job(10, 20, 0.0, "walk", "cancelling") << "STOPPING"
            << "10 / 20 files" << std::optional<double>(0.5);
        QTest::newRow("negative and unreadable rates show no speed")
            << job(1, 2, -3.0) << "LISTENING"
            << "1 / 2 files" << std::optional<double>(0.5);
        // Converting NaN to an integer has no defined result in C++, so such a rate has to be
        // dropped before it is rounded.
        QTest::newRow("rate not a number") << job(1, 2, nan) << "LISTENING"
                                           << "1 / 2 files" << std::optional<double>(0.5);
        QTest::newRow("rate beyond 1e9") << job(1, 2, 2e9) << "LISTENING"
                                         << "1 / 2 files" << std::optional<double>(0.5);
        // 2.5 has to become 3; rounding halves to the nearest even number would give 2.
        QTest::newRow("rate halves away from zero")
            << job(1, 2, 2.5) << "LISTENING"
            << "1 / 2 files · 3 a second" << std::optional<double>(0.5);
    }
    void jobBar() {
        QFETCH(LibJob, job);
        QFETCH(QString, phase);
        QFETCH(QString, counts);
        QFETCH(std::optional<double>, fraction);
        QCOMPARE(jobPhaseWord(job), phase);
        QCOMPARE(jobCountsText(job), counts);
        QCOMPARE(jobFraction(job), fraction);
    }

    // A stopped scan is mentioned only while it is recent. The limit is exclusive: at an age of
    // 599 seconds the line shows, at 600 it is gone.
    void lastScanLine_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<double>("age");
        QTest::addColumn<std::optional<QString>>("line");
        const auto none = std::optional<QString>();
        const auto stopped = std::optional<QString>(
            QStringLiteral("the last scan was stopped; Rescan picks it up where it left off"));
        QTest::newRow("done never shows") << "done" << none << 5.0 << none;
        QTest::newRow("stopped 599 s ago") << "cancelled" << none << 599.0 << stopped;
        QTest::newRow("stopped 600 s ago") << "cancelled" << none << 600.0 << none;
        QTest::newRow("error with a text")
            << "error" << std::optional<QString>(QStringLiteral("disk full")) << 10.0
            << std::optional<QString>(
                   QStringLiteral("the last scan ended with an error: disk full"));
        // A missing error text is replaced by a pointer to the log, so the line never ends after
        // the colon.
        QTest::newRow("error without a text")
            << "error" << none << 10.0
            << std::optional<QString>(
                   QStringLiteral("the last scan ended with an error: see out/library-scan.log"));
    }
    void lastScanLine() {
        QFETCH(QString, state);
        QFETCH(std::optional<QString>, error);
        QFETCH(double, age);
        QFETCH(std::optional<QString>, line);
        // The row's state replaces "running" at once; only the phase and the counts of this job
        // carry through to the call.
        LibJob last = job(1, 1, std::nullopt, "done", "running");
        last.state = state;
        last.error = error;
        last.finishedAt = now - age;
        // The library:: prefix is required: inside the class the plain name finds this test slot,
        // which hides the free function.
        QCOMPARE(library::lastScanLine(last, now), line);
        // Without a finish time no age can be worked out, so even a stopped or failed scan gives
        // no line. A missing job gives the same result.
        last.finishedAt.reset();
        QCOMPARE(library::lastScanLine(last, now), std::optional<QString>());
        QCOMPARE(library::lastScanLine(std::nullopt, now), std::optional<QString>());
    }

    // The two flags of rootCountsLine are mounted and then scanning. The second argument of
    // rootPathLine is mounted as well.
    void rootLines() {
        const LibRoot pack = root(1, 1560, 1556, now - 3600,
                                  QStringLiteral("/Volumes/Samples/Sample Packs/Nightfall"));
        QCOMPARE(rootCountsLine(pack, true, false, now),
                 QStringLiteral("1,560 files · 1,556 ready · scanned 1 h ago"));
        QCOMPARE(rootCountsLine(pack, true, true, now),
                 QStringLiteral("1,560 files · 1,556 ready · scanning now"));
        // Offline keeps its wording even while it is being scanned.
        QCOMPARE(rootCountsLine(pack, false, true, now),
                 QStringLiteral("1,560 files · 0 ready while not mounted · scanned 1 h ago"));
        QCOMPARE(rootCountsLine(root(2, 0, 0, std::nullopt), true, false, now),
                 QStringLiteral("0 files · 0 ready · never scanned"));

        QCOMPARE(rootPathLine(pack, true), pack.path);
        // For a path under /Volumes the offline line shows just the volume, the part after that
        // prefix. A path elsewhere, such as /home/me/Loops, is shown whole.
        QCOMPARE(rootPathLine(pack, false), QStringLiteral("not mounted · Samples"));
        const LibRoot local = root(3, 1, 1, now, QStringLiteral("/home/me/Loops"));
        QCOMPARE(rootPathLine(local, false), QStringLiteral("not mounted · /home/me/Loops"));

        // An unmounted entry takes its title from the last path component while no label is set.
        // Its path line keeps the full path until a volume is given, even under /Volumes, which
        // differs from rootPathLine.
        engine::LibMount mount;
        mount.path = QStringLiteral("/Volumes/Old/Breaks");
        mount.mounted = false;
        QCOMPARE(unmountedTitle(mount), QStringLiteral("Breaks"));
        QCOMPARE(unmountedPathLine(mount), QStringLiteral("not mounted · /Volumes/Old/Breaks"));
        // A label that is set but empty is used as it stands and gives an empty title; the path is
        // the fallback for an unset label only.
        mount.label = QString();
        mount.volume = QStringLiteral("Old");
        QCOMPARE(unmountedTitle(mount), QString());
        QCOMPARE(unmountedPathLine(mount), QStringLiteral("not mounted · Old"));
    }

    // Each row checks two separate answers, whether the card covers the browser and which face it
    // has. The face is defined even when the card is hidden, so hidden rows still expect one.
    void welcomeRule_data() {
        QTest::addColumn<WelcomeInputs>("in");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<WelcomeFace>("face");

        WelcomeInputs empty = welcome(WelcomeStage::None, 0);
        empty.rootCount = 0;
        empty.nRoots = 0;
        QTest::newRow("no folder: shown, as intro") << empty << true << WelcomeFace::Intro;
        WelcomeInputs dismissed = empty;
        dismissed.welcomeDismissed = true;
        QTest::newRow("no folder, dismissed") << dismissed << false << WelcomeFace::Intro;
        // The first-run flag alone brings the card up here: the stage is Done and 500 clips are
        // playable, a mix that otherwise leaves the browser uncovered.
        WelcomeInputs firstRun = welcome(WelcomeStage::Done);
        firstRun.firstRun = true;
        QTest::newRow("first run with folders, stage done")
            << firstRun << true << WelcomeFace::Done;
        QTest::newRow("a library in use")
            << welcome(WelcomeStage::None) << false << WelcomeFace::Intro;
        QTest::newRow("intro") << welcome(WelcomeStage::Intro) << true << WelcomeFace::Intro;
        QTest::newRow("scanning") << welcome(WelcomeStage::Scanning) << true
                                  << WelcomeFace::Scanning;
        // Nothing plays and a folder is offline, which would call for the Offline face, but a
        // running scan may still change that, so its progress stays visible.
        QTest::newRow("scanning wins over offline")
            << welcome(WelcomeStage::Scanning, 0, true) << true << WelcomeFace::Scanning;
        QTest::newRow("ready with 200 is not thin")
            << welcome(WelcomeStage::Ready, 200) << true << WelcomeFace::Ready;
        QTest::newRow("ready with 199 is thin")
            << welcome(WelcomeStage::Ready, 199) << true << WelcomeFace::ReadyThin;
        // Zero playable clips lead to the Offline face only together with an offline folder;
        // without one the library is merely thin.
        QTest::newRow("ready with nothing playable and nothing offline is thin")
            << welcome(WelcomeStage::Ready, 0) << true << WelcomeFace::ReadyThin;
        QTest::newRow("offline and silent overrides ready")
            << welcome(WelcomeStage::Ready, 0, true) << true << WelcomeFace::Offline;
        QTest::newRow("offline and silent overrides done")
            << welcome(WelcomeStage::Done, 0, true) << true << WelcomeFace::Offline;
        // Putting the card away affects showsWelcome alone, and welcomeFace goes on answering
        // Offline.
        WelcomeInputs putAway = welcome(WelcomeStage::Done, 0, true);
        putAway.offlineDismissed = true;
        QTest::newRow("offline card put away") << putAway << false << WelcomeFace::Offline;
        // Three playable clips are enough to cancel the offline override, so the face follows the
        // stage again.
        QTest::newRow("offline but something plays")
            << welcome(WelcomeStage::Done, 3, true) << false << WelcomeFace::Done;
    }
    void welcomeRule() {
        QFETCH(WelcomeInputs, in);
        QFETCH(bool, shown);
        QFETCH(WelcomeFace, face);
        QCOMPARE(showsWelcome(in), shown);
        QCOMPARE(welcomeFace(in), face);
    }

    // Ready and Done share a title and are told apart by their symbol. ReadyThin is amber, while
    // Scanning is not.
    void welcomeLooks() {
        QCOMPARE(welcomeTitle(WelcomeFace::Offline), QStringLiteral("YOUR SAMPLES ARE OFFLINE"));
        QCOMPARE(welcomeTitle(WelcomeFace::Intro), QStringLiteral("START WITH YOUR OWN SOUNDS"));
        QCOMPARE(welcomeTitle(WelcomeFace::Scanning), QStringLiteral("LISTENING TO YOUR SOUNDS"));
        QCOMPARE(welcomeTitle(WelcomeFace::ReadyThin), QStringLiteral("READY, BUT THIN"));
        QCOMPARE(welcomeTitle(WelcomeFace::Ready), QStringLiteral("READY"));
        QCOMPARE(welcomeTitle(WelcomeFace::Done), QStringLiteral("READY"));
        QCOMPARE(welcomeSymbol(WelcomeFace::Done), QStringLiteral("folder.badge.plus"));
        QCOMPARE(welcomeSymbol(WelcomeFace::Ready), QStringLiteral("checkmark"));
        QVERIFY(welcomeAmber(WelcomeFace::ReadyThin) && !welcomeAmber(WelcomeFace::Scanning));
    }

    // Builds one wire up step by step, so each comparison adds its new part to the previous sum.
    // The parts 52 and 30 are there in every uncapped height, and each row adds 54.
    void sourcesHeight() {
        engine::LibraryWire wire;
        // No folder still reserves one row.
        QCOMPARE(library::sourcesHeight(1000, {}, wire), 54.0 + 52 + 30);
        const QList<LibRoot> two{root(1, 1, 1, now), root(2, 1, 1, now)};
        // A stray unmounted entry is a row; one that matches a folder is not.
        engine::LibMount stray;
        // Id 9 matches neither folder, so this entry counts as a third row. The copy below gets id
        // 1, which the first folder already has, and adds nothing.
        stray.id = 9;
        stray.mounted = false;
        engine::LibMount own = stray;
        own.id = 1;
        wire.mounts = {stray, own};
        wire.job = job(1, 2);
        // The message by itself does not bring the 46 that the next step adds; that part depends
        // on the newFolders list not being empty.
        wire.newFoldersMessage = QStringLiteral("2 new folders");
        QCOMPARE(library::sourcesHeight(1000, two, wire), 3 * 54.0 + 52 + 62 + 30);
        wire.newFolders = {engine::LibNewFolders{}};
        QCOMPARE(library::sourcesHeight(1000, two, wire), 3 * 54.0 + 52 + 62 + 46 + 30);
        engine::LibQuality quality;
        quality.available = true;
        // A default-built scoring job counts as unfinished, which gives 28 of extra room. Once its
        // state is "done" the room shrinks to 12.
        quality.job = engine::LibQuality::Job{};
        wire.quality = quality;
        QCOMPARE(library::sourcesHeight(1000, two, wire), 3 * 54.0 + 52 + 62 + 46 + 28 + 30);
        // A long list is capped at half the area plus the scorer's room.
        QCOMPARE(library::sourcesHeight(400, two, wire), 200.0 + 28);
        wire.quality->job->state = QStringLiteral("done");
        QCOMPARE(library::sourcesHeight(400, two, wire), 200.0 + 12);
    }

    // Several conditions can hold at once, so the order of precedence matters: first run, then
    // offline, then scanning. The calls drop one flag at a time to expose the next.
    void dotsAndColumns() {
        QCOMPARE(statusTone(true, true, true), StatusTone::FirstRun);
        QCOMPARE(statusTone(false, true, true), StatusTone::Offline);
        QCOMPARE(statusTone(false, false, true), StatusTone::Scanning);
        QCOMPARE(statusTone(false, false, false), StatusTone::Calm);
        // First run wins over offline.
        QCOMPARE(attentionDot(true, true, 0), AttentionDot::FirstRun);
        QCOMPARE(attentionDot(false, true, 0), AttentionDot::Offline);
        // One playable clip is enough to clear the offline dot, in line with the welcome card,
        // which also stays away while something plays.
        QCOMPARE(attentionDot(false, true, 1), AttentionDot::None);
        QCOMPARE(leftColumnWidth(2000), 760.0);
        // Doubling the area from 1000 to 2000 takes the column from 430 to 760, less than double,
        // so the width is not simply proportional.
        QCOMPARE(leftColumnWidth(1000), 430.0);

        LibJob j = job(1, 2);
        QVERIFY(!jobScansRoot(std::nullopt, 3));
        // A running job that names no folder counts as scanning none of them, so no row shows it.
        QVERIFY(!jobScansRoot(j, 3));
        j.roots = {3};
        QVERIFY(jobScansRoot(j, 3));
        // Either field is enough: folder 4 matches through rootId although the roots list holds
        // only 3.
        j.rootId = 4;
        QVERIFY(jobScansRoot(j, 4));
    }

    // Changes one object step by step, so the order of the assignments matters. Pending clips
    // count only with automatic scoring on, whereas an unfinished job counts even with it off.
    void scoringNote() {
        engine::LibQuality q;
        QVERIFY(!scoringInBackground(q));
        q.available = true;
        q.autoScore = true;
        q.pending = 1;
        QVERIFY(scoringInBackground(q));
        q.autoScore = false;
        QVERIFY(!scoringInBackground(q));
        q.job = engine::LibQuality::Job{};
        QVERIFY(scoringInBackground(q));
        q.job->state = QStringLiteral("done");
        // Automatic scoring is on again and one clip is still pending, yet the finished job
        // decides the answer: nothing is being scored.
        q.autoScore = true;
        QVERIFY(!scoringInBackground(q));
        QVERIFY(!scoringInBackground(std::nullopt));
    }

    void showOnlyOneFolder() {
        librig::Rig rig;
        LibraryModel& model = *rig.model;
        // Marks where the request log stands now, so that the later check sees only what
        // browseOnlyFolder sent: exactly one browse.
        const qsizetype before = rig.requests.size();
        model.browseOnlyFolder(7);
        QCOMPARE(model.panel().filter().rootId, std::optional<qint64>(7));
        QCOMPARE(model.panel().filterRootIdValue(), QVariant(qint64(7)));
        QCOMPARE(rig.ops(before), QStringList{QStringLiteral("browse")});
        QCOMPARE(
            rig.op(rig.last(QStringLiteral("browse"))).value(QStringLiteral("root_id")).toInt(), 7);
        // SHOWING on the same folder clears it and returns to the first page.
        LibFilter paged = model.panel().filter();
        // Moves off the first page so that the reset to 0 can be seen. A page kept from the old
        // filter could point beyond the end of the new result.
        paged.page = 3;
        model.panel().setFilter(paged);
        model.browseOnlyFolder(7);
        QCOMPARE(model.panel().filter().rootId, std::optional<qint64>());
        QCOMPARE(model.panel().filter().page, 0);
        // A cleared folder filter must leave the key out of the request entirely, not send it as
        // null or 0.
        QVERIFY(!rig.op(rig.last(QStringLiteral("browse"))).contains(QStringLiteral("root_id")));
    }
};

// Q_OBJECT in a .cpp file makes moc write its code to the .moc file included below, and that
// include has to come after the class definition.
VELMORIN_TEST(tst_library_panel, LibraryPanelTest, Core)
#include "tst_library_panel.moc"
