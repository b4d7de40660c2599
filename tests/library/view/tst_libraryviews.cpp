// The Library panel in the application's main window (Main.qml) over a real
// client whose library is the in-app mock, on hand-moved time: the keys that
// open, close and step out of it, when it shows, its scenes' texts, adding a
// folder through the folder dialog, the scan's job bar and pill, STOP,
// REMOVE's two clicks, and the first-run card's key caps. With
// VELMORIN_TEST_SCREENSHOTS set, the scenes are also saved there as PNGs.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "FileDialogKeys.h"
#include "FolderAnswers.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "library/model/LibraryModel.h"
#include "library/model/MockLibrary.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using library::LibraryModel;
using library::WelcomeStage;

class LibraryViewsTest : public QObject {
    Q_OBJECT

    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    engine::ManualTimeBase* time_ = nullptr;
    app::Features* features_ = nullptr;
    LibraryModel* library_ = nullptr;
    std::shared_ptr<kit::Wire> wire_ = std::make_shared<kit::Wire>();
    QList<int> pressed_;
    int frames_ = 0; // frames the window has swapped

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
    void click(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item != nullptr && item->isVisible(), qPrintable(name));
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(item));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}, const QString& chars = {},
             bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, k, mods, chars, repeat);
        QCoreApplication::sendEvent(window_, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, chars, repeat);
        QCoreApplication::sendEvent(window_, &release);
    }
    // The mock's ticks and the model's timers run on hand-moved time.
    void advance(double seconds) {
        time_->advance(seconds);
        QCoreApplication::processEvents();
    }
    void scene(const QString& name) {
        library_->closeLibrary();
        library_->firstRun().setWelcome(WelcomeStage::None);
        library_->firstRun().setOfflineDismissed(false);
        library_->requests().mock()->seedMock(name);
        QCoreApplication::processEvents();
    }
    void openPanel() {
        library_->openLibrary();
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        // The folders' answer is in.
        QTRY_COMPARE(library_->requests().roots().size(),
                     library_->requests().mock()->roots().size());
    }
    // The mock holds `count` folders (the scene's two, fewer, or more added
    // by hand) and, when asked, scans the last one; the panel shows them.
    void holdFolders(int count, bool scanning) {
        scene(u"complete"_s);
        library::MockLibrary* mock = library_->requests().mock();
        static const QStringList more{u"/Volumes/Samples/Field Recordings Winter 2023"_s,
                                      u"/Volumes/Samples/Modular Jams"_s};
        while (mock->roots().size() > count) {
            mock->handleOp({{u"op"_s, u"remove_root"_s},
                            {u"id"_s, mock->roots().constLast().toMap().value(u"id"_s)}});
        }
        for (qsizetype i = mock->roots().size(); i < count; ++i) {
            mock->handleOp({{u"op"_s, u"add_root"_s}, {u"path"_s, more.at(i - 2)}});
        }
        if (scanning) {
            mock->handleOp({{u"op"_s, u"scan"_s},
                            {u"root_id"_s, mock->roots().constLast().toMap().value(u"id"_s)}});
        }
        mock->healthAnswer();
        openPanel();
        QTRY_COMPARE(library_->requests().scanning(), scanning);
    }
    // The first-run card done fading, and two frames drawn since: the
    // positioners have laid out what changed.
    void settle() {
        QQuickItem* card = kit::findItem(window_->contentItem(), u"welcomeCard"_s);
        QTRY_VERIFY(card->opacity() == 0 || card->opacity() == 1);
        const int until = frames_ + 2;
        QTRY_VERIFY((window_->update(), frames_ >= until));
    }
    // Texts over texts anywhere in the panel (the first-run card covers the
    // browse card), texts out of their cards, and what a clip cuts where no
    // scrolling reaches it; each on a line of its own in the log.
    QStringList panelFaults() const {
        QQuickItem* panel = find(u"libraryPanel"_s);
        QList<QQuickItem*> covers;
        if (shows(u"welcomeCard"_s)) {
            covers << find(u"welcomeCard"_s);
        }
        QStringList faults = kit::overlappingTexts(panel, covers) + kit::clippedItems(panel) +
                             kit::itemsOutside(window_->contentItem());
        for (const QString& card :
             {u"sourcesCard"_s, u"healthCard"_s, u"browseCard"_s, u"welcomeCard"_s}) {
            if (shows(card)) {
                faults += kit::textsOutside(find(card));
            }
        }
        for (const QString& fault : std::as_const(faults)) {
            qInfo("%s", qPrintable(fault));
        }
        return faults;
    }
    void resizeTo(QSize size) {
        window_->resize(size.width(), size.height() + window_->property("menuBarHeight").toInt());
        QTRY_COMPARE(window_->contentItem()->width(), qreal(size.width()));
    }
    void shoot(const QString& name) {
        // Both sizes the window comes in.
        for (const QSize size : {QSize(1440, 900), QSize(1180, 740)}) {
            window_->resize(size.width(),
                            size.height() + window_->property("menuBarHeight").toInt());
            QVERIFY(kit::screenshot(window_, u"%1-%2"_s.arg(name).arg(size.width()), 700));
        }
        window_->resize(1440, 900 + window_->property("menuBarHeight").toInt());
    }

private slots:
    void initTestCase() {
        qputenv("VELMORIN_NO_LOOP", "1");
        qputenv("VELMORIN_MOCK_LIBRARY", "1");
        qputenv("VELMORIN_MOCK_LIBRARY_STATE", "complete");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::userDefaults()->clear();
        shell_ = new app::AppShell(this);
        shell_->setClientFactory([this](QObject* parent) -> app::AppShell::ClientParts {
            auto time = std::make_unique<engine::ManualTimeBase>(1000);
            time_ = time.get();
            auto* client = new engine::EngineClient(std::move(time), parent);
            auto* link = new engine::ClientLink(*client, client);
            link->setOffline(true);
            client_ = client;
            features_ = app::installFeatures(*client, *link);
            library_ = features_->library();
            library_->hooks().press = [this](int index) { pressed_ << index; };
            client->setActionSender(std::make_unique<kit::FakeSender>(wire_));
            kit::ClientSetters(*client).setConnected(true);
            return {client, features_};
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        connect(window_, &QQuickWindow::frameSwapped, this, [this] { ++frames_; });
        QVERIFY(library_->requests().hasMock());
        // Scans move at 38 files a second.
        library_->requests().mock()->setRateDraw([] { return 0.5; });
        library_->requests().start();
        kit::applySnapshot(*client_, kit::stepsSnapshot(1));
        QTRY_VERIFY(find(u"libraryTopButton"_s) != nullptr);
        window_->requestActivate();
    }

    void cleanupTestCase() {
        // The window goes before the client it shows.
        delete qml_;
        qml_ = nullptr;
    }

    // Ctrl+L toggles once however long it is held, the button and the dim
    // close it, and the panel swallows its own taps.
    void openAndClose() {
        scene(u"complete"_s);
        key(Qt::Key_L, Qt::ControlModifier, u"l"_s);
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        for (int i = 0; i < 5; ++i) {
            key(Qt::Key_L, Qt::ControlModifier, u"l"_s, true);
        }
        QVERIFY(library_->panel().open());
        key(Qt::Key_L, Qt::ControlModifier, u"l"_s);
        QTRY_VERIFY(!library_->panel().open());
        QTRY_VERIFY(!find(u"libraryPanel"_s)->isVisible());

        click(u"libraryTopButton"_s);
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        // A tap on the panel's empty background keeps it; one in the margin
        // above it reaches the dim and closes it.
        QQuickItem* panel = find(u"libraryPanel"_s);
        const QPointF inside =
            panel->mapToScene(QPointF(panel->width() * 0.6, panel->height() - 8));
        QTest::mouseClick(window_, Qt::LeftButton, {}, inside.toPoint());
        QVERIFY(kit::drawFrames(window_, 2));
        QVERIFY(library_->panel().open());
        QTest::mouseClick(
            window_, Qt::LeftButton, {},
            QPoint(window_->width() / 2, 20 + window_->property("menuBarHeight").toInt()));
        QTRY_VERIFY(!library_->panel().open());

        library_->openLibrary();
        QTRY_VERIFY(shows(u"libraryClose"_s));
        click(u"libraryClose"_s);
        QTRY_VERIFY(!library_->panel().open());
    }

    // Escape peels the innermost thing first: edit, picker, selection, then
    // the Library; digits go nowhere while it is open.
    void escapeLadder() {
        scene(u"complete"_s);
        openPanel();
        QTRY_VERIFY(!library_->requests().rows().isEmpty());
        const qint64 id = library_->requests().rows().first().id;
        library_->panel().beginEdit(id, u"bpm"_s, u"12"_s);
        library_->panel().setPickerForValue(id);
        library_->panel().setSelectedIds({id});
        wire_->clearSent();
        key(Qt::Key_Escape);
        QVERIFY(!library_->panel().editOpen());
        QVERIFY(library_->panel().pickerFor().has_value());
        key(Qt::Key_Escape);
        QVERIFY(!library_->panel().pickerFor().has_value());
        QVERIFY(!library_->panel().selection().isEmpty());
        key(Qt::Key_3, {}, u"3"_s);
        QVERIFY(pressed_.isEmpty());
        key(Qt::Key_Escape);
        QVERIFY(library_->panel().selection().isEmpty());
        QVERIFY(library_->panel().open());
        key(Qt::Key_Escape);
        QVERIFY(!library_->panel().open());
        QVERIFY(wire_->named(u"press"_s).isEmpty());
    }

    // The overlay follows the engine: hidden while it is not connected or
    // not ready, back by itself; Ctrl+L while it is away opens it for later.
    void hiddenWhileTheEngineIsAway() {
        scene(u"complete"_s);
        openPanel();
        kit::ClientSetters(*client_).setReady(false);
        QTRY_VERIFY(!find(u"libraryLayer"_s)->isVisible());
        QVERIFY(library_->panel().open());
        kit::applySnapshot(*client_, kit::stepsSnapshot(1));
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        kit::ClientSetters(*client_).setConnected(false);
        QTRY_VERIFY(!find(u"libraryLayer"_s)->isVisible());
        library_->closeLibrary();
        key(Qt::Key_L, Qt::ControlModifier, u"l"_s);
        QVERIFY(library_->panel().open());
        kit::ClientSetters(*client_).setConnected(true);
        kit::applySnapshot(*client_, kit::stepsSnapshot(1));
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        library_->closeLibrary();
    }

    // SUMMON and the Library never show together: opening one closes the
    // other.
    void summonAndLibraryCloseEachOther() {
        scene(u"complete"_s);
        summon::SummonModel* summon = features_->summon();
        summon->setPanelAvailable(true);
        summon->openSummon();
        QVERIFY(summon->conversation().open());
        library_->openLibrary();
        QVERIFY(library_->panel().open());
        QVERIFY(!summon->conversation().open());
        summon->openSummon();
        QVERIFY(summon->conversation().open());
        QVERIFY(!library_->panel().open());
        summon->closeSummon();
        summon->setPanelAvailable(false);
    }

    // The finished library: its folders' rows, the summary and the status.
    void completeScene() {
        scene(u"complete"_s);
        openPanel();
        QCOMPARE(text(u"librarySummary"_s), u"3,788 of 3,970 ready to play · 2 folders"_s);
        QCOMPARE(find(u"libraryStatusDot"_s)->property("color").value<QColor>(),
                 QColor(0x6F, 0xF7, 0xD8));
        QVERIFY(shows(u"mockLibraryBadge"_s));
        const QList<QQuickItem*> rows = kit::findItems(window_->contentItem(), u"rootRow"_s);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(kit::findItem(rows.at(0), u"rootTitle"_s)->property("text").toString(),
                 u"Nightfall Textures 2024-11"_s);
        QCOMPARE(kit::findItem(rows.at(0), u"rootCounts"_s)->property("text").toString(),
                 u"1,560 files · 1,556 ready · scanned 1 h ago"_s);
        QCOMPARE(kit::findItem(rows.at(0), u"rootPath"_s)->property("text").toString(),
                 u"/Volumes/Samples/Sample Packs/Nightfall Textures 2024-11"_s);
        QCOMPARE(kit::findItem(rows.at(1), u"rootCounts"_s)->property("text").toString(),
                 u"2,410 files · 2,232 ready · scanned 10 min ago"_s);
        // No scan, a last scan that went well: no job bar, no last-scan line,
        // no pill; the welcome card does not cover the browser.
        QVERIFY(!shows(u"jobBar"_s));
        QVERIFY(!shows(u"lastScanLine"_s));
        QVERIFY(!shows(u"welcomeCard"_s));
        QVERIFY(shows(u"rescanAll"_s));
        // Buttons show under the pointer only.
        QVERIFY(!shows(u"rootButtons"_s));
        QTest::mouseMove(window_, kit::centreOf(rows.at(0)));
        QTRY_VERIFY(kit::findItem(rows.at(0), u"rootButtons"_s)->opacity() > 0.99);
        shoot(u"library-complete"_s);

        // SHOW browses only this folder; the row keeps its buttons.
        click(u"rootShow"_s);
        QTRY_COMPARE(library_->panel().filter().rootId, std::optional<qint64>(1));
        QCOMPARE(kit::findItem(rows.at(0), u"rootShow"_s)->property("title").toString(),
                 u"SHOWING"_s);
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        QTRY_VERIFY(!rows.at(0)->property("hover").toBool());
        QVERIFY(kit::drawFrames(window_, 12)); // longer than the buttons' fade
        QVERIFY(kit::findItem(rows.at(0), u"rootButtons"_s)->isVisible());
        library_->browseOnlyFolder(1);
        library_->closeLibrary();
    }

    // With a row's buttons out, at both window sizes, nothing of the row lies
    // over anything else or out of it; its texts share the room beside the
    // buttons, so a long path gives way (cut in its middle) and the counts
    // (cut at their end), and the name too in the smaller window.
    void folderRowsFitBesideTheirButtons() {
        scene(u"complete"_s);
        openPanel();
        for (const QSize size : {QSize(1440, 900), QSize(1180, 740)}) {
            window_->resize(size.width(),
                            size.height() + window_->property("menuBarHeight").toInt());
            for (QQuickItem* row : kit::findItems(window_->contentItem(), u"rootRow"_s)) {
                // At the row's left edge, clear of the tooltips of its texts.
                QTest::mouseMove(window_, row->mapToScene({3, row->height() / 2}).toPoint());
                QTRY_VERIFY(kit::findItem(row, u"rootButtons"_s)->opacity() > 0.99);
                QTRY_VERIFY(kit::findItem(row, u"rootButtons"_s)->width() > 0);
                QStringList faults = kit::cutTexts(row);
                // In the smaller window the name gives way beside the buttons.
                const bool small = size.width() < 1440;
                faults.removeIf([small](const QString& fault) {
                    return fault.contains(u"rootPath"_s) || fault.contains(u"rootCounts"_s) ||
                           (small && fault.contains(u"rootTitle"_s));
                });
                faults += kit::overlappingTexts(row);
                faults += kit::itemsOutside(row);
                QVERIFY2(faults.isEmpty(),
                         qPrintable(u"%1: "_s.arg(size.width()) + faults.join(u"; "_s)));
            }
        }
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        window_->resize(1440, 900 + window_->property("menuBarHeight").toInt());
        library_->closeLibrary();
    }

    // An empty library: the first-run card's intro and the sources card's
    // empty text.
    void emptyScene() {
        scene(u"empty"_s);
        openPanel();
        QTRY_VERIFY(shows(u"welcomeCard"_s));
        QCOMPARE(text(u"welcomeTitle"_s), u"START WITH YOUR OWN SOUNDS"_s);
        QVERIFY(shows(u"welcomeHints"_s));
        QVERIFY(shows(u"welcomeAddRow"_s));
        QCOMPARE(text(u"librarySummary"_s), u"no folders yet"_s);
        QCOMPARE(find(u"libraryStatusDot"_s)->property("color").value<QColor>(),
                 QColor(0x4F, 0xE3, 0xFF));
        QCOMPARE(text(u"sourcesEmpty"_s),
                 u"No folders yet. ADD FOLDER points Velmorin at your samples."_s);
        QVERIFY(!find(u"rescanAll"_s)->isVisible());
        shoot(u"library-empty"_s);
        library_->closeLibrary();
        // The top bar's dot tells of the first run.
        QTRY_VERIFY(shows(u"libraryAttentionDot"_s));
        QCOMPARE(find(u"libraryAttentionDot"_s)->property("color").value<QColor>(),
                 QColor(0x4F, 0xE3, 0xFF));
    }

    // A scan running: the job bar with its texts, SCANNING on its folder,
    // RESCAN ALL held back; closed, the pill.
    void scanningScene() {
        scene(u"scanning"_s);
        // Closed: the pill, with the scan's progress, once the dim has gone.
        QTRY_VERIFY(!find(u"libraryDim"_s)->isVisible());
        QTRY_VERIFY(shows(u"libraryPill"_s));
        QCOMPARE(text(u"libraryPillText"_s), u"listening · 12,400 / 155,000 · 38/s"_s);
        QCOMPARE(find(u"libraryPillRing"_s)->property("indeterminate").toBool(), false);
        if (kit::screenshotsWanted()) {
            QVERIFY(kit::screenshot(window_, u"library-pill"_s, 500));
        }
        click(u"libraryPill"_s);
        QTRY_VERIFY(shows(u"libraryPanel"_s));
        QTRY_VERIFY(!find(u"libraryPill"_s)->isVisible());
        QTRY_COMPARE(library_->requests().roots().size(), 2);
        QVERIFY(shows(u"jobBar"_s));
        QCOMPARE(text(u"jobPhase"_s), u"LISTENING"_s);
        QCOMPARE(text(u"jobFolder"_s), u"Samples"_s);
        // The top row's phase word, folder and STOP share one middle line.
        const auto middle = [this](const QString& name) {
            QQuickItem* item = find(name);
            return item->mapToScene({0, item->height() / 2}).y();
        };
        QVERIFY2(std::abs(middle(u"jobPhase"_s) - middle(u"jobStop"_s)) <= 0.5 &&
                     std::abs(middle(u"jobFolder"_s) - middle(u"jobStop"_s)) <= 0.5,
                 qPrintable(u"%1 %2 %3"_s.arg(middle(u"jobPhase"_s))
                                .arg(middle(u"jobFolder"_s))
                                .arg(middle(u"jobStop"_s))));
        QCOMPARE(text(u"jobCounts"_s), u"12,400 / 155,000 files · 38 a second"_s);
        QCOMPARE(text(u"jobEta"_s), u"about 1 h 2 min left"_s);
        QCOMPARE(find(u"libraryStatusDot"_s)->property("color").value<QColor>(),
                 QColor(0x8B, 0x6C, 0xFF));
        const QList<QQuickItem*> rows = kit::findItems(window_->contentItem(), u"rootRow"_s);
        QCOMPARE(rows.size(), 2);
        QVERIFY(!kit::findItem(rows.at(0), u"rootScanning"_s)->isVisible());
        QVERIFY(kit::findItem(rows.at(1), u"rootScanning"_s)->isVisible());
        QCOMPARE(kit::findItem(rows.at(1), u"rootCounts"_s)->property("text").toString(),
                 u"0 files · 0 ready · scanning now"_s);
        QCOMPARE(find(u"rescanAll"_s)->property("usable").toBool(), false);
        shoot(u"library-scanning"_s);

        // The scan moves on with the engine's reports; RESCAN ALL ignores
        // taps while it runs.
        wire_->clearSent();
        const qint64 before = library_->requests().wire().job->done;
        advance(0.25);
        QTRY_VERIFY(library_->requests().wire().job->done > before);
        QVERIFY(text(u"jobCounts"_s) != u"12,400 / 155,000 files · 38 a second"_s);
        click(u"rescanAll"_s);
        QVERIFY(library_->requests().scanning());

        // STOP: the engine stops and the card tells how the scan ended.
        click(u"jobStop"_s);
        advance(0.25);
        QTRY_VERIFY(!library_->requests().scanning());
        QTRY_VERIFY(shows(u"lastScanLine"_s));
        QCOMPARE(text(u"lastScanLine"_s),
                 u"the last scan was stopped; Rescan picks it up where it left off"_s);
        QVERIFY(!shows(u"jobBar"_s));
        // Ten minutes on, the line has gone.
        advance(600);
        QTRY_VERIFY(!shows(u"lastScanLine"_s));
        library_->closeLibrary();
    }

    // ADD FOLDER: the folder dialog opens in the home folder with the
    // keyboard in its path field; the folder typed there (not a subfolder of
    // it) is added when Return is pressed, and scanned with the job bar, the
    // first-run card following the scan; closed, the pill.
    void addFolder() {
        scene(u"empty"_s);
        openPanel();
        click(u"sourcesAddFolder"_s);
        QObject* dialog = window_->findChild<QObject*>(u"libraryFolderDialog"_s);
        QVERIFY(dialog != nullptr);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog)) != nullptr);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir::home().canonicalPath());
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString folder = parent.filePath(u"My Sample Packs"_s);
        for (const QString& child : {u"Afro Percussion"_s, u"Basses"_s}) {
            QVERIFY(QDir(folder).mkpath(child));
        }
        kit::typeKeys(folder);
        kit::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_COMPARE(library_->requests().roots().size(), 1);
        QCOMPARE(library_->requests().roots().first().path, folder);
        // The engine reports the scan with its next block.
        advance(0.25);
        QVERIFY(library_->requests().scanning());
        // The first-run card moves to the scan's progress.
        QTRY_COMPARE(text(u"welcomeTitle"_s), u"LISTENING TO YOUR SOUNDS"_s);
        QVERIFY(shows(u"welcomeProgress"_s));
        QCOMPARE(text(u"welcomeProgressText"_s), u"finding files · 9 / 4,200 · 38/s"_s);
        QCOMPARE(text(u"welcomeProgressEta"_s), u"about 2 min left"_s);
        QVERIFY(shows(u"jobBar"_s));
        QCOMPARE(text(u"jobPhase"_s), u"FINDING FILES"_s);
        QCOMPARE(text(u"jobFolder"_s), u"My Sample Packs"_s);
        QCOMPARE(text(u"jobCounts"_s), u"9 / 4,200 files · 38 a second"_s);
        QVERIFY(!shows(u"sourcesEmpty"_s));
        shoot(u"library-first-scan"_s);
        // Closed while it scans: the pill; open again, no pill.
        key(Qt::Key_L, Qt::ControlModifier, u"l"_s);
        QTRY_VERIFY(shows(u"libraryPill"_s));
        key(Qt::Key_L, Qt::ControlModifier, u"l"_s);
        QTRY_VERIFY(!find(u"libraryPill"_s)->isVisible());
        library_->closeLibrary();
    }

    // ADD FOLDER with nothing picked or typed adds the folder the dialog
    // stands in, not its first subfolder; several picked folders are all
    // added.
    void addFolders_data() {
        QTest::addColumn<QStringList>("picked"); // in the list, by name
        QTest::addColumn<QStringList>("added");  // under the folder shown
        QTest::newRow("none picked") << QStringList() << QStringList{QString()};
        QTest::newRow("two picked") << QStringList{u"Afro Percussion"_s, u"Basses"_s}
                                    << QStringList{u"Afro Percussion"_s, u"Basses"_s};
    }
    void addFolders() {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, added);
        scene(u"empty"_s);
        openPanel();
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        for (const QString& child : {u"Afro Percussion"_s, u"Basses"_s}) {
            QVERIFY(QDir(parent.path()).mkpath(child));
        }
        click(u"sourcesAddFolder"_s);
        QObject* dialog = window_->findChild<QObject*>(u"libraryFolderDialog"_s);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog)) != nullptr);
        shown->setDirectory(parent.path());
        auto* list = shown->findChild<QListView*>(u"listView"_s);
        QVERIFY(list);
        QTRY_COMPARE(kit::listedNames(shown).size(), 2);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        if (picked.isEmpty()) {
            kit::pressKey(Qt::Key_Return);
        } else {
            // Picked as a player picks several: a click, then Ctrl+clicks,
            // then the dialog's accept button.
            for (const QString& name : picked) {
                const QModelIndexList found = list->model()->match(
                    list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name);
                QCOMPARE(found.size(), 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                  name == picked.first() ? Qt::NoModifier : Qt::ControlModifier,
                                  list->visualRect(found.first()).center());
            }
            QCOMPARE(list->selectionModel()->selectedRows().size(), picked.size());
            auto* buttons = shown->findChild<QDialogButtonBox*>(u"buttonBox"_s);
            QVERIFY(buttons != nullptr);
            QAbstractButton* accept = nullptr;
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    accept = button;
                }
            }
            QVERIFY(accept != nullptr);
            QTRY_VERIFY(accept->isEnabled());
            QTest::mouseClick(accept, Qt::LeftButton);
        }
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QStringList paths;
        for (const QString& name : added) {
            paths << QDir::cleanPath(QDir(parent.path()).filePath(name));
        }
        QTRY_COMPARE(library_->requests().roots().size(), paths.size());
        QStringList roots;
        for (const auto& root : library_->requests().roots()) {
            roots << root.path;
        }
        roots.sort();
        QCOMPARE(roots, paths);
        library_->closeLibrary();
    }

    // REMOVE takes two clicks; the first arms it for three seconds.
    void removeNeedsTwoClicks() {
        scene(u"complete"_s);
        openPanel();
        QList<QQuickItem*> rows = kit::findItems(window_->contentItem(), u"rootRow"_s);
        QTest::mouseMove(window_, kit::centreOf(rows.at(1)));
        QQuickItem* remove = kit::findItem(rows.at(1), u"rootRemove"_s);
        QTRY_VERIFY(remove->isVisible() && remove->opacity() > 0.99);
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(remove));
        QCOMPARE(remove->property("title").toString(), u"REMOVE?"_s);
        QCOMPARE(remove->property("tint").value<QColor>(), QColor(0xFF, 0x5F, 0xB2));
        // Armed, the row keeps its buttons away from the pointer.
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        QTRY_VERIFY(!rows.at(1)->property("hover").toBool());
        QVERIFY(kit::drawFrames(window_, 12)); // longer than the buttons' fade
        QVERIFY(kit::findItem(rows.at(1), u"rootButtons"_s)->opacity() > 0.99);
        shoot(u"library-remove-armed"_s);
        advance(3.0);
        QCOMPARE(remove->property("title").toString(), u"REMOVE"_s);
        QCOMPARE(library_->requests().roots().size(), 2);
        // Two clicks within three seconds remove it.
        QTest::mouseMove(window_, kit::centreOf(rows.at(1)));
        QTRY_VERIFY(remove->opacity() > 0.99);
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(remove));
        advance(1.0);
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(remove));
        QTRY_COMPARE(library_->requests().roots().size(), 1);
        QTRY_COMPARE(kit::findItems(window_->contentItem(), u"rootRow"_s).size(), 1);
        library_->closeLibrary();
    }

    // A press stays with the folder it began on. With three folders and the
    // third armed for removal, a press on the second's button is held while
    // a folder list comes in: the release acts on the folder pressed while
    // that folder stays under it, and on nothing once another folder has
    // taken its place or it has left; never on another folder.
    void heldPressStaysWithItsFolder_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("next"); // places in the first list; -1 a new folder
        QTest::addColumn<bool>("acts");
        const QList<int> reordered{0, 2, 1};
        QTest::newRow("REMOVE, another folder comes in its place")
            << u"rootRemove"_s << reordered << false;
        QTest::newRow("SHOW, another folder comes in its place")
            << u"rootShow"_s << reordered << false;
        QTest::newRow("RESCAN, its folder leaves") << u"rootRescan"_s << QList<int>{0, 2} << false;
        QTest::newRow("RESCAN, another folder takes its place")
            << u"rootRescan"_s << QList<int>{0, -1, 2} << false;
        QTest::newRow("REMOVE, the same list") << u"rootRemove"_s << QList<int>{0, 1, 2} << true;
        QTest::newRow("SHOW, a folder added below")
            << u"rootShow"_s << QList<int>{0, 1, 2, -1} << true;
    }
    void heldPressStaysWithItsFolder() {
        QFETCH(QString, button);
        QFETCH(QList<int>, next);
        QFETCH(bool, acts);
        holdFolders(3, false);
        const QList<engine::LibRoot> first = library_->requests().roots();
        const qint64 pressed = first.at(1).id;
        const qint64 armed = first.at(2).id;
        library_->removeLibraryRoot(armed);
        const auto rowOf = [this](qint64 id) -> QQuickItem* {
            for (QQuickItem* row : kit::findItems(window_->contentItem(), u"rootRow"_s)) {
                if (row->isVisible() && row->property("rootId").toLongLong() == id) {
                    return row;
                }
            }
            return nullptr;
        };
        QQuickItem* row = rowOf(pressed);
        QVERIFY(row != nullptr);
        QTest::mouseMove(window_, row->mapToScene({3, row->height() / 2}).toPoint());
        QQuickItem* target = kit::findItem(row, button);
        QTRY_VERIFY(target->isVisible() && target->opacity() > 0.99);
        const QPoint at = kit::centreOf(target);
        library_->requests().mock()->clearOps();
        QVERIFY(folderanswers::holdAcrossAnswer(
            window_, at,
            [&] { library_->requests().applyRoots(folderanswers::answerWith(first, next)); },
            [this](double seconds) { advance(seconds); }));
        QCoreApplication::processEvents();

        QList<QVariantMap> ops = library_->requests().mock()->ops();
        ops.removeIf([](const QVariantMap& op) {
            const QString name = op.value(u"op"_s).toString();
            return name != u"scan"_s && name != u"remove_root"_s && name != u"browse"_s;
        });
        QStringList sent;
        for (const QVariantMap& op : std::as_const(ops)) {
            sent << op.value(u"op"_s).toString() + u" "_s +
                        QString::number(op.value(u"root_id"_s, op.value(u"id"_s)).toLongLong());
        }
        QStringList expected;
        if (acts && button == u"rootRescan"_s) {
            expected << u"scan %1"_s.arg(pressed);
        }
        if (acts && button == u"rootShow"_s) {
            expected << u"browse %1"_s.arg(pressed);
        }
        QCOMPARE(sent, expected);
        // REMOVE's first click arms its own folder; otherwise the third stays armed.
        QCOMPARE(library_->panel().removeAsk(),
                 std::optional<qint64>(acts && button == u"rootRemove"_s ? pressed : armed));
        QCOMPARE(library_->panel().filter().rootId,
                 acts && button == u"rootShow"_s ? std::optional<qint64>(pressed) : std::nullopt);
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        library_->panel().setFilter({});
        library_->closeLibrary();
    }

    // Each stack keeps its spacing on both sides of its flexible space. With
    // long texts in the smaller window: a folder row's texts end 26 before
    // its buttons, which stand centred in the row as its badge does; an
    // offline drive's texts end 16 before the row's padding; the new-folders
    // message 22 before its RESCAN; the scorer's status 18 before SCORE
    // QUALITY, and its running text 20 before STOP; in the title bar, a long
    // note ends 28 after the subtitle.
    void stacksKeepTheirSpacing() {
        scene(u"complete"_s);
        openPanel();
        resizeTo(QSize(1180, 740));
        QList<engine::LibRoot> roots = library_->requests().roots();
        roots[0].label = u"Field Recordings From The Long Winter Of Twenty Twenty Three"_s;
        roots[0].path = u"/Volumes/Samples/Sample Packs/Field Recordings From The Long Winter"_s;
        library_->requests().applyRoots(roots);
        const engine::LibraryWire before = library_->requests().wire();
        engine::LibraryWire wire = before;
        wire.mounts << engine::LibMount{
            77, u"/Volumes/Archive Drive Number Two/Sample Library/Old Sessions And Leftovers"_s,
            u"Old Sessions And Leftovers From Another Long Winter Of Recording"_s, false,
            u"Archive Drive Number Two Of The Old Studio"_s};
        wire.newFoldersMessage =
            u"3 new folders in Field Recordings From The Long Winter and Nightfall Textures"_s;
        wire.newFolders << engine::LibNewFolders{qint64(1), roots[0].path, {}, {u"More"_s}};
        library_->requests().setWire(wire);
        library_->scorer().showMockQuality(6);
        QTRY_VERIFY(shows(u"qualityScore"_s) && shows(u"newFoldersRescan"_s));
        settle();

        QStringList faults;
        // The gap from the end of what a text draws to `edge`.
        const auto gap = [&faults](QQuickItem* text, double edge, double least) {
            const double drawn =
                text->mapToScene({0, 0}).x() + std::min(text->implicitWidth(), text->width());
            if (edge - drawn < least - 0.5) {
                faults << u"%1 \"%2\": %3 before its neighbour, not %4"_s
                              .arg(text->objectName(), text->property("text").toString().left(24))
                              .arg(edge - drawn)
                              .arg(least);
            }
        };
        QQuickItem* row = nullptr;
        for (QQuickItem* item : kit::findItems(window_->contentItem(), u"rootRow"_s)) {
            if (item->isVisible() && item->property("rootId").toLongLong() == roots[0].id) {
                row = item;
            }
        }
        QVERIFY(row != nullptr);
        QTest::mouseMove(window_, row->mapToScene({3, row->height() / 2}).toPoint());
        QQuickItem* buttons = kit::findItem(row, u"rootButtons"_s);
        QTRY_VERIFY(buttons->opacity() > 0.99);
        settle();
        const double buttonsLeft = buttons->mapToScene({0, 0}).x();
        for (const QString& name : {u"rootTitle"_s, u"rootPath"_s, u"rootCounts"_s}) {
            gap(kit::findItem(row, name), buttonsLeft, 26);
        }
        const double rowMiddle = row->mapToScene({0, row->height() / 2}).y();
        const double buttonsMiddle = buttons->mapToScene({0, buttons->height() / 2}).y();
        if (std::abs(buttonsMiddle - rowMiddle) > 0.5) {
            faults << u"the row's buttons stand %1 off its middle"_s.arg(buttonsMiddle - rowMiddle);
        }
        QQuickItem* drive = find(u"unmountedRow"_s);
        QVERIFY(drive != nullptr);
        const double driveEnd = drive->mapToScene({drive->width() - 8, 0}).x();
        QList<QQuickItem*> pending = drive->childItems();
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            pending << item->childItems();
            if (!item->property("text").toString().isEmpty()) {
                gap(item, driveEnd, 16);
            }
        }
        gap(find(u"newFoldersText"_s), find(u"newFoldersRescan"_s)->mapToScene({0, 0}).x(), 22);
        gap(find(u"qualityStatus"_s), find(u"qualityScore"_s)->mapToScene({0, 0}).x(), 18);
        library_->scorer().showMockQuality(3);
        QTRY_VERIFY(shows(u"qualityStop"_s));
        settle();
        gap(find(u"qualityJobText"_s), find(u"qualityStop"_s)->mapToScene({0, 0}).x(), 20);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
        library_->panel().setLibraryNote(
            u"the sound engine did not answer the folder list; it is asked again in a moment"_s);
        QTRY_VERIFY(shows(u"libraryNote"_s));
        settle();
        QQuickItem* subtitle = find(u"librarySubtitle"_s);
        QVERIFY(subtitle != nullptr);
        gap(subtitle, find(u"libraryNote"_s)->mapToScene({0, 0}).x(), 28);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
        shoot(u"library-long-texts"_s);
        library_->scorer().showMockQuality(0);
        library_->requests().setWire(before);
        library_->panel().setLibraryNote(QString());
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        resizeTo(QSize(1440, 900));
        // The card laid out again without the banner while it shows.
        QTRY_VERIFY(!shows(u"newFoldersBanner"_s));
        settle();
        library_->closeLibrary();
    }

    // The title bar's note, set while the panel is open, takes all the room
    // the flexible space leaves: whole while it fits, cut at its tail only
    // where the room ends, never over the subtitle or the status.
    void titleNoteTakesTheRoomItHas_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("1440") << QSize(1440, 900) << false;
        QTest::newRow("1180") << QSize(1180, 740) << true;
    }
    void titleNoteTakesTheRoomItHas() {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        resizeTo(size);
        scene(u"complete"_s);
        openPanel();
        settle();
        library_->panel().setLibraryNote(u"the sound engine did not answer the folder list; it is "
                                         u"asked again in a moment, then try again"_s);
        QTRY_VERIFY(shows(u"libraryNote"_s));
        settle();
        QQuickItem* note = find(u"libraryNote"_s);
        QCOMPARE(note->property("truncated").toBool(), cut);
        QQuickItem* title = note->parentItem()->parentItem();
        const QStringList faults = kit::overlappingTexts(title) + kit::textsOutside(title);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        library_->panel().setLibraryNote(QString());
        library_->closeLibrary();
        resizeTo(QSize(1440, 900));
    }

    // At both window sizes, with one to four folders and with a scan running
    // or not, nothing of the panel lies over another text, out of its card
    // or under a clip that no scrolling reaches.
    void panelFitsItsStates_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("folders");
        QTest::addColumn<bool>("scanning");
        for (const QSize size : {QSize(1440, 900), QSize(1180, 740)}) {
            for (int folders = 1; folders <= 4; ++folders) {
                for (const bool scanning : {false, true}) {
                    QTest::addRow("%d, %d folders%s", size.width(), folders,
                                  scanning ? ", scanning" : "")
                        << size << folders << scanning;
                }
            }
        }
    }
    void panelFitsItsStates() {
        QFETCH(QSize, size);
        QFETCH(int, folders);
        QFETCH(bool, scanning);
        resizeTo(size);
        holdFolders(folders, scanning);
        QTRY_COMPARE(library_->requests().roots().size(), folders);
        QTRY_VERIFY(!library_->requests().rows().isEmpty());
        QTest::mouseMove(window_, QPoint(5, window_->height() - 5));
        if (folders == 4) {
            shoot(scanning ? u"library-4-folders-scanning"_s : u"library-4-folders"_s);
            resizeTo(size);
        }
        settle();
        QVERIFY(panelFaults().isEmpty());
        // A card whose content runs on below it says so at its edge.
        for (const auto& [content, sign] : {std::pair(u"healthContent"_s, u"healthMore"_s),
                                            std::pair(u"sourcesList"_s, u"sourcesMore"_s)}) {
            const QQuickItem* flick = find(content);
            const bool overflows =
                flick->property("contentHeight").toReal() > flick->height() + 0.5;
            QCOMPARE(shows(sign), overflows);
        }
        library_->closeLibrary();
    }

    // The first-run card's play row, the folder filter's pill beside
    // "clear" and the folder menu's entries fit the smaller window too: a
    // thin library's card (ADD FOLDER beside PLAY), a long folder name
    // filtered, its menu open.
    void smallWindowFits_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440") << QSize(1440, 900);
        QTest::newRow("1180") << QSize(1180, 740);
    }
    void smallWindowFits() {
        QFETCH(QSize, size);
        resizeTo(size);
        // A thin library: one new folder, nothing playable yet.
        holdFolders(3, false);
        library::MockLibrary* mock = library_->requests().mock();
        for (const qint64 id : {1, 2}) {
            mock->handleOp({{u"op"_s, u"remove_root"_s}, {u"id"_s, id}});
        }
        library_->requests().askLibraryRoots();
        QTRY_COMPARE(library_->requests().roots().size(), 1);
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QTRY_VERIFY(shows(u"welcomeThinAddFolder"_s));
        QVERIFY(shows(u"welcomePressWords"_s));
        settle();
        const QString sizeName = QString::number(size.width());
        if (kit::screenshotsWanted()) {
            QVERIFY(kit::screenshot(window_, u"library-ready-thin-"_s + sizeName, 700));
        }
        QVERIFY(panelFaults().isEmpty());
        QVERIFY(kit::cutTexts(find(u"welcomeCard"_s)).isEmpty());
        library_->firstRun().setWelcome(WelcomeStage::Done);
        library_->closeLibrary();

        // A long folder name filtered: its pill gives way to "clear".
        holdFolders(4, false);
        const QList<engine::LibRoot> roots = library_->requests().roots();
        library_->setRootFilter(roots.at(2).id);
        QTRY_VERIFY(shows(u"filterClear"_s));
        settle();
        QQuickItem* menu = find(u"folderMenu"_s);
        QQuickItem* bar = find(u"filterBar"_s);
        QStringList faults = kit::overlappingTexts(bar) + kit::itemsOutside(find(u"browseCard"_s));
        // Open, its entries show whole, inside the window.
        QTest::mouseClick(window_, Qt::LeftButton, {}, kit::centreOf(menu));
        QTRY_VERIFY(kit::findItems(window_->contentItem(), u"filterMenuEntry"_s).size() >= 5);
        settle();
        if (kit::screenshotsWanted()) {
            QVERIFY(kit::screenshot(window_, u"library-folder-menu-"_s + sizeName, 700));
        }
        for (QQuickItem* entry : kit::findItems(window_->contentItem(), u"filterMenuEntry"_s)) {
            if (entry->isVisible()) {
                faults += kit::cutTexts(entry->parentItem());
                faults += kit::itemsOutside(window_->contentItem());
            }
        }
        for (const QString& fault : std::as_const(faults)) {
            qInfo("%s", qPrintable(fault));
        }
        QVERIFY(faults.isEmpty());
        // The list goes with the Library.
        library_->closeLibrary();
        QTRY_VERIFY(kit::findItems(window_->contentItem(), u"filterMenuEntry"_s).isEmpty());
        library_->setRootFilter(QVariant());
        resizeTo(QSize(1440, 900));
    }

    // The ready stage: the card, its caps and PLAY, and the digits 1 to 8.
    void readyStage() {
        scene(u"complete"_s);
        openPanel();
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QTRY_VERIFY(shows(u"welcomeCard"_s));
        QCOMPARE(text(u"welcomeTitle"_s), u"READY"_s);
        QCOMPARE(text(u"welcomeReadySentence"_s), u"3,788 clips are ready to play."_s);
        QVERIFY(!shows(u"welcomeThinAddFolder"_s));
        shoot(u"library-ready"_s);

        pressed_.clear();
        key(Qt::Key_8, {}, u"8"_s, true); // a repeat does nothing
        QVERIFY(library_->panel().open());
        key(Qt::Key_8, {}, u"8"_s);
        QVERIFY(!library_->panel().open());
        QCOMPARE(library_->firstRun().welcome(), WelcomeStage::Done);
        QCOMPARE(pressed_, QList<int>{7});

        library_->openLibrary();
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QTRY_VERIFY(shows(u"welcomeCap1"_s));
        click(u"welcomeCap1"_s);
        QTRY_VERIFY(!library_->panel().open());
        QCOMPARE(pressed_, (QList<int>{7, 0}));

        library_->openLibrary();
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QTRY_VERIFY(shows(u"welcomePlay"_s));
        click(u"welcomePlay"_s);
        QTRY_VERIFY(!library_->panel().open());
        QCOMPARE(pressed_, (QList<int>{7, 0}));
        QCOMPARE(library_->firstRun().welcome(), WelcomeStage::Done);
    }

    // The scorer's line under the folders, over the app-side scorer: SCORE
    // QUALITY starts the running form, STOP ends it with its outcome; during
    // a scan SCORE QUALITY rests; without a scorer there is no line.
    void scorerLine() {
        scene(u"complete"_s);
        openPanel();
        QVERIFY(!shows(u"qualityLine"_s));
        library_->scorer().showMockQuality(2);
        QTRY_VERIFY(shows(u"qualityLine"_s));
        // The card has placed the line it now shows.
        settle();
        QCOMPARE(text(u"qualityStatus"_s), u"1,560 loops not scored yet"_s);
        QCOMPARE(find(u"qualitySymbol"_s)->property("name").toString(), u"sparkles"_s);
        QCOMPARE(find(u"qualityScore"_s)->property("title").toString(), u"SCORE QUALITY"_s);
        QVERIFY(find(u"qualityScore"_s)->property("usable").toBool());

        library_->requests().mock()->clearOps();
        click(u"qualityScore"_s);
        QTRY_VERIFY(shows(u"qualityStop"_s));
        QCOMPARE(text(u"qualityLabel"_s), u"SCORING QUALITY"_s);
        QCOMPARE(text(u"qualityJobText"_s), u"1,234 / 20,000 · about 25 min left"_s);
        QCOMPARE(find(u"qualityStop"_s)->property("title").toString(), u"STOP"_s);
        QVERIFY(!shows(u"qualityScore"_s));
        shoot(u"library-scoring"_s);

        click(u"qualityStop"_s);
        QTRY_VERIFY(shows(u"qualityScore"_s));
        QCOMPARE(text(u"qualityStatus"_s), u"scoring stopped at 1,234 / 20,000"_s);
        // The app-side scorer asks the engine nothing.
        for (const QVariantMap& op : library_->requests().mock()->ops()) {
            QVERIFY(!op.value(u"op"_s).toString().contains(u"quality"_s));
        }

        // During a scan SCORE QUALITY waits, and says so.
        scene(u"scanning"_s);
        openPanel();
        library_->scorer().showMockQuality(2);
        QTRY_VERIFY(shows(u"qualityScore"_s));
        QVERIFY(!find(u"qualityScore"_s)->property("usable").toBool());
        QCOMPARE(find(u"qualityScore"_s)->property("help").toString(), u"After the scan"_s);

        library_->scorer().showMockQuality(0);
        QTRY_VERIFY(!shows(u"qualityLine"_s));
        library_->closeLibrary();
    }
};

VELMORIN_TEST(tst_libraryviews, LibraryViewsTest, Widgets)
#include "tst_libraryviews.moc"
