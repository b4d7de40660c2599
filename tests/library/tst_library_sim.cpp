// The library model against the simulated engine: a folder is added and
// scanned, pages are browsed, a label is corrected and reverted, and the
// first-run card follows a real scan.

#include "LinkRig.h"
#include "TestClass.h"
#include "engine/model/PlayFeedback.h"
#include "library/model/LibraryInstall.h"
#include "library/model/LibraryModel.h"

using namespace library;

namespace {

// Milliseconds, as the QTRY macros expect. It is an upper limit only: each wait ends as soon as
// its condition holds.
constexpr int kWait = 20000;

} // namespace

// Each test starts an engine of its own, connects a client to port_, installs the model on that
// client and then starts the link. Qt Test calls init() before and cleanup() after each test, so
// the two tests do not share an engine.
class LibrarySimTest : public QObject {
    Q_OBJECT

    rig::Engines engines_;
    // Set by startEngine(), which must therefore run before a client is built from it.
    int port_ = 0;

    void startEngine(const QStringList& flags = {}) {
        port_ = rig::freePort();
        engines_.start(port_,
                       QStringList{QStringLiteral("--interval-ms"), QStringLiteral("50")} + flags);
        // Returning only once the port listens keeps the client from connecting before the engine
        // is up.
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port_), kWait);
    }

private slots:
    void initTestCase() {
        // Cleared once before the first test, so a value left in the shell that runs the tests
        // does not reach them.
        qunsetenv("VELMORIN_MOCK_LIBRARY");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init() { rig::clearSupportFolder(); }
    // Qt Test calls this after a failed test too, so a failure halfway does not leave an engine
    // running for the next one.
    void cleanup() { engines_.stopAll(); }

    // One long run whose steps build on each other: the later totals and change counts hold only
    // if the earlier steps ran in this order.
    void addScanBrowseRelabel() {
        startEngine();
        rig::Client c(port_);
        // The model is installed before the link starts, so it is in place when the first block
        // arrives.
        LibraryModel* model = installLibrary(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), kWait);
        // Started without flags, the engine already has one folder, which is why no welcome card
        // is due.
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().wire().nRoots, 1, kWait);
        QCOMPARE(model->firstRun().welcome(), WelcomeStage::None);

        model->openLibrary();
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().total(), 64, kWait);
        QCOMPARE(model->requests().roots().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(model->requests().health().has_value(), kWait);

        // Add a folder: its scan shows in the blocks and moves on.
        QList<qint64> progress;
        connect(
            &model->requests(), &library::LibraryRequests::wireChanged, this, [model, &progress] {
                // A value is noted only when it differs from the last one, so repeated blocks add
                // nothing and the size of the list counts real steps. The isEmpty() test must come
                // first, since last() needs an element.
                if (model->requests().wire().job &&
                    (progress.isEmpty() || progress.last() != model->requests().wire().job->done)) {
                    progress << model->requests().wire().job->done;
                }
            });
        // Called after the connection above, so the first blocks of the scan are recorded too.
        model->addLibraryRoot(QStringLiteral("/srv/velmorin-samples/More Drums"));
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().roots().size(), 2, kWait);
        QVERIFY(model->firstRun().welcomeDismissed());
        QCOMPARE(model->requests().roots().at(1).displayName(), QStringLiteral("More Drums"));
        // The end of a scan is read from lastJob with a finish time; a job that has merely gone
        // from the block would not prove that it finished.
        QTRY_VERIFY_WITH_TIMEOUT(model->requests().wire().lastJob &&
                                     model->requests().wire().lastJob->finishedAt,
                                 kWait);
        QVERIFY(!model->requests().scanning());
        // Two different values show that the count moved during the scan, and the sorted check
        // shows that it never went back.
        QVERIFY2(progress.size() >= 2, qPrintable(QString::number(progress.size())));
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));

        // The scan's end asks again by itself: folders, health and the page.
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().total(), 112, kWait);
        // The new folder brings 48 files to the 64 from before, which gives the 112 seen in the
        // total, in the health report and across the pages.
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().roots().at(1).nFiles, 48, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(model->requests().scanDelta().has_value(), kWait);
        QCOMPARE(model->requests().scanDelta()->files, 48);
        QVERIFY(model->requests().scanDelta()->fromScan);
        QCOMPARE(model->requests().health()->totals.files, 112);

        // Pages of 100.
        QCOMPARE(model->requests().rows().size(), 100);
        // 112 rows make one page of 100 and one of 12. Pages count from 0, so this is page 1, and
        // turning further leaves the page where it is.
        model->turnLibraryPage(+1);
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().rows().size(), 12, kWait);
        QCOMPARE(model->panel().filter().page, 1);
        model->turnLibraryPage(+1);
        QCOMPARE(model->panel().filter().page, 1);

        // A label corrected and reverted.
        const engine::LibRow row = model->requests().rows().first();
        // Picks a role the row does not have yet, so the edit is a real change: pads becomes lead,
        // anything else becomes pads.
        const QString other =
            row.role == QLatin1String("pads") ? QStringLiteral("lead") : QStringLiteral("pads");
        model->relabelFiles(QList<qint64>{row.id}, QVariantMap{{QStringLiteral("role"), other}});
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().changedSinceApply(), 1, kWait);
        QCOMPARE(model->requests().rows().first().role, std::optional<QString>(other));
        QCOMPARE(model->requests().rows().first().roleSrc,
                 std::optional<QString>(QStringLiteral("user")));
        QVERIFY(model->requests().rows().first().you);
        model->requests().clearOverride(row.id);
        // Taking the correction back counts as a second change, not as one fewer. The row must
        // then equal the copy made before the edit in every compared field.
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().changedSinceApply(), 2, kWait);
        QCOMPARE(model->requests().rows().first(), row);

        // A key the engine refuses shows its reason.
        model->panel().beginEdit(row.id, QStringLiteral("key"), QStringLiteral("Q#"));
        model->commitLibraryEdit();
        QTRY_COMPARE_WITH_TIMEOUT(model->panel().noteText(), QStringLiteral("not a key: Q#"),
                                  kWait);

        // Applying sets the change count back to 0. The rebuild state comes later in a block;
        // until then value_or supplies an empty rebuild that can be polled.
        model->applyLabelsToKeys();
        QTRY_COMPARE_WITH_TIMEOUT(model->requests().changedSinceApply(), 0, kWait);
        QCOMPARE(model->panel().noteText(),
                 QStringLiteral("the keys use your labels from the next bar"));
        QTRY_COMPARE_WITH_TIMEOUT(
            model->requests().wire().rebuild.value_or(engine::LibRebuild{}).state,
            std::optional<QString>(QStringLiteral("installed")), kWait);

        // Filters reach the engine.
        LibFilter pads;
        pads.role = QStringLiteral("pads");
        pads.usable = true;
        // Setting the filter does not fetch by itself here; browseLibrary() asks for the rows. If
        // loading() were still false after that call, the wait would end at once and the checks
        // would see the old 112.
        model->panel().setFilter(pads);
        model->browseLibrary();
        QTRY_VERIFY_WITH_TIMEOUT(!model->requests().loading(), kWait);
        QVERIFY(model->requests().total() > 0 && model->requests().total() < 112);
        for (const engine::LibRow& shown : model->requests().rows()) {
            QCOMPARE(shown.role, std::optional<QString>(QStringLiteral("pads")));
            QVERIFY(shown.usable);
        }

        // The engine's scorer: scoring runs, STOP ends it with what it scored,
        // and a second stop is refused with the engine's reason.
        const auto qualityJobState = [model] {
            const std::optional<engine::LibQuality>& q = model->requests().wire().quality;
            return q && q->job ? q->job->state : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            model->requests().wire().quality && model->requests().wire().quality->available, kWait);
        model->scorer().scoreQuality();
        QTRY_COMPARE_WITH_TIMEOUT(qualityJobState(), QStringLiteral("running"), kWait);
        model->scorer().stopQuality();
        // The flag is up as soon as the stop is asked and falls after the engine has stopped, so
        // the first check does not wait and the later one does.
        QVERIFY(model->scorer().qualityStopAsked());
        QTRY_COMPARE_WITH_TIMEOUT(qualityJobState(), QStringLiteral("stopped"), kWait);
        QTRY_VERIFY(!model->scorer().qualityStopAsked());
        model->scorer().stopQuality();
        QTRY_COMPARE_WITH_TIMEOUT(model->panel().noteText(), QStringLiteral("no scoring running"),
                                  kWait);
    }

    void firstRunCardFollowsTheScan() {
        startEngine({QStringLiteral("--library-empty")});
        rig::Client c(port_);
        LibraryModel* model = installLibrary(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(model->panel().open(), kWait);
        QCOMPARE(model->firstRun().welcome(), WelcomeStage::Intro);
        QVERIFY(model->requests().wire().firstRun);

        model->addLibraryRoot(QStringLiteral("/srv/velmorin-samples/Loops"));
        // Scanning is a passing stage, so it is awaited before Ready; the playable count may
        // follow later and has a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(model->firstRun().welcome(), WelcomeStage::Scanning, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(model->firstRun().welcome(), WelcomeStage::Ready, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(model->requests().playableCount() > 0, kWait);

        // The stage and the closed panel hold as soon as the call returns. The 2 shows up as one
        // hit at index 2 of the feedback, which has to be waited for.
        model->finishWelcome(2);
        QCOMPARE(model->firstRun().welcome(), WelcomeStage::Done);
        QVERIFY(!model->panel().open());
        QTRY_COMPARE_WITH_TIMEOUT(c.client.feedback()->keyHits().at(2), 1, kWait);
    }
};

VELMORIN_TEST(tst_library_sim, LibrarySimTest, Core)
#include "tst_library_sim.moc"
