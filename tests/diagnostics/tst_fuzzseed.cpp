// The self-test's run in continuous integration: a thousand frames of seed 7
// through decoding, the apply step with every model feature installed, the
// map, energy, lane order and scorer stages (the window's renders run in the
// application's own fuzz test). Under the sanitizers a fault ends the run.

#include "TestClass.h"
#include "diagnostics/model/SnapshotFuzzRun.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/LanesInstall.h"
#include "library/model/LibraryInstall.h"
#include "play/model/AtmosInstall.h"
#include "songfiles/model/SongFilesInstall.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QTest>

class FuzzSeedTest : public QObject {
    Q_OBJECT

private slots:
    void thousandFramesOfSeedSeven() {
        qunsetenv("XDG_RUNTIME_DIR");
        engine::EngineClient client;
        auto* link = new engine::ClientLink(client, &client);
        link->setOffline(true);
        const lanes::LanesFeatures lanes = lanes::installLanes(client, *link);
        songmap::Review* review = songmap::installReview(client, *link);
        lanes.setListeningBack(review);
        songmap::installMapDrafts(client, *review);
        play::installAtmos(client, *link, *review);
        library::LibraryModel* library = library::installLibrary(client, *link);
        summon::SummonModel* summon = summon::installSummon(client, *link);
        summon->setPanelAvailable(false);
        summon->setListeningBack(review);
        songfiles::installSongFiles(client, *link);

        const diagnostics::FuzzOptions options{1000, 7, 0};
        const diagnostics::FuzzCounts counts = diagnostics::runSnapshotFuzz(
            client, library, options, {}, diagnostics::fuzzReportPath());
        qInfo().noquote() << diagnostics::fuzzSummary(options, counts, 0).trimmed();
        QCOMPARE(counts.decoded + counts.undecodable, options.count);
        QCOMPARE(counts.hitTests, 16 * counts.decoded);
    }
};

VELMORIN_TEST(tst_fuzzseed, FuzzSeedTest, Gui)

#include "tst_fuzzseed.moc"
