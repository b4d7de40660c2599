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

constexpr int kWait = 20000;

} // namespace

class LibrarySimTest : public QObject {
    Q_OBJECT

    rig::Engines engines_;
    int port_ = 0;

    void startEngine(const QStringList& flags = {}) {
        port_ = rig::freePort();
        engines_.start(port_,
                       QStringList{QStringLiteral("--interval-ms"), QStringLiteral("50")} + flags);
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port_), kWait);
    }

private slots:
    void initTestCase() {
        qunsetenv("VELMORIN_MOCK_LIBRARY");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init() { rig::clearSupportFolder(); }
    void cleanup() { engines_.stopAll(); }

    void addScanBrowseRelabel() {
        startEngine();
        rig::Client c(port_);
        LibraryModel* model = installLibrary(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(model->wire().nRoots, 1, kWait);
        QCOMPARE(model->welcome(), WelcomeStage::None);

        model->openLibrary();
        QTRY_COMPARE_WITH_TIMEOUT(model->total(), 64, kWait);
        QCOMPARE(model->roots().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(model->health().has_value(), kWait);

        // Add a folder: its scan shows in the blocks and moves on.
        QList<qint64> progress;
        connect(model, &LibraryModel::wireChanged, this, [model, &progress] {
            if (model->wire().job &&
                (progress.isEmpty() || progress.last() != model->wire().job->done)) {
                progress << model->wire().job->done;
            }
        });
        model->addLibraryRoot(QStringLiteral("/srv/velmorin-samples/More Drums"));
        QTRY_COMPARE_WITH_TIMEOUT(model->roots().size(), 2, kWait);
        QVERIFY(model->welcomeDismissed());
        QCOMPARE(model->roots().at(1).displayName(), QStringLiteral("More Drums"));
        QTRY_VERIFY_WITH_TIMEOUT(model->wire().lastJob && model->wire().lastJob->finishedAt, kWait);
        QVERIFY(!model->scanning());
        QVERIFY2(progress.size() >= 2, qPrintable(QString::number(progress.size())));
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));

        // The scan's end asks again by itself: folders, health and the page.
        QTRY_COMPARE_WITH_TIMEOUT(model->total(), 112, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(model->roots().at(1).nFiles, 48, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(model->scanDelta().has_value(), kWait);
        QCOMPARE(model->scanDelta()->files, 48);
        QVERIFY(model->scanDelta()->fromScan);
        QCOMPARE(model->health()->totals.files, 112);

        // Pages of 100.
        QCOMPARE(model->rows().size(), 100);
        model->turnLibraryPage(+1);
        QTRY_COMPARE_WITH_TIMEOUT(model->rows().size(), 12, kWait);
        QCOMPARE(model->filter().page, 1);
        model->turnLibraryPage(+1);
        QCOMPARE(model->filter().page, 1);

        // A label corrected and reverted.
        const engine::LibRow row = model->rows().first();
        const QString other =
            row.role == QLatin1String("pads") ? QStringLiteral("lead") : QStringLiteral("pads");
        model->relabelFiles(QList<qint64>{row.id}, QVariantMap{{QStringLiteral("role"), other}});
        QTRY_COMPARE_WITH_TIMEOUT(model->changedSinceApply(), 1, kWait);
        QCOMPARE(model->rows().first().role, std::optional<QString>(other));
        QCOMPARE(model->rows().first().roleSrc, std::optional<QString>(QStringLiteral("user")));
        QVERIFY(model->rows().first().you);
        model->clearOverride(row.id);
        QTRY_COMPARE_WITH_TIMEOUT(model->changedSinceApply(), 2, kWait);
        QCOMPARE(model->rows().first(), row);

        // A key the engine refuses shows its reason.
        model->beginEdit(row.id, QStringLiteral("key"), QStringLiteral("Q#"));
        model->commitLibraryEdit();
        QTRY_COMPARE_WITH_TIMEOUT(model->noteText(), QStringLiteral("not a key: Q#"), kWait);

        model->applyLabelsToKeys();
        QTRY_COMPARE_WITH_TIMEOUT(model->changedSinceApply(), 0, kWait);
        QCOMPARE(model->noteText(), QStringLiteral("the keys use your labels from the next bar"));
        QTRY_COMPARE_WITH_TIMEOUT(model->wire().rebuild.value_or(engine::LibRebuild{}).state,
                                  std::optional<QString>(QStringLiteral("installed")), kWait);

        // Filters reach the engine.
        LibFilter pads;
        pads.role = QStringLiteral("pads");
        pads.usable = true;
        model->setFilter(pads);
        model->browseLibrary();
        QTRY_VERIFY_WITH_TIMEOUT(!model->loading(), kWait);
        QVERIFY(model->total() > 0 && model->total() < 112);
        for (const engine::LibRow& shown : model->rows()) {
            QCOMPARE(shown.role, std::optional<QString>(QStringLiteral("pads")));
            QVERIFY(shown.usable);
        }

        // The engine's scorer: scoring runs, STOP ends it with what it scored,
        // and a second stop is refused with the engine's reason.
        const auto qualityJobState = [model] {
            const std::optional<engine::LibQuality>& q = model->wire().quality;
            return q && q->job ? q->job->state : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(model->wire().quality && model->wire().quality->available, kWait);
        model->scoreQuality();
        QTRY_COMPARE_WITH_TIMEOUT(qualityJobState(), QStringLiteral("running"), kWait);
        model->stopQuality();
        QVERIFY(model->qualityStopAsked());
        QTRY_COMPARE_WITH_TIMEOUT(qualityJobState(), QStringLiteral("stopped"), kWait);
        QTRY_VERIFY(!model->qualityStopAsked());
        model->stopQuality();
        QTRY_COMPARE_WITH_TIMEOUT(model->noteText(), QStringLiteral("no scoring running"), kWait);
    }

    void firstRunCardFollowsTheScan() {
        startEngine({QStringLiteral("--library-empty")});
        rig::Client c(port_);
        LibraryModel* model = installLibrary(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(model->open(), kWait);
        QCOMPARE(model->welcome(), WelcomeStage::Intro);
        QVERIFY(model->wire().firstRun);

        model->addLibraryRoot(QStringLiteral("/srv/velmorin-samples/Loops"));
        QTRY_COMPARE_WITH_TIMEOUT(model->welcome(), WelcomeStage::Scanning, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(model->welcome(), WelcomeStage::Ready, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(model->playableCount() > 0, kWait);

        model->finishWelcome(2);
        QCOMPARE(model->welcome(), WelcomeStage::Done);
        QVERIFY(!model->open());
        QTRY_COMPARE_WITH_TIMEOUT(c.client.feedback()->keyHits().at(2), 1, kWait);
    }
};

VELMORIN_TEST(tst_library_sim, LibrarySimTest, Core)
#include "tst_library_sim.moc"
