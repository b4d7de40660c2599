// The song files' views in the application's main window (Main.qml) over a
// real engine client with every feature installed, its requests caught and
// answered by hand: the File menu and its shortcuts, Open Recent, the window
// title and the title chip, the unsaved-changes question on quitting, the
// recover card and the preferences window. With VELMORIN_TEST_SCREENSHOTS
// set, the states are also saved there as PNGs.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "FileDialogKeys.h"
#include "ImageCompare.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "app/shell/QuitGuard.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/PreferencesModel.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/view/SongFileViews.h"
#include "summon/model/SummonModel.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using kit::centreOf;
using kit::contrastRatio;

} // namespace

class SongFilesViewsTest : public QObject {
    Q_OBJECT

    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    app::Features* features_ = nullptr;
    songfiles::SongFiles* files_ = nullptr;
    std::shared_ptr<kit::Wire> wire_ = std::make_shared<kit::Wire>();
    QList<kit::Posted>* requests_ = &wire_->requests;

    // An item of the window, its open popups (in its overlay) included.
    QQuickItem* find(const QString& name, QQuickWindow* in = nullptr) const {
        return kit::findItem(in != nullptr ? in : window_, name);
    }
    static QQuickWindow* topLevel(const QString& name) { return kit::topLevelWindow(name); }
    QObject* dialog(const char* name) const {
        return window_->findChild<QObject*>(QString::fromLatin1(name));
    }

    void apply(const QJsonObject& json) { kit::applySnapshot(*client_, json); }

    QList<kit::Posted> sent(const QString& name, const QString& op = {}) const {
        return wire_->named(name, op);
    }

    void answer(const QString& name, const QString& op, const QJsonObject& body) {
        QVERIFY2(wire_->answerFirst(name, op, 200, QString::fromUtf8(QJsonDocument(body).toJson())),
                 qPrintable(u"no open request %1 %2"_s.arg(name, op)));
    }

    bool hasToast(const QString& title) const {
        for (const engine::Toast& t : client_->toasts()->visible()) {
            if (t.title == title) {
                return true;
            }
        }
        for (const auto& q : client_->toasts()->queue()) {
            if (q.toast.title == title) {
                return true;
            }
        }
        return false;
    }

    QObject* fileMenu() const { return window_->findChild<QObject*>(u"fileMenu"_s); }
    static QList<QQuickItem*> menuItems(QObject* menu) {
        QList<QQuickItem*> out;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                      Q_ARG(int, i));
            out.append(item);
        }
        return out;
    }

    // The visible button of the window (open popups included) showing `text`.
    QQuickItem* visibleButton(const QString& text) const {
        QList<QQuickItem*> pending{window_->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->isVisible() && item->metaObject()->indexOfSignal("clicked()") >= 0 &&
                item->property("text").toString() == text) {
                return item;
            }
            pending.append(item->childItems());
        }
        return nullptr;
    }

    void shoot(QQuickWindow* w, const QString& name) { QVERIFY(kit::screenshot(w, name, 500)); }

    // A live client with the given song (and committed steps).
    void live(int steps, const QJsonObject& song) {
        apply(kit::stepsSnapshot(steps, song));
        QTRY_VERIFY(find(u"songMapSlot"_s) != nullptr && find(u"songMapSlot"_s)->isVisible());
    }

private slots:
    void initTestCase() {
        qputenv("VELMORIN_NO_LOOP", "1");
        platform::userDefaults()->clear();
        shell_ = new app::AppShell(this);
        shell_->setClientFactory([this](QObject* parent) -> app::AppShell::ClientParts {
            auto* client =
                new engine::EngineClient(std::make_unique<engine::ManualTimeBase>(1000), parent);
            auto* link = new engine::ClientLink(*client, client);
            link->setOffline(true);
            client_ = client;
            features_ = app::installFeatures(*client, *link);
            files_ = features_->songFiles();
            client->setActionSender(std::make_unique<kit::FakeSender>(wire_));
            kit::ClientSetters(*client).setConnected(true);
            return {client, features_};
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QVERIFY(files_ != nullptr);
    }

    // Each case starts with SUMMON closed: a fresh song of an earlier case
    // opens it by itself, and its dim would take the clicks meant for the
    // surface.
    void init() {
        requests_->clear();
        // A file dialog of an earlier case took the keyboard away.
        window_->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        if (features_->summon()->conversation().open()) {
            features_->summon()->closeSummon();
        }
    }

    // The views go before the client they show.
    void cleanupTestCase() {
        delete qml_;
        qml_ = nullptr;
    }

    // The File menu's entries in order, each with its shortcut as shown.
    void fileMenuEntries() {
        QObject* menu = fileMenu();
        QVERIFY(menu);
        QCOMPARE(menu->property("title").toString(), u"&File"_s);
        QStringList shown;
        for (QQuickItem* item : menuItems(menu)) {
            const QString text = item->property("text").toString();
            if (text.isEmpty()) {
                continue; // separators
            }
            shown << text + u" | "_s + item->property("shortcutText").toString();
            QVERIFY2(item->isEnabled(), qPrintable(text));
        }
        const QStringList expected{u"New | Ctrl+N"_s,
                                   u"Open… | Ctrl+O"_s,
                                   u"Open Folder… | Ctrl+Shift+O"_s,
                                   u"Open Recent | "_s,
                                   u"Close | Ctrl+W"_s,
                                   u"Save | Ctrl+S"_s,
                                   u"Save As… | Ctrl+Shift+S"_s,
                                   u"Quit Velmorin | Ctrl+Q"_s};
        QCOMPARE(shown, expected);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        shoot(window_, u"file-menu"_s);
        QMetaObject::invokeMethod(menu, "dismiss");
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // Open Recent: the placeholder, then the engine's list with a missing song
    // disabled; choosing a song opens it.
    void openRecent() {
        QObject* menu = fileMenu();
        QObject* recent = window_->findChild<QObject*>(u"openRecentMenu"_s);
        QCOMPARE(menuItems(menu).at(3)->property("subMenu").value<QObject*>(), recent);
        QVERIFY(recent);
        QList<QQuickItem*> items = menuItems(recent);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0)->property("text").toString(), u"No recent songs"_s);
        QVERIFY(!items.at(0)->isEnabled());

        live(0, kit::songBlock());
        QTRY_COMPARE(sent(u"song"_s, u"recent"_s).size(), 1);
        const QJsonArray list{QJsonObject{{u"path"_s, u"/songs/Night Drive/song.velmorin"_s},
                                          {u"name"_s, u"Night Drive"_s},
                                          {u"exists"_s, true}},
                              QJsonObject{{u"path"_s, u"/songs/Gone/song.velmorin"_s},
                                          {u"name"_s, u"Gone"_s},
                                          {u"exists"_s, false}},
                              QJsonObject{{u"path"_s, u"/songs/Dawn/song.velmorin"_s},
                                          {u"name"_s, u"Dawn"_s},
                                          {u"exists"_s, true}}};
        answer(u"song"_s, u"recent"_s, QJsonObject{{u"recent"_s, list}});
        QTRY_COMPARE(menuItems(recent).size(), 3);
        items = menuItems(recent);
        QCOMPARE(items.at(0)->property("text").toString(), u"Night Drive"_s);
        QCOMPARE(items.at(1)->property("text").toString(), u"Gone (missing)"_s);
        QCOMPARE(items.at(2)->property("text").toString(), u"Dawn"_s);
        QVERIFY(items.at(0)->isEnabled());
        QVERIFY(!items.at(1)->isEnabled());
        QVERIFY(items.at(2)->isEnabled());

        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QMetaObject::invokeMethod(recent, "open");
        QTRY_VERIFY(recent->property("opened").toBool());
        shoot(window_, u"open-recent"_s);
        // A click on the missing song does nothing; choosing the one after it
        // opens it.
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(items.at(1)));
        QCOMPARE(sent(u"song"_s, u"open"_s).size(), 0);
        QVERIFY(recent->property("opened").toBool());
        QTest::mouseMove(window_, centreOf(items.at(2)));
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(items.at(2)));
        QTRY_COMPARE(sent(u"song"_s, u"open"_s).size(), 1);
        QCOMPARE(sent(u"song"_s, u"open"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 u"/songs/Dawn/song.velmorin"_s);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // The window's title and the chip follow the song: dim until it has its
    // own file, the dot while it has unsaved changes.
    void titleAndChip() {
        live(0, kit::songBlock());
        QTRY_COMPARE(window_->title(), u"Untitled · Velmorin"_s);
        QQuickItem* chip = nullptr;
        QTRY_VERIFY((chip = find(u"songTitleChip"_s)) != nullptr && chip->isVisible());
        QQuickItem* text = find(u"songTitleText"_s);
        QCOMPARE(text->property("text").toString(), u"Untitled"_s);
        QCOMPARE(qRound(text->property("color").value<QColor>().alphaF() * 100), 50);
        QVERIFY(!find(u"unsavedDot"_s)->isVisible());

        apply(kit::stepsSnapshot(
            2, kit::songBlock(u"/songs/Night Drive/song.velmorin"_s, true, u"Night Drive"_s)));
        // Unsaved: the leading mark.
        QTRY_COMPARE(window_->title(), u"*Night Drive · Velmorin"_s);
        QTRY_COMPARE(text->property("text").toString(), u"Night Drive"_s);
        QCOMPARE(qRound(text->property("color").value<QColor>().alphaF() * 100), 78);
        QTRY_VERIFY(find(u"unsavedDot"_s)->isVisible());
        shoot(window_, u"title-chip-unsaved"_s);

        // The engine goes away with the changes: the mark stays.
        client_->connectionLost();
        QVERIFY(!files_->hasUnsavedChanges());
        QCOMPARE(window_->title(), u"*Night Drive · Velmorin"_s);
        QVERIFY(find(u"unsavedDot"_s)->isVisible());
        kit::ClientSetters(*client_).setConnected(true);

        apply(kit::stepsSnapshot(
            2, kit::songBlock(u"/songs/Night Drive/song.velmorin"_s, false, u"Night Drive"_s)));
        QTRY_VERIFY(!find(u"unsavedDot"_s)->isVisible());
        QTRY_COMPARE(window_->title(), u"Night Drive · Velmorin"_s);

        // No song block: no chip, and it takes no room.
        apply(kit::stepsSnapshot(2));
        QTRY_VERIFY(!chip->isVisible());
        QCOMPARE(chip->width(), 0.0);
    }

    // The shortcuts reach the commands while the menus are closed.
    void shortcuts() {
        live(2, kit::songBlock(u"/songs/Night Drive/song.velmorin"_s, false, u"Night Drive"_s));
        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(sent(u"song"_s, u"save"_s).size(), 1);
        QCOMPARE(sent(u"song"_s, u"save"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 u"/songs/Night Drive/song.velmorin"_s);
        answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}, {u"steps"_s, 2}});

        QObject* questions = files_->questions();
        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(questions->property("savePanelOpen").toBool());
        QCOMPARE(questions->property("savePanelName").toString(), u"Night Drive"_s);
        QObject* save = dialog("saveSongDialog");
        QVERIFY(save);
        QTRY_VERIFY(save->property("visible").toBool());
        QCOMPARE(save->property("nameFilters").toStringList(),
                 QStringList{u"Velmorin song (*.velmorin)"_s});
        QCOMPARE(save->property("fileName").toString(), u"Night Drive.velmorin"_s);
        shoot(window_, u"save-dialog"_s);
        QMetaObject::invokeMethod(save, "reject");
        QTRY_VERIFY(!questions->property("savePanelOpen").toBool());
        QCOMPARE(sent(u"song"_s, u"save"_s).size(), 1);

        QTest::keyClick(window_, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(questions->property("openPanelOpen").toBool());
        QObject* open = dialog("openSongDialog");
        QTRY_VERIFY(open->property("visible").toBool());
        QMetaObject::invokeMethod(open, "reject");
        QTRY_VERIFY(!questions->property("openPanelOpen").toBool());

        // Open Folder… asks for a folder.
        QTest::keyClick(window_, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QObject* folder = dialog("openSongFolderDialog");
        QTRY_VERIFY(folder->property("visible").toBool());
        QMetaObject::invokeMethod(folder, "reject");
        QTRY_VERIFY(!folder->property("visible").toBool());
        QCOMPARE(sent(u"song"_s, u"open"_s).size(), 0);

        // New with unsaved changes asks first; Cancel keeps the song.
        apply(kit::stepsSnapshot(
            3, kit::songBlock(u"/songs/Night Drive/song.velmorin"_s, true, u"Night Drive"_s)));
        QTRY_VERIFY(files_->hasUnsavedChanges());
        requests_->clear();
        QTest::keyClick(window_, Qt::Key_N, Qt::ControlModifier);
        QQuickItem* cancel = nullptr;
        QTRY_VERIFY((cancel = find(u"saveChangesCancel"_s)) != nullptr && cancel->isVisible());
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(cancel));
        QTRY_VERIFY(!questions->property("saveChangesOpen").toBool());
        QVERIFY(requests_->isEmpty());
    }

    // Save As through Qt's own file dialog by keys alone: the name field has
    // the keyboard at once with the name shown first, in the songs folder;
    // that name, or one typed over it ("#", "?" and "%" are letters of a
    // name), accepted by Return, is where the song is saved.
    void saveAsByKeys_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed"); // empty: the name shown first
        QTest::addColumn<QString>("saved");
        QTest::newRow("typed") << u"Dawn"_s << u"Night Drive #2.velmorin"_s
                               << u"Night Drive #2.velmorin"_s;
        QTest::newRow("typed with ? and %41")
            << u"Dawn"_s << u"Night ?%41"_s << u"Night ?%41.velmorin"_s;
        QTest::newRow("the name shown") << u"Take #2"_s << QString() << u"Take #2.velmorin"_s;
        QTest::newRow("a long name shown")
            << u"Night Drive over the Harbour Lights, second take at dawn"_s << QString()
            << u"Night Drive over the Harbour Lights, second take at dawn.velmorin"_s;
    }
    void saveAsByKeys() {
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        live(2, kit::songBlock(std::nullopt, true, title));
        requests_->clear();
        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(files_->questions()->savePanelOpen());
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog("saveSongDialog"))) != nullptr);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        QCOMPARE(kit::focusedNameField(shown)->text(), title + u".velmorin"_s);
        const QString folder = files_->questions()->savePanelFolder();
        QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir(folder).canonicalPath());
        if (QTest::currentDataTag() == QByteArray("typed")) {
            QVERIFY(kit::screenshot(shown->grab().toImage(), u"save-dialog"_s));
        }
        if (!typed.isEmpty()) {
            kit::typeKeys(typed);
        }
        kit::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!files_->questions()->savePanelOpen());
        QTRY_COMPARE(sent(u"song"_s, u"save"_s).size(), 1);
        QCOMPARE(sent(u"song"_s, u"save"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 QDir(folder).filePath(saved));
        answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}, {u"steps"_s, 2}});
        QTRY_VERIFY(hasToast(u"Saved "_s + saved.chopped(int(std::strlen(".velmorin")))));
    }

    // Save As onto a song that is already there asks first: Cancel (the
    // default, so Return) saves nothing and keeps the changes unsaved;
    // Replace saves. A name that differs only by letter case asks when the
    // file system takes it for the same folder.
    void saveAsOntoAnExistingSong_data() {
        QTest::addColumn<QString>("existing"); // the folder already there
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::newRow("Cancel") << u"Keep me"_s << u"Keep me"_s << false;
        QTest::newRow("Replace") << u"Keep me"_s << u"Keep me"_s << true;
        QTest::newRow("letter case") << u"keep me"_s << u"Keep me"_s << true;
        QTest::newRow("a new name") << u"Keep me"_s << u"Keep me too"_s << true;
    }
    void saveAsOntoAnExistingSong() {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        live(2, kit::songBlock(std::nullopt, true, u"Fresh"_s));
        QTRY_VERIFY(files_->hasUnsavedChanges());
        const QString outDir = files_->prefs().outDir();
        QVERIFY(QDir().mkpath(QDir(outDir).filePath(existing)));
        const QString song = QDir(QDir(outDir).filePath(existing)).filePath(u"song.velmorin"_s);
        QFile file(song);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const bool asks = QFileInfo::exists(QDir(outDir).filePath(typed));
        requests_->clear();

        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog("saveSongDialog"))) != nullptr);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        kit::typeKeys(typed);
        kit::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!files_->questions()->savePanelOpen());
        if (asks) {
            QQuickItem* message = nullptr;
            QTRY_VERIFY((message = find(u"replaceSongMessage"_s)) != nullptr &&
                        message->isVisible());
            QCOMPARE(message->property("text").toString(),
                     u"“"_s + typed + u"” already exists. Replace it?"_s);
            if (QTest::currentDataTag() == QByteArray("Cancel")) {
                shoot(window_, u"replace-song"_s);
            }
            if (replace) {
                QTest::keyClick(window_, Qt::Key_Tab);
            }
            QTest::keyClick(window_, Qt::Key_Return);
            QTRY_VERIFY(!files_->questions()->replaceOpen());
        }
        if (replace) {
            QTRY_COMPARE(sent(u"song"_s, u"save"_s).size(), 1);
            QCOMPARE(sent(u"song"_s, u"save"_s).at(0).value.toObject().value(u"path"_s).toString(),
                     QDir(outDir).filePath(typed + u".velmorin"_s));
            answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}, {u"steps"_s, 2}});
        } else {
            QCOMPARE(sent(u"song"_s, u"save"_s).size(), 0);
            QVERIFY(files_->hasUnsavedChanges());
        }
        QVERIFY(QDir(QDir(outDir).filePath(existing)).removeRecursively());
    }

    // Qt's own file dialog reads in the desktop's light palette, the path
    // bar included, whatever the window's dark look.
    void fileDialogReads() {
        live(2, kit::songBlock(std::nullopt, true, u"Dawn"_s));
        requests_->clear();
        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog("saveSongDialog"))) != nullptr);
        const QPalette palette = shown->palette();
        const QWidget* pathBar = shown->findChild<QWidget*>(u"lookInCombo"_s);
        QVERIFY(pathBar);
        const QList<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs{
            {QPalette::Text, QPalette::Base},
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button}};
        for (const auto& [text, back] : pairs) {
            for (const QPalette& p : {palette, pathBar->palette()}) {
                const double contrast = contrastRatio(p.color(text), p.color(back));
                QVERIFY2(contrast >= 4.5, qPrintable(u"contrast %1"_s.arg(contrast)));
            }
        }
        kit::pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!files_->questions()->savePanelOpen());
        QVERIFY(requests_->isEmpty());
    }

    // File ▸ Open… by keys alone, into a song folder whose name holds "#",
    // "?" and "%41": the dialog lists its song, and Return on it opens it.
    void openByKeys() {
        live(2, kit::songBlock(u"/songs/Dawn/song.velmorin"_s, false, u"Dawn"_s));
        const QString outDir = files_->prefs().outDir();
        const QString folder = QDir(outDir).filePath(u"Take #2 ?%41"_s);
        QVERIFY(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(u"song.velmorin"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        requests_->clear();

        QTest::keyClick(window_, Qt::Key_O, Qt::ControlModifier);
        QFileDialog* shown = nullptr;
        QTRY_VERIFY((shown = kit::shownFileDialog(dialog("openSongDialog"))) != nullptr);
        QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
        QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir(outDir).canonicalPath());
        kit::typeKeys(folder);
        kit::pressKey(Qt::Key_Return);
        QTRY_COMPARE(QDir(shown->directory()).canonicalPath(), QDir(folder).canonicalPath());
        QTRY_VERIFY(kit::listedNames(shown).contains(u"song.velmorin"_s));
        QVERIFY(kit::focusedNameField(shown) != nullptr);
        kit::typeKeys(u"song.velmorin"_s);
        kit::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!files_->questions()->openPanelOpen());
        QTRY_COMPARE(sent(u"song"_s, u"open"_s).size(), 1);
        QCOMPARE(sent(u"song"_s, u"open"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 QDir(folder).filePath(u"song.velmorin"_s));
        QVERIFY(QDir(folder).removeRecursively());
    }

    // The unsaved-changes question from the keyboard: the focus starts on
    // Save, the default; Return answers the focused button, Ctrl+D Don't
    // Save, Escape Cancel.
    void saveChangesKeys_data() {
        QTest::addColumn<QList<int>>("keys");  // key codes, Ctrl+D as Qt::CTRL | Qt::Key_D
        QTest::addColumn<QString>("expected"); // "save", "dont", "cancel"
        QTest::newRow("Return saves") << QList<int>{Qt::Key_Return} << u"save"_s;
        QTest::newRow("Enter saves") << QList<int>{Qt::Key_Enter} << u"save"_s;
        QTest::newRow("Ctrl+D does not save")
            << QList<int>{(Qt::CTRL | Qt::Key_D).toCombined()} << u"dont"_s;
        QTest::newRow("Escape cancels") << QList<int>{Qt::Key_Escape} << u"cancel"_s;
        QTest::newRow("Tab, Return: the next button")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << u"dont"_s;
        QTest::newRow("Tab twice, Return: Cancel")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << u"cancel"_s;
    }
    void saveChangesKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        live(3, kit::songBlock(u"/songs/Night Drive/song.velmorin"_s, true, u"Night Drive"_s));
        QTRY_VERIFY(files_->hasUnsavedChanges());
        requests_->clear();
        files_->startNewSong();
        QQuickItem* save = nullptr;
        QTRY_VERIFY((save = find(u"saveChangesSave"_s)) != nullptr && save->isVisible());
        QTRY_VERIFY(save->hasActiveFocus());
        if (QTest::currentDataTag() == QByteArray("Return saves")) {
            shoot(window_, u"unsaved-changes-keys"_s);
        }
        for (const int key : keys) {
            const QKeyCombination combination = QKeyCombination::fromCombined(key);
            QTest::keyClick(window_, combination.key(), combination.keyboardModifiers());
        }
        QTRY_VERIFY(!files_->questions()->saveChangesOpen());
        // The new song starts (the engine is told to stop) after a save, or
        // at once without one; Cancel sends nothing.
        if (expected == u"save"_s) {
            QTRY_COMPARE(sent(u"song"_s, u"save"_s).size(), 1);
            QCOMPARE(sent(u"stop"_s).size(), 0);
            answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}, {u"steps"_s, 3}});
            QTRY_COMPARE(sent(u"stop"_s).size(), 1);
        } else if (expected == u"dont"_s) {
            QTRY_COMPARE(sent(u"stop"_s).size(), 1);
            QCOMPARE(sent(u"song"_s, u"save"_s).size(), 0);
        } else {
            QVERIFY(requests_->isEmpty());
        }
        QTRY_VERIFY(!save->isVisible());
    }

    // Quitting with unsaved changes: the question's three buttons and where
    // each leads; a save that fails or is cancelled keeps the window open.
    void quitWithUnsavedChanges_data() {
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("saveReply"); // "ok", "refused", "cancel" (the panel), ""
        QTest::addColumn<int>("terminated");
        QTest::newRow("save then quit") << true << u"saveChangesSave"_s << u"ok"_s << 1;
        QTest::newRow("quit without saving") << true << u"saveChangesDontSave"_s << u""_s << 1;
        QTest::newRow("cancel") << true << u"saveChangesCancel"_s << u""_s << 0;
        QTest::newRow("failed save stays") << true << u"saveChangesSave"_s << u"refused"_s << 0;
        QTest::newRow("untitled, save dialog cancelled stays")
            << false << u"saveChangesSave"_s << u"cancel"_s << 0;
        QTest::newRow("untitled, saved through the dialog quits")
            << false << u"saveChangesSave"_s << u"ok"_s << 1;
    }
    void quitWithUnsavedChanges() {
        QFETCH(bool, hasPath);
        QFETCH(QString, button);
        QFETCH(QString, saveReply);
        QFETCH(int, terminated);

        const std::optional<QString> path =
            hasPath ? std::optional<QString>(u"/songs/Night Drive/song.velmorin"_s) : std::nullopt;
        live(3, kit::songBlock(path, true, u"Night Drive"_s));
        QTRY_VERIFY(files_->hasUnsavedChanges());
        requests_->clear();

        // A guard of its own per row: a confirmed quit is never taken back.
        app::QuitGuard guard;
        guard.setUnsavedChangesStep(app::unsavedChangesStep(*features_));
        int quits = 0;
        guard.setTerminate([&quits] { ++quits; });
        guard.requestQuit();

        QQuickItem* pressed = nullptr;
        QTRY_VERIFY((pressed = find(button)) != nullptr && pressed->isVisible());
        for (const char* name : {"saveChangesSave", "saveChangesDontSave", "saveChangesCancel"}) {
            QVERIFY(find(QString::fromLatin1(name))->isVisible());
        }
        QCOMPARE(
            find(u"saveChangesMessage"_s)->property("text").toString().contains(u"Night Drive"_s),
            true);
        if (button == u"saveChangesSave"_s && hasPath && saveReply == u"ok"_s) {
            shoot(window_, u"unsaved-changes"_s);
        }
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(pressed));
        QTRY_VERIFY(!files_->questions()->saveChangesOpen());

        if (!hasPath && button == u"saveChangesSave"_s) {
            QTRY_VERIFY(files_->questions()->savePanelOpen());
            files_->questions()->answerSavePanel(
                saveReply == u"cancel"_s ? QVariant() : QVariant(u"/songs/New/song.velmorin"_s));
        }
        if (saveReply == u"ok"_s || saveReply == u"refused"_s) {
            QTRY_COMPARE(sent(u"song"_s, u"save"_s).size(), 1);
            answer(u"song"_s, u"save"_s,
                   saveReply == u"ok"_s
                       ? QJsonObject{{u"ok"_s, true}, {u"steps"_s, 3}}
                       : QJsonObject{{u"ok"_s, false}, {u"error"_s, u"disk full"_s}});
        } else {
            QCOMPARE(sent(u"song"_s, u"save"_s).size(), 0);
        }
        QTRY_COMPARE(quits, terminated);
        QCOMPARE(guard.quitConfirmed(), terminated == 1);
        if (saveReply == u"refused"_s) {
            QTRY_VERIFY(hasToast(u"Could not save the song"_s));
        }
        QVERIFY(window_->isVisible());
    }

    // The recover card: START FRESH sends nothing and the same copy is not
    // offered again; RECOVER asks the engine.
    void recoverCard() {
        QJsonObject song = kit::songBlock();
        song.insert(u"autosave"_s,
                    kit::autosaveBlock(u"/autosave/a"_s, 12, 96, true, u"not a date"_s));
        live(0, song);
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = find(u"recoverCard"_s)) != nullptr && card->isVisible());
        QTRY_COMPARE(card->property("progress").toDouble(), 1.0);
        QCOMPARE(find(u"recoverHeadline"_s)->property("text").toString(),
                 u"Recover the song you were playing?"_s);
        QCOMPARE(find(u"recoverDetail"_s)->property("text").toString(),
                 u"Untitled · 12 steps · 96 bars"_s);
        shoot(window_, u"recover-card"_s);
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(find(u"startFreshButton"_s)));
        QTRY_VERIFY(!card->isVisible());
        QCOMPARE(sent(u"song"_s, u"recover"_s).size(), 0);
        apply(kit::stepsSnapshot(0, song));
        QVERIFY(!files_->hasRecoverOffer());
        // With no offer left, the fresh song opens SUMMON by itself, once;
        // closed here so that the next card takes the click.
        QTRY_VERIFY(features_->summon()->conversation().open());
        features_->summon()->closeSummon();

        song.insert(u"autosave"_s,
                    kit::autosaveBlock(u"/autosave/b"_s, 1, 8, true, u"not a date"_s));
        apply(kit::stepsSnapshot(0, song));
        QTRY_VERIFY(card->isVisible());
        QTRY_COMPARE(find(u"recoverDetail"_s)->property("text").toString(),
                     u"Untitled · 1 step · 8 bars"_s);
        QTRY_COMPARE(card->property("progress").toDouble(), 1.0);
        QTest::mouseClick(window_, Qt::LeftButton, {}, centreOf(find(u"recoverButton"_s)));
        QTRY_COMPARE(sent(u"song"_s, u"recover"_s).size(), 1);
        QTRY_VERIFY(!card->isVisible());
    }

    // Edit ▸ Preferences (Ctrl+,) opens the window, 560 wide, with its four
    // cards; the switches write through.
    void preferencesWindow() {
        QTest::keyClick(window_, Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow* prefs = nullptr;
        QTRY_VERIFY((prefs = topLevel(u"preferencesWindow"_s)) != nullptr && prefs->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(prefs));
        QCOMPARE(prefs->width(), 560);
        QCOMPARE(prefs->title(), u"Preferences"_s);
        QStringList titles;
        for (const char* card : {"foldersCard", "startQuitCard", "audioInputCard", "scorerCard"}) {
            QQuickItem* c = find(QString::fromLatin1(card), prefs);
            QVERIFY2(c != nullptr && c->isVisible(), card);
            titles << kit::findItem(c, u"prefsCardTitle"_s)->property("text").toString();
        }
        QCOMPARE(titles, (QStringList{u"WHERE THINGS GO"_s, u"STARTING AND QUITTING"_s,
                                      u"AUDIO INPUT"_s, u"CULVANE"_s}));
        songfiles::PreferencesModel* model = files_->preferences();
        QCOMPARE(find(u"rememberedInputDetail"_s, prefs)->property("text").toString(),
                 model->rememberedInputDetail());
        QVERIFY(!find(u"clearInputs"_s, prefs)->isEnabled());
        QVERIFY(!find(u"defaultTakes"_s, prefs)->isVisible());

        // Each switch inside its row, and its texts beside it, 28 clear of it
        // (the row's spacing on both sides of the least flexible space).
        for (const QString& name : {u"quitEngineRow"_s, u"openLastRow"_s}) {
            QQuickItem* row = find(name, prefs);
            QQuickItem* toggle = kit::findItem(row, u"prefsSwitch"_s);
            const auto* indicator = toggle->property("indicator").value<QQuickItem*>();
            QVERIFY(indicator);
            const QRectF knob = indicator->mapRectToScene(indicator->boundingRect());
            const QRectF inRow = row->mapRectToScene(row->boundingRect());
            QVERIFY2(knob.right() <= inRow.right() + 0.5,
                     qPrintable(u"%1: switch to %2, row to %3"_s.arg(name)
                                    .arg(knob.right())
                                    .arg(inRow.right())));
            QList<QQuickItem*> pending = row->childItems();
            while (!pending.isEmpty()) {
                QQuickItem* item = pending.takeFirst();
                pending.append(item->childItems());
                if (item->property("text").toString().isEmpty() || toggle->isAncestorOf(item)) {
                    continue;
                }
                const double textRight =
                    item->mapToScene(QPointF(item->property("contentWidth").toDouble(), 0)).x();
                QVERIFY2(textRight + 28 <= knob.left() + 0.5,
                         qPrintable(u"%1: %2 from the switch"_s
                                        .arg(item->property("text").toString().left(30))
                                        .arg(knob.left() - textRight)));
            }
        }

        const bool before = model->openLastSong();
        QQuickItem* openLast = kit::findItem(find(u"openLastRow"_s, prefs), u"prefsSwitch"_s);
        QTest::mouseClick(prefs, Qt::LeftButton, {}, centreOf(openLast));
        QTRY_COMPARE(model->openLastSong(), !before);

        model->chooseTakesFolder(QVariant(QDir::tempPath()));
        QTRY_VERIFY(find(u"defaultTakes"_s, prefs)->isVisible());
        // A folder row's buttons stand the row's spacing apart.
        QTRY_VERIFY([&] {
            double right = -1;
            for (const QString& name : {u"defaultTakes"_s, u"revealTakes"_s, u"chooseTakes"_s}) {
                const QRectF box =
                    find(name, prefs)
                        ->mapRectToScene(QRectF(QPointF(0, 0), find(name, prefs)->size()));
                if (right >= 0 && std::abs(box.left() - right - 10) > 0.5) {
                    return false;
                }
                right = box.right();
            }
            return true;
        }());
        shoot(prefs, u"preferences"_s);
        QTest::mouseClick(prefs, Qt::LeftButton, {}, centreOf(find(u"defaultTakes"_s, prefs)));
        QTRY_VERIFY(!model->takesDirChosen());
        prefs->close();
    }

    // Escape and Ctrl+W close the preferences window, as they close any
    // secondary window.
    void preferencesCloseByKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void preferencesCloseByKeys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTest::keyClick(window_, Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow* prefs = nullptr;
        QTRY_VERIFY((prefs = topLevel(u"preferencesWindow"_s)) != nullptr && prefs->isVisible());
        prefs->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(prefs));
        // Under a bare X server the focus may still move after the window
        // reports itself active, and a key sent in between meets no
        // shortcut: the key goes again until the window has closed.
        QTRY_VERIFY([&] {
            QTest::keyClick(prefs, Qt::Key(key), modifiers);
            return !prefs->isVisible();
        }());
        // The main window stays, and nothing asked to quit.
        QVERIFY(window_->isVisible());
        QVERIFY(!files_->questions()->saveChangesOpen());
    }

    // Open Recent answers typed letters; when it changes under the resting
    // pointer, the lit item is the song now under the pointer, and Return
    // opens that song, as a click there would. (Near the end: it saves the
    // song.)
    void recentHighlightAfterTheListChanges() {
        const auto saveWith = [&](const QStringList& names) {
            QJsonArray list;
            for (const QString& name : names) {
                list.append(QJsonObject{{u"path"_s, u"/songs/%1/song.velmorin"_s.arg(name)},
                                        {u"name"_s, name},
                                        {u"exists"_s, true}});
            }
            files_->saveSong(u"/songs/Saved/song.velmorin"_s, false);
            answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}});
            answer(u"song"_s, u"recent"_s, QJsonObject{{u"recent"_s, list}});
        };
        const auto lit = [](QObject* menu) {
            QStringList out;
            for (QQuickItem* item : menuItems(menu)) {
                if (item->property("highlighted").toBool()) {
                    out << item->property("text").toString();
                }
            }
            return out;
        };
        QObject* menu = fileMenu();
        QObject* recent = window_->findChild<QObject*>(u"openRecentMenu"_s);
        saveWith({u"Alpha"_s, u"Night Drive"_s, u"Dawn"_s});
        QTRY_COMPARE(menuItems(recent).size(), 3);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QMetaObject::invokeMethod(recent, "open");
        QTRY_VERIFY(recent->property("opened").toBool());
        // A typed letter lights the song it begins.
        QTest::keyClick(window_, Qt::Key_D, Qt::NoModifier);
        QTRY_COMPARE(lit(recent), QStringList{u"Dawn"_s});
        const QPoint at = centreOf(menuItems(recent).at(1));
        QTest::mouseMove(window_, at);
        QTRY_COMPARE(lit(recent), QStringList{u"Night Drive"_s});
        const qsizetype opened = sent(u"song"_s, u"open"_s).size();

        // Night Drive moves up a row; Epsilon comes under the pointer.
        saveWith({u"Night Drive"_s, u"Epsilon"_s, u"Dawn"_s});
        QTRY_COMPARE(menuItems(recent).at(1)->property("text").toString(), u"Epsilon"_s);
        QTRY_COMPARE(lit(recent), QStringList{u"Epsilon"_s});
        QTest::keyClick(window_, Qt::Key_Return);
        QTRY_COMPARE(sent(u"song"_s, u"open"_s).size(), opened + 1);
        QCOMPARE(sent(u"song"_s, u"open"_s).last().value.toObject().value(u"path"_s).toString(),
                 u"/songs/Epsilon/song.velmorin"_s);
        QMetaObject::invokeMethod(menu, "dismiss");
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // A press on a song of the open Open Recent menu stays with its song
    // while the engine's list changes under it (a save brings a new list):
    // the release opens the song pressed while it stays under the pointer,
    // that song or nothing once it has moved, and nothing once it has gone;
    // never another song. (Last: it saves the song.)
    void heldRecentPressStaysWithItsSong_data() {
        QTest::addColumn<QStringList>("next"); // song names, "Dawn" the one pressed
        QTest::addColumn<QString>("acts");     // "yes", "no", or "yes or no"
        QTest::newRow("a song added below")
            << QStringList{u"Night Drive"_s, u"Gone"_s, u"Dawn"_s, u"Later"_s} << u"yes"_s;
        QTest::newRow("a song comes in above")
            << QStringList{u"Fresh"_s, u"Night Drive"_s, u"Gone"_s, u"Dawn"_s} << u"yes or no"_s;
        QTest::newRow("its song moves to the top")
            << QStringList{u"Dawn"_s, u"Night Drive"_s, u"Gone"_s} << u"yes or no"_s;
        QTest::newRow("its song leaves") << QStringList{u"Night Drive"_s, u"Gone"_s} << u"no"_s;
    }
    void heldRecentPressStaysWithItsSong() {
        QFETCH(QStringList, next);
        QFETCH(QString, acts);
        const auto recentList = [](const QStringList& names) {
            QJsonArray list;
            for (const QString& name : names) {
                list.append(QJsonObject{{u"path"_s, u"/songs/%1/song.velmorin"_s.arg(name)},
                                        {u"name"_s, name},
                                        {u"exists"_s, name != u"Gone"_s}});
            }
            return QJsonObject{{u"recent"_s, list}};
        };
        // A save brings the engine's list again.
        const auto saveWith = [&](const QStringList& names) {
            files_->saveSong(u"/songs/Saved/song.velmorin"_s, false);
            answer(u"song"_s, u"save"_s, QJsonObject{{u"ok"_s, true}});
            answer(u"song"_s, u"recent"_s, recentList(names));
        };
        QObject* menu = fileMenu();
        QObject* recent = window_->findChild<QObject*>(u"openRecentMenu"_s);
        saveWith({u"Night Drive"_s, u"Gone"_s, u"Dawn"_s});
        QTRY_COMPARE(menuItems(recent).size(), 3);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QMetaObject::invokeMethod(recent, "open");
        QTRY_VERIFY(recent->property("opened").toBool());
        const QPoint at = centreOf(menuItems(recent).at(2));
        const qsizetype opened = sent(u"song"_s, u"open"_s).size();
        QTest::mouseMove(window_, at);
        QTest::mousePress(window_, Qt::LeftButton, {}, at);
        saveWith(next);
        QTRY_COMPARE(menuItems(recent).size(), next.size());
        QVERIFY(kit::drawFrames(window_, 2));
        QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QStringList opens;
        for (const kit::Posted& open : sent(u"song"_s, u"open"_s).mid(opened)) {
            opens << open.value.toObject().value(u"path"_s).toString();
        }
        QVERIFY2(opens.size() <= 1, qPrintable(opens.join(u' ')));
        QVERIFY2(opens.isEmpty() || opens.first() == u"/songs/Dawn/song.velmorin"_s,
                 qPrintable(opens.join(u' ')));
        if (acts != u"yes or no"_s) {
            QCOMPARE(opens.size(), acts == u"yes"_s ? 1 : 0);
        }
        // The menu items stand in the list's order.
        QStringList shown;
        for (QQuickItem* item : menuItems(recent)) {
            shown << item->property("text").toString();
        }
        QStringList expected = next;
        expected.replaceInStrings(u"Gone"_s, u"Gone (missing)"_s);
        QCOMPARE(shown, expected);
        QMetaObject::invokeMethod(menu, "dismiss");
        QTRY_VERIFY(!menu->property("visible").toBool());
    }
};

VELMORIN_TEST(tst_songfilesviews, SongFilesViewsTest, Widgets)
#include "tst_songfilesviews.moc"
