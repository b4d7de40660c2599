// The snapshot self-test without a window: its options, the counters' rules
// over a seeded run through the client with every model feature installed,
// the summary line, and the report file in the user's private folder.

#include "TestClass.h"
#include "diagnostics/model/SnapshotFuzzRun.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/LanesInstall.h"
#include "library/model/LibraryInstall.h"
#include "library/model/LibraryModel.h"
#include "platform/PrivateFolder.h"
#include "play/model/AtmosInstall.h"
#include "songfiles/model/SongFilesInstall.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

using namespace diagnostics;

namespace {

// A client as the application makes it, its link offline and never started.
struct FuzzClient {
    engine::EngineClient client;
    // Members are initialised in the order they are declared, so the client must stay above the
    // link that is built from it.
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    library::LibraryModel* library = nullptr;

    // The link goes offline before any feature is given it. The order of the installers then
    // follows what they need: the review has to exist before the map drafts and atmos can take it.
    FuzzClient() {
        link->setOffline(true);
        const lanes::LanesFeatures lanes = lanes::installLanes(client, *link);
        songmap::Review* review = songmap::installReview(client, *link);
        // Lanes are installed before the review exists, so they are handed it afterwards.
        lanes.setListeningBack(review);
        songmap::installMapDrafts(client, *review);
        play::installAtmos(client, *link, *review);
        library = library::installLibrary(client, *link);
        summon::SummonModel* summon = summon::installSummon(client, *link);
        summon->setPanelAvailable(false);
        summon->setListeningBack(review);
        songfiles::installSongFiles(client, *link);
    }
};

// Returns the permission bits alone, or -1 if nothing is there. As lstat does not follow links, a
// link in place of a folder reports its own bits and not those of its target.
int mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

// The tests share the private folder on disk but not a client: each run builds its own.
class FuzzRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The private folder then lies under the test's own cache folder.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<qint64>("renderEvery");
        // Without the flag there are no options at all, so the numbers in this row are
        // placeholders that options() does not compare.
        QTest::newRow("absent") << QStringList{"velmorin", "--seed", "3"} << false << 0ll
                                << quint64{0} << 0ll;
        // These are the defaults: 1000 frames, seed 7, a render for every frame.
        QTest::newRow("last argument")
            << QStringList{"velmorin", "--fuzz-snapshots"} << true << 1000ll << quint64{7} << 1ll;
        // The word after the flag is no number, so the count keeps its default and "--seed" is
        // still read as an option of its own.
        QTest::newRow("followed by seed")
            << QStringList{"velmorin", "--fuzz-snapshots", "--seed", "3"} << true << 1000ll
            << quint64{3} << 1ll;
        // The order of the options does not matter, a stray word is passed over, and a leading
        // plus is accepted.
        QTest::newRow("anywhere") << QStringList{"velmorin", "--render-every",   "0",
                                                 "x",        "--fuzz-snapshots", "+25"}
                                  << true << 25ll << quint64{7} << 0ll;
        // A negative seed is a number and is raised to 0, whereas the unreadable "12a" in the next
        // row falls back to the default 7.
        QTest::newRow("negative seed")
            << QStringList{"velmorin", "--fuzz-snapshots", "5", "--seed", "-5"} << true << 5ll
            << quint64{0} << 1ll;
        QTest::newRow("seed not a number")
            << QStringList{"velmorin", "--fuzz-snapshots", "5", "--seed", "12a"} << true << 5ll
            << quint64{7} << 1ll;
        QTest::newRow("first occurrence")
            << QStringList{"velmorin", "--fuzz-snapshots", "9", "--fuzz-snapshots", "4"} << true
            << 9ll << quint64{7} << 1ll;
        QTest::newRow("negative count") << QStringList{"velmorin", "--fuzz-snapshots", "-3"} << true
                                        << 0ll << quint64{7} << 1ll;
        // A count too large to read is treated like a word, giving 1000, and is not cut down to
        // the largest value.
        QTest::newRow("beyond 64 bits")
            << QStringList{"velmorin", "--fuzz-snapshots", "99999999999999999999"} << true << 1000ll
            << quint64{7} << 1ll;
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, asked);
        const std::optional<FuzzOptions> options = fuzzOptions(arguments);
        QCOMPARE(options.has_value(), asked);
        // Guards the reads below, since an empty optional may not be dereferenced.
        if (options) {
            // QTEST compares with the column of that name, and the types must match exactly, so a
            // changed field type needs a changed column.
            QTEST(options->count, "count");
            QTEST(options->seed, "seed");
            QTEST(options->renderEvery, "renderEvery");
        }
    }

    // With zero frames neither render functions nor a report path are needed, and the counts stay
    // as they were constructed.
    void noFramesSummary() {
        FuzzClient rig;
        const FuzzOptions options{0, 7, 1};
        const FuzzCounts counts = runSnapshotFuzz(rig.client, rig.library, options, {}, {});
        QCOMPARE(counts, FuzzCounts());
        QCOMPARE(fuzzSummary(options, counts, 0.04),
                 QStringLiteral("fuzz: 0 frames (seed 7): 0 decoded and applied, 0 undecodable "
                                "(dropped, as the app does), 0 map layouts (max 0 labels), 0 hit "
                                "tests, 0 window renders (0 with the Library open), 0 Preferences "
                                "renders; quality: 0 frames (0 available, 0 running, 0 "
                                "incompatible); 0.0 s, no crash\n"));
        // The seconds round as printf's "%.1f": a half to the even neighbour.
        QVERIFY(fuzzSummary(options, counts, 0.25).endsWith(QStringLiteral("; 0.2 s, no crash\n")));
        // 0.25 and 0.75 are exact in binary, so these are real ties: one goes down to 0.2 and the
        // other up to 0.8.
        QVERIFY(fuzzSummary(options, counts, 0.75).endsWith(QStringLiteral("; 0.8 s, no crash\n")));
    }

    // Two runs with equal options must give equal counts. The checks after that hold for the
    // relations between counters and not for exact numbers, so they survive a change in the
    // generator.
    void seededRunIsRepeatableAndCountsAgree() {
        // Renders stand in for the window: every one yields an image.
        const FuzzOptions options{240, 11, 2};
        QList<qint64> rendered;
        const FuzzRenders renders{[] { return true; }, [] { return true; }};
        FuzzCounts first;
        QString report;
        {
            // The inner scope destroys the first client before the second is made, so nothing but
            // the report path and the counts passes from one run to the other.
            FuzzClient rig;
            // Reading the path without a check relies on the private folder being available at
            // this point.
            report = *fuzzReportPath();
            first = runSnapshotFuzz(rig.client, rig.library, options, renders, report);
        }
        FuzzClient again;
        QCOMPARE(runSnapshotFuzz(again.client, again.library, options, renders, report), first);

        QCOMPARE(first.decoded + first.undecodable, options.count);
        QVERIFY(first.undecodable > 0);
        // Each decoded frame is laid out twice and hit-tested 16 times: 230 decoded frames would
        // give 460 layouts and 3680 hit tests. Dropped frames add to neither.
        QCOMPARE(first.mapLayouts, 2 * first.decoded);
        QCOMPARE(first.hitTests, 16 * first.decoded);
        QVERIFY(first.windowRenders <= first.decoded);
        // The strict bounds ask for renders both with the Library open and with it closed.
        QVERIFY(first.libraryOpenRenders > 0 && first.libraryOpenRenders < first.windowRenders);
        QVERIFY(first.preferencesRenders > 0 && first.preferencesRenders < first.windowRenders);
        QVERIFY(first.qualityFrames > 0 && first.qualityFrames <= first.decoded);
        QVERIFY(first.maxLabels > 0);

        // The report holds the last frame, in a folder only this user enters.
        QVERIFY(QFile::exists(report));
        QCOMPARE(mode(QFileInfo(report).absolutePath()), 0700);
    }

    void withoutRendersNothingRenders() {
        FuzzClient rig;
        const FuzzRenders renders{[] { return true; }, [] { return true; }};
        // The last option, 0, turns rendering off even though both functions are supplied. The
        // frames are still decoded and applied.
        const FuzzCounts counts = runSnapshotFuzz(rig.client, rig.library, {60, 3, 0}, renders, {});
        QCOMPARE(counts.windowRenders, 0);
        QCOMPARE(counts.preferencesRenders, 0);
        QVERIFY(counts.decoded > 0);
    }

    void privateFolderRefusesPlantedLinks() {
        // Someone else's link where the folder belongs is never followed.
        const QString base = qEnvironmentVariable("XDG_CACHE_HOME");
        // With an empty base the folder would be the relative path "velmorin", and the recursive
        // removal below would act in the working directory.
        QVERIFY(!base.isEmpty());
        const QString folder = QDir(base).filePath(QStringLiteral("velmorin"));
        // An earlier test may have left a real folder here. The plain remove after it takes care
        // of a file or link of that name.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        // The link gets a target that exists, so the refusal is due to the link itself and not to
        // a dangling path.
        QDir(base).mkpath(QStringLiteral("elsewhere"));
        QVERIFY(QFile::link(QDir(base).filePath(QStringLiteral("elsewhere")), folder));
        QCOMPARE(platform::privateFolder(), std::nullopt);
        // The report path lies in the private folder, so it has to be refused along with it.
        QCOMPARE(fuzzReportPath(), std::nullopt);
        // Removing a link leaves its target alone, and the name is free for the real folder again.
        QVERIFY(QFile::remove(folder));

        // Made fresh it is 0700; left looser it is tightened.
        QCOMPARE(platform::privateFolder(), std::optional<QString>(folder));
        QCOMPARE(mode(folder), 0700);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // Asking for a nested folder also repairs the top one: its mode was just set to 0755 and
        // must be back at 0700 afterwards.
        QCOMPARE(platform::privateFolder(QStringLiteral("a/b")),
                 std::optional<QString>(folder + QStringLiteral("/a/b")));
        QCOMPARE(mode(folder), 0700);
        // The folder in between gets the same mode as the top, not one left to the umask.
        QCOMPARE(mode(folder + QStringLiteral("/a")), 0700);
        // A name that climbs out of the private folder gives no path.
        QCOMPARE(platform::privateFolder(QStringLiteral("../x")), std::nullopt);

        QVERIFY(platform::writeFileAtomically(folder + QStringLiteral("/f"), "one"));
        // The second write goes to a file that already exists, so it must replace the content and
        // neither fail nor append.
        QVERIFY(platform::writeFileAtomically(folder + QStringLiteral("/f"), "two"));
        QFile file(folder + QStringLiteral("/f"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("two"));
    }
};

VELMORIN_TEST(tst_fuzzrun, FuzzRunTest, Gui)

#include "tst_fuzzrun.moc"
