// The Library panel in the main window against the simulated engine, from a
// first run: the Library opens by itself, a real folder of WAV files made
// here is added through the folder dialog, the first scan runs with its job
// bar, the card turns ready (thin: a handful of clips) with the folder's
// counts, and a digit ends the welcome and plays that key on the engine; then
// the cards, the scorer's line and the new-folders banner over the same engine.
#include "FileDialogKeys.h"
#include "LinkRig.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "Wav.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "library/model/LibraryModel.h"
#include "platform/UserDefaults.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using library::LibraryModel;
using library::WelcomeStage;

namespace {

constexpr int kWait = 20000;

} // namespace

class LibraryViewsEngineTest : public QObject {
    Q_OBJECT

    rig::Engines engines_;
    std::unique_ptr<QTemporaryDir> logs_;
    int port_ = 0;
    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    LibraryModel* library_ = nullptr;
    std::unique_ptr<QTemporaryDir> folder_; // the folder the first run adds

    QQuickItem* find(const QString& name) const {
        return kit::findVisibleItem(window_->contentItem(), name);
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item != nullptr ? item->property("text").toString() : u"<no %1>"_s.arg(name);
    }
    bool shows(const QString& name) const {
        QQuickItem* item = find(name);
        return item != nullptr && item->isVisible() && item->opacity() > 0.99;
    }
    QString requestLog() const { return logs_->filePath(u"requests.log"_s); }

private slots:
    void initTestCase() {
        qputenv("VELMORIN_NO_LOOP", "1");
        qunsetenv("VELMORIN_MOCK_LIBRARY");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::userDefaults()->clear();
        rig::clearSupportFolder();
        logs_ = std::make_unique<QTemporaryDir>();
        QVERIFY(logs_->isValid());
        port_ = rig::freePort();
        engines_.start(port_, {u"--interval-ms"_s, u"50"_s, u"--library-empty"_s,
                               u"--request-log"_s, requestLog()});
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port_), kWait);

        shell_ = new app::AppShell(this);
        shell_->setClientFactory([this](QObject* parent) -> app::AppShell::ClientParts {
            auto* client = new engine::EngineClient({}, parent);
            auto* link = new engine::ClientLink(*client, client);
            link->link().setConfiguredPort(port_);
            link->link().setTimings(rig::fastTimings());
            app::Features* features = app::installFeatures(*client, *link);
            library_ = features->library();
            return {client, features};
        });
        shell_->setClientStarter([](QObject* client) {
            if (auto* link = client->findChild<engine::ClientLink*>()) {
                link->start();
            }
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanupTestCase() {
        delete qml_;
        qml_ = nullptr;
        engines_.stopAll();
    }

    void firstScanOfARealFolder() {
        // A first run opens the Library on the intro card by itself.
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"libraryPanel"_s), kWait);
        QTRY_COMPARE(text(u"welcomeTitle"_s), u"START WITH YOUR OWN SOUNDS"_s);
        QCOMPARE(text(u"librarySummary"_s), u"no folders yet"_s);

        // A folder of WAV files; their names give role, tempo and key.
        folder_ = std::make_unique<QTemporaryDir>();
        QTemporaryDir& folder = *folder_;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(u"Night Pack"_s));
        QString error;
        for (const auto& [name, seconds] :
             {std::pair{u"Night Pack/Bass Am 120bpm.wav"_s, 8.0},
              std::pair{u"Night Pack/Drums 120.wav"_s, 4.0}, std::pair{u"Pad Cm 90.wav"_s, 5.34},
              std::pair{u"Room Tone.wav"_s, 1.0}}) {
            QVERIFY2(enginesim::writeSilentWav(folder.filePath(name), seconds, &error),
                     qPrintable(error));
        }

        QTRY_VERIFY(shows(u"welcomeAddFolder"_s));
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(find(u"welcomeAddFolder"_s)));
        QObject* dialog = window_->findChild<QObject*>(u"libraryFolderDialog"_s);
        QVERIFY(dialog != nullptr);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog)) != nullptr);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        kit::typeKeys(folder.path());
        kit::pressKey(Qt::Key_Return);

        // The scan: the first-run card follows it, the job bar shows it.
        QTRY_VERIFY_WITH_TIMEOUT(library_->firstRun().welcome() == WelcomeStage::Scanning ||
                                     library_->firstRun().welcome() == WelcomeStage::Ready,
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(library_->firstRun().welcome() == WelcomeStage::Ready, kWait);
        QTRY_COMPARE(text(u"welcomeTitle"_s), u"READY, BUT THIN"_s);
        QTRY_COMPARE_WITH_TIMEOUT(library_->requests().roots().size(), 1, kWait);

        // The folder's counts: four files, three of them ready.
        QTRY_COMPARE_WITH_TIMEOUT(text(u"rootCounts"_s), u"4 files · 3 ready · scanned just now"_s,
                                  kWait);
        QCOMPARE(text(u"rootTitle"_s), QDir(folder.path()).dirName());
        QCOMPARE(text(u"rootPath"_s), folder.path());
        QTRY_COMPARE(text(u"librarySummary"_s), u"3 of 4 ready to play · 1 folder"_s);
        QTRY_VERIFY(text(u"welcomeReadySentence"_s)
                        .startsWith(u"Only 3 clips are ready to play, so the keys will repeat "
                                    u"themselves."_s));
        QVERIFY(shows(u"welcomeThinAddFolder"_s));
        QVERIFY(!shows(u"jobBar"_s));
        QVERIFY(kit::screenshot(window_, u"library-engine-ready"_s, 700));

        // A digit ends the welcome and plays that key on the engine.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_2, {}, u"2"_s);
        QCoreApplication::sendEvent(window_, &press);
        QTRY_VERIFY(!library_->panel().open());
        QCOMPARE(library_->firstRun().welcome(), WelcomeStage::Done);
        QTRY_VERIFY_WITH_TIMEOUT(!rig::actionLines(requestLog(), u"press"_s).isEmpty(), kWait);
        QVERIFY2(rig::actionLines(requestLog(), u"press"_s).constFirst().contains(u"1"_s),
                 qPrintable(rig::actionLines(requestLog(), u"press"_s).join(u'|')));
    }

    // The scanned folder in the HEALTH and BROWSE cards: the report, the rows,
    // a sort, a role picked in a row's strip and APPLY TO THE KEYS, each
    // reaching the engine.
    void cardsOverTheEngine() {
        library_->openLibrary();
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"healthContent"_s), kWait);
        QTRY_COMPARE(text(u"healthAccessory"_s), u"3 of 4 ready"_s);
        QTRY_COMPARE_WITH_TIMEOUT(library_->requests().rows().size(), 4, kWait);
        QTRY_COMPARE(text(u"browseRange"_s), u"1–4 of 4"_s);

        const auto click = [this](QQuickItem* item) {
            QVERIFY(item != nullptr);
            QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(item));
        };
        click(kit::findItem(find(u"sortBpm"_s), u"sortFace"_s));
        QTRY_COMPARE_WITH_TIMEOUT(library_->panel().filter().sort, u"bpm"_s, kWait);
        click(kit::findItem(find(u"sortBpm"_s), u"sortFace"_s));
        QTRY_COMPARE(library_->panel().filter().sort, u"-bpm"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!library_->requests().loading(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(library_->requests().rows().constFirst().bpm,
                                  std::optional<double>(120), kWait);
        QVERIFY(!library_->requests().rows().constLast().bpm.has_value());
        QTRY_VERIFY(rig::actionLines(requestLog(), u"library"_s).join(u'|').contains(u"-bpm"_s));

        // The role picker of the first row: pads for it.
        const qint64 id = library_->requests().rows().constFirst().id;
        QQuickItem* chip = nullptr;
        for (QQuickItem* item : kit::findItems(window_->contentItem(), u"roleChip"_s)) {
            if (item->isVisible() &&
                (chip == nullptr || item->mapToScene({0, 0}).y() < chip->mapToScene({0, 0}).y())) {
                chip = item;
            }
        }
        click(chip);
        QTRY_COMPARE(library_->panel().pickerFor(), std::optional<qint64>(id));
        // The row has made room for its strip, and the rows below it have
        // moved down (the list lays them out a frame after the row has grown).
        QTRY_VERIFY([this] {
            const QList<QQuickItem*> rows = kit::findItems(window_->contentItem(), u"browseRow"_s);
            for (QQuickItem* row : rows) {
                if (row->isVisible() && row->property("pickerOpen").toBool() &&
                    row->height() >= 38 + 33 + 8) {
                    return std::none_of(rows.cbegin(), rows.cend(), [row](QQuickItem* other) {
                        return other != row && other->isVisible() && other->y() > row->y() &&
                               other->y() < row->y() + row->height();
                    });
                }
            }
            return false;
        }());
        QQuickItem* pads = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* item : kit::findItems(window_->contentItem(), u"stripChip"_s)) {
                if (item->isVisible() && item->property("role").toString() == u"pads"_s &&
                    item->parentItem()->parentItem()->parentItem()->opacity() > 0.99) {
                    pads = item;
                }
            }
            return pads != nullptr;
        }());
        click(pads);
        QTRY_VERIFY2_WITH_TIMEOUT(
            library_->requests().changedSinceApply() == 1,
            qPrintable(library_->panel().noteText() + u" / "_s +
                       rig::actionLines(requestLog(), u"library"_s).join(u'|').right(600)),
            kWait);
        QTRY_COMPARE(library_->requests().rows().constFirst().role,
                     std::optional<QString>(u"pads"_s));
        QVERIFY(library_->requests().rows().constFirst().you);
        QTRY_VERIFY(shows(u"applyToKeys"_s));
        click(find(u"applyToKeys"_s));
        QTRY_COMPARE_WITH_TIMEOUT(library_->panel().noteText(),
                                  u"the keys use your labels from the next bar"_s, kWait);
        QTRY_VERIFY(!shows(u"batchBar"_s));
        const QString sent = rig::actionLines(requestLog(), u"library"_s).join(u'|');
        QVERIFY(sent.contains(u"\"op\":\"relabel\""_s));
        QVERIFY(sent.contains(u"\"op\":\"rebuild\""_s));
    }

    // The engine's scorer in the sources card: SCORE QUALITY asks the engine,
    // which scores the three ready loops; the line then tells the outcome and
    // the button rests, every loop being scored.
    void scoreQualityOverTheEngine() {
        library_->openLibrary();
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"qualityLine"_s), kWait);
        QTRY_COMPARE(text(u"qualityStatus"_s), u"3 loops not scored yet"_s);
        QQuickItem* score = find(u"qualityScore"_s);
        QVERIFY(score != nullptr);
        QVERIFY(score->property("usable").toBool());
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(score));
        QTRY_VERIFY_WITH_TIMEOUT(rig::actionLines(requestLog(), u"library"_s)
                                     .join(u'|')
                                     .contains(u"\"op\":\"score_quality\""_s),
                                 kWait);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"qualityStatus"_s),
                                  u"3 scored · 0 retired as low quality"_s, kWait);
        QVERIFY(!find(u"qualityScore"_s)->property("usable").toBool());
        QCOMPARE(find(u"qualitySymbol"_s)->property("name").toString(), u"checkmark.seal"_s);
    }

    // A subfolder made on disk after the scan: the banner tells of it, its
    // RESCAN scans that folder, and the new file is counted.
    void newFoldersBannerOverTheEngine() {
        library_->openLibrary();
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        QVERIFY(!shows(u"newFoldersBanner"_s));
        QVERIFY(QDir(folder_->path()).mkpath(u"Fresh Pack"_s));
        QString error;
        QVERIFY2(enginesim::writeSilentWav(folder_->filePath(u"Fresh Pack/Lead Em 100bpm.wav"_s),
                                           4.8, &error),
                 qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"newFoldersBanner"_s), kWait);
        QCOMPARE(text(u"newFoldersText"_s),
                 u"1 new folder in %1: Fresh Pack"_s.arg(QDir(folder_->path()).dirName()));
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(find(u"newFoldersRescan"_s)));
        const QString rootId =
            u"\"root_id\":%1"_s.arg(library_->requests().roots().constFirst().id);
        QTRY_VERIFY_WITH_TIMEOUT(rig::actionLines(requestLog(), u"library"_s)
                                     .filter(u"\"op\":\"scan\""_s)
                                     .join(u'|')
                                     .contains(rootId),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"newFoldersBanner"_s), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"rootCounts"_s), u"5 files · 4 ready · scanned just now"_s,
                                  kWait);
    }

    // The scorer's rows in the Preferences window over the engine's scorer:
    // the set-up line, and "Score new loops automatically" turned on, which
    // the engine takes ("prefs" {"auto_score": true}) and shows; then a rescan
    // scores the new loop by itself, without SCORE QUALITY.
    void scorerRowsInPreferences() {
        library_->closeLibrary();
        shell_->showPreferences();
        QQuickWindow* prefs = nullptr;
        QTRY_VERIFY((prefs = kit::topLevelWindow(u"preferencesWindow"_s)) != nullptr &&
                    prefs->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(prefs));
        const auto item = [prefs](const QString& name) {
            return kit::findVisibleItem(prefs->contentItem(), name);
        };
        QTRY_VERIFY(item(u"qualityPrefsReady"_s) != nullptr &&
                    item(u"qualityPrefsReady"_s)->isVisible());
        QVERIFY(!item(u"qualityPrefsNotSetUp"_s)->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(
            item(u"qualitySetupLine"_s)->property("text").toString(),
            u"Quality scorer set up on this computer · 3 loops scored · 0 retired"_s, kWait);
        QQuickItem* toggle = item(u"qualityAutoScore"_s);
        QVERIFY(toggle != nullptr && toggle->isVisible());
        QVERIFY(!toggle->property("checked").toBool());
        // Its texts end 28 clear of it: the row's spacing on both sides of
        // the least flexible space.
        QList<QQuickItem*> pending = toggle->parentItem()->childItems();
        while (!pending.isEmpty()) {
            QQuickItem* text = pending.takeFirst();
            pending << text->childItems();
            if (toggle->isAncestorOf(text) || text->property("text").toString().isEmpty()) {
                continue;
            }
            const double right =
                text->mapToScene({std::min(text->implicitWidth(), text->width()), 0}).x();
            QVERIFY2(right + 28 <= toggle->mapToScene({0, 0}).x() + 0.5,
                     qPrintable(text->property("text").toString()));
        }
        QVERIFY(kit::screenshot(prefs, u"preferences-scorer"_s, 700));

        QTest::mouseClick(prefs, Qt::LeftButton, {}, kit::centreOf(toggle));
        QTRY_VERIFY(toggle->property("checked").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(rig::actionLines(requestLog(), u"prefs"_s)
                                     .join(u'|')
                                     .contains(u"\"auto_score\":true"_s),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(library_->requests().wire().quality &&
                                     library_->requests().wire().quality->autoScore,
                                 kWait);
        QTRY_VERIFY(!library_->scorer().autoScoreSent());
        QVERIFY(toggle->property("checked").toBool());
        QCOMPARE(item(u"qualityNote"_s)->isVisible(), false);

        // A rescan that finds a new loop: the engine scores it by itself.
        QString error;
        QVERIFY2(enginesim::writeSilentWav(folder_->filePath(u"Fresh Pack/Keys Dm 100bpm.wav"_s),
                                           4.8, &error),
                 qPrintable(error));
        const qsizetype asked = rig::actionLines(requestLog(), u"library"_s)
                                    .filter(u"\"op\":\"score_quality\""_s)
                                    .size();
        library_->requests().rescanAll();
        QTRY_VERIFY_WITH_TIMEOUT(library_->requests().wire().quality &&
                                     library_->requests().wire().quality->scored == 5,
                                 kWait);
        QCOMPARE(rig::actionLines(requestLog(), u"library"_s)
                     .filter(u"\"op\":\"score_quality\""_s)
                     .size(),
                 asked);
        QTRY_COMPARE(item(u"qualitySetupLine"_s)->property("text").toString(),
                     u"Quality scorer set up on this computer · 5 loops scored · 0 retired"_s);
        prefs->close();
    }
};

VELMORIN_TEST(tst_libraryviews_engine, LibraryViewsEngineTest, Widgets)
#include "tst_libraryviews_engine.moc"
