// The HEALTH and BROWSE cards in the main window over the mock library, on
// hand-moved time: the heat grid's hover and click, the change line, the page
// header and arrows, the filter bar's controls and search pause, the sort
// titles, a row's evidence tags, audition, tick, picker and edits, revert,
// and the batch bar with APPLY TO THE KEYS. What reaches the library is read
// from the mock's log of ops. With VELMORIN_TEST_SCREENSHOTS set, "complete"
// and "relabel" are saved there.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "FolderAnswers.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "app/shell/WindowState.h"
#include "library/model/LibraryModel.h"
#include "library/model/MockLibrary.h"
#include "library/view/SweepBar.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using library::LibraryModel;
using library::WelcomeStage;

class LibraryCardsTest : public QObject {
    Q_OBJECT

    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    engine::ManualTimeBase* time_ = nullptr;
    app::Features* features_ = nullptr;
    LibraryModel* library_ = nullptr;
    std::shared_ptr<kit::Wire> wire_ = std::make_shared<kit::Wire>();

    QQuickItem* find(const QString& name) const {
        return kit::findVisibleItem(window_->contentItem(), name);
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item != nullptr ? item->property("text").toString() : u"<no %1>"_s.arg(name);
    }
    // Whether an item of that name below `root` is visible.
    static bool showing(QQuickItem* root, const QString& name) {
        const QList<QQuickItem*> items = kit::findItems(root, name);
        return std::any_of(items.cbegin(), items.cend(),
                           [](QQuickItem* item) { return item->isVisible(); });
    }
    bool showing(const QString& name) const { return showing(window_->contentItem(), name); }
    void click(QQuickItem* item, QPointF at = {-1, -1}) {
        QVERIFY(item != nullptr && item->isVisible());
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(window_, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }
    void click(const QString& name) { click(find(name)); }
    // A click on a column title's words.
    void clickTitle(const QString& name) { click(kit::findItem(find(name), u"sortFace"_s)); }
    void type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(window_, c.toLatin1());
        }
    }
    void advance(double seconds) {
        time_->advance(seconds);
        QCoreApplication::processEvents();
    }
    // The ops the mock answered since the last call, as names.
    QList<QVariantMap> takeOps() {
        QCoreApplication::processEvents();
        const QList<QVariantMap> ops = library_->requests().mock()->ops();
        library_->requests().mock()->clearOps();
        return ops;
    }
    static QList<QVariantMap> named(const QList<QVariantMap>& ops, const QString& name) {
        QList<QVariantMap> out;
        for (const QVariantMap& op : ops) {
            if (op.value(u"op"_s).toString() == name) {
                out << op;
            }
        }
        return out;
    }
    void scene(const QString& name) {
        // The last test's note runs out; the pointer rests outside the panel.
        advance(5.1);
        QTest::mouseMove(window_, QPoint(4, window_->height() - 4));
        library_->closeLibrary();
        library_->firstRun().setWelcome(WelcomeStage::None);
        library_->panel().setFilter({});
        library_->requests().setChangedSinceApply(0);
        library_->requests().mock()->seedMock(name);
        QCoreApplication::processEvents();
        library_->openLibrary();
        QTRY_VERIFY(find(u"libraryPanel"_s) != nullptr);
        QTRY_COMPARE(library_->requests().roots().size(),
                     library_->requests().mock()->roots().size());
        QTRY_VERIFY(!library_->requests().rows().isEmpty());
        QTRY_VERIFY(!library_->requests().loading());
        // The panel done sliding in: what a test clicks stays where it is.
        standStill(find(u"libraryPanel"_s));
        takeOps();
    }
    // Waits until `item` stands still in the window (the panel slides in as
    // it opens).
    void standStill(QQuickItem* item) {
        QPointF last(-1e9, -1e9);
        QTRY_VERIFY([&] {
            const QPointF now = item->mapToScene({0, 0});
            const bool still = now == last;
            last = now;
            if (!still) {
                kit::drawFrames(window_, 1);
            }
            return still;
        }());
    }
    // The folder list of the complete scene, opened on the second of its two
    // folders and done opening: the list, and the middle of that folder's
    // entry in the window.
    struct SecondFolderOpen {
        QList<engine::LibRoot> first;
        QObject* list = nullptr;
        QPoint at;
    };
    void openOnSecondFolder(SecondFolderOpen& open) {
        scene(u"complete"_s);
        open.first = library_->requests().roots();
        QCOMPARE(open.first.size(), 2);
        QQuickItem* entry = openFolderMenuAt(open.first.at(1));
        QVERIFY(entry != nullptr);
        open.list = find(u"folderMenu"_s)->property("menu").value<QObject*>();
        // The entry stays where it is, to be pressed or rested on.
        standStill(entry);
        open.at = entry->mapToScene({entry->width() / 2, entry->height() / 2}).toPoint();
    }

    // Opens the folder filter's list and returns the entry of `root` once
    // the list shows it.
    QQuickItem* openFolderMenuAt(const engine::LibRoot& root) {
        QQuickItem* pill = find(u"folderMenu"_s);
        QObject* list = pill->property("menu").value<QObject*>();
        click(pill);
        QQuickItem* entry = nullptr;
        const auto shown = [&] {
            if (!list->property("opened").toBool()) {
                return false;
            }
            for (QQuickItem* item : kit::findItems(window_->contentItem(), u"filterMenuEntry"_s)) {
                if (item->isVisible() && item->property("text").toString() == root.displayName()) {
                    entry = item->parentItem();
                }
            }
            return entry != nullptr;
        };
        // Null when it never shows: the caller fails on it.
        return QTest::qWaitFor(shown, 5000) ? entry : nullptr;
    }
    QList<QQuickItem*> rows() const {
        QList<QQuickItem*> out;
        for (QQuickItem* item : kit::findItems(window_->contentItem(), u"browseRow"_s)) {
            if (item->isVisible() && item->property("index").toInt() >= 0) {
                out << item;
            }
        }
        std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return out;
    }
    QQuickItem* rowAt(int index) const {
        for (QQuickItem* row : rows()) {
            if (row->property("index").toInt() == index) {
                return row;
            }
        }
        return nullptr;
    }

    // The control at the end of `path` (from the window; "row N": that row)
    // in the scene, the Library open or closed, standing still; nullptr when
    // it is not there.
    QQuickItem* arrangeControl(const QString& sceneName, bool open, const QStringList& path) {
        scene(sceneName);
        if (sceneName == u"relabel"_s) {
            advance(0.5); // the scene ticks three rows
            if (!QTest::qWaitFor([&] { return library_->panel().selection().size() == 3; })) {
                return nullptr;
            }
        }
        if (!open) {
            library_->closeLibrary();
            if (!QTest::qWaitFor([&] { return !find(u"libraryPanel"_s)->isVisible(); })) {
                return nullptr;
            }
        }
        QQuickItem* control = nullptr;
        for (const QString& name : path) {
            if (name.startsWith(u"row "_s)) {
                const int index = name.mid(4).toInt();
                control = QTest::qWaitFor([&] { return rowAt(index) != nullptr; }) ? rowAt(index)
                                                                                   : nullptr;
            } else {
                control = control == nullptr ? find(name) : kit::findVisibleItem(control, name);
            }
            if (control == nullptr) {
                qWarning() << "no" << name;
                return nullptr;
            }
        }
        if (!QTest::qWaitFor([&] { return control->isVisible() && control->opacity() > 0.99; })) {
            return nullptr;
        }
        standStill(control);
        takeOps();
        return control;
    }
    // Whether a click on `control` has had its effect: open, close, menu,
    // picker, tick, edit, or "op <name>" (the mock got that op).
    bool controlActed(const QString& effect, QQuickItem* control) {
        if (effect == u"open"_s) {
            return library_->panel().open();
        }
        if (effect == u"close"_s) {
            return !library_->panel().open();
        }
        if (effect == u"menu"_s) {
            return control->property("menu").value<QObject*>()->property("visible").toBool();
        }
        if (effect == u"picker"_s) {
            return library_->panel().pickerFor().has_value();
        }
        if (effect == u"tick"_s) {
            return !library_->panel().selection().isEmpty();
        }
        if (effect == u"edit"_s) {
            return library_->panel().editOpen();
        }
        return !named(takeOps(), effect.mid(3)).isEmpty();
    }
    // What a control's effect left open, closed again.
    void undoEffect(const QString& effect) {
        if (effect == u"menu"_s || effect == u"edit"_s) {
            QTest::keyClick(window_, Qt::Key_Escape);
        }
        library_->panel().setPickerFor(std::nullopt);
        library_->panel().clearSelection();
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
            client->setActionSender(std::make_unique<kit::FakeSender>(wire_));
            kit::ClientSetters(*client).setConnected(true);
            return {client, features_};
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QVERIFY(library_->requests().hasMock());
        library_->requests().mock()->setRateDraw([] { return 0.5; });
        library_->requests().start();
        kit::applySnapshot(*client_, kit::stepsSnapshot(1));
        window_->resize(1440, 900 + window_->property("menuBarHeight").toInt());
        window_->requestActivate();
    }

    void cleanupTestCase() {
        delete qml_;
        qml_ = nullptr;
    }

    // The grid and the wheel draw the report; the hovered cell's tooltip;
    // a click browses that cell once, a second click on it sends nothing.
    void healthCard() {
        scene(u"complete"_s);
        QVERIFY(showing(u"healthContent"_s));
        QVERIFY(!showing(u"healthEmpty"_s));
        QCOMPARE(text(u"healthAccessory"_s), u"3,788 of 3,970 ready"_s);
        QCOMPARE(kit::findItems(window_->contentItem(), u"healthSentence"_s).size(), 5);
        QVERIFY(text(u"deltaText"_s).startsWith(u"What changed: +2,410 files, +2,232 ready"_s));
        QQuickItem* grid = find(u"heatGrid"_s);
        QVERIFY(grid != nullptr && grid->height() > 200);

        // The cell of drums in 120-129: row 0, band 6.
        const QPointF inCell(46 + 2 + 6.5 * ((grid->width() - 46 - 34 - 2 * 15) / 14 + 2),
                             11 + 2 + 6.5);
        // The panel may still be sliding in on a busy machine: point again
        // until the cell under the pointer is the one aimed at.
        const auto hoverCell = [&] {
            QTest::mouseMove(window_, grid->mapToScene(inCell).toPoint());
            return grid->property("hoverKey").toString() == u"drums 120-129"_s;
        };
        QTRY_VERIFY(hoverCell());
        QVERIFY(grid->property("tooltip").toString().startsWith(u"drums · 120-129 BPM · "_s));
        QVERIFY(grid->property("tooltip").toString().endsWith(u" ready · click to browse them"_s));
        click(grid, inCell);
        QList<QVariantMap> browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0).value(u"role"_s).toString(), u"drums"_s);
        QCOMPARE(browses.at(0).value(u"bpm_lo"_s).toLongLong(), 120);
        QCOMPARE(browses.at(0).value(u"bpm_hi"_s).toLongLong(), 129);
        QCOMPARE(browses.at(0).value(u"page"_s).toLongLong(), 0);
        // The tempo fields show the cell's band at once.
        QCOMPARE(find(u"tempoLow"_s)->property("text").toString(), u"120"_s);
        QCOMPARE(find(u"tempoHigh"_s)->property("text").toString(), u"129"_s);
        QVERIFY(showing(u"filterClear"_s));
        click(grid, inCell);
        QVERIFY(named(takeOps(), u"browse"_s).isEmpty());
        QTest::mouseMove(window_, QPoint(5, 5));
        QTRY_COMPARE(grid->property("hoverKey").toString(), QString());
    }

    // Before anything is scanned: the empty HEALTH card with its hint, "0
    // files", no filter bar and no empty text.
    void emptyLibrary() {
        advance(5.1);
        library_->closeLibrary();
        library_->firstRun().setWelcome(WelcomeStage::Done);
        library_->panel().setFilter({});
        library_->requests().mock()->seedMock(u"empty"_s);
        library_->openLibrary();
        QTRY_VERIFY(showing(u"healthEmpty"_s));
        QVERIFY(!showing(u"healthContent"_s));
        QVERIFY(!showing(u"healthAccessory"_s));
        QCOMPARE(text(u"healthEmptyHint"_s),
                 u"add a folder and this shows what your library can play"_s);
        QTRY_COMPARE(text(u"browseRange"_s), u"0 files"_s);
        QVERIFY(!showing(u"filterBar"_s));
        QVERIFY(!showing(u"headerRow"_s));
        QVERIFY(!showing(u"browseEmpty"_s));
        // In the smaller window the report hidden behind the hint would run
        // on below the card; the card shows no sign of more all the same.
        const int menuBar = window_->property("menuBarHeight").toInt();
        window_->resize(1180, 740 + menuBar);
        QQuickItem* hidden = kit::findItem(window_->contentItem(), u"healthContent"_s);
        QTRY_VERIFY(hidden->property("contentHeight").toReal() > hidden->height() + 0.5);
        QVERIFY(kit::drawFrames(window_, 2));
        QVERIFY(!showing(u"healthMore"_s));
        window_->resize(1440, 900 + menuBar);
        library_->closeLibrary();
        library_->firstRun().setWelcome(WelcomeStage::None);
    }

    // The page header: the range and the arrows, which turn one page each.
    void pageHeader() {
        scene(u"scanning"_s);
        QTRY_COMPARE(text(u"browseRange"_s), u"1–100 of 12,400"_s);
        QQuickItem* back = find(u"pageBack"_s);
        QQuickItem* forward = find(u"pageForward"_s);
        QVERIFY(!back->property("usable").toBool());
        QVERIFY(forward->property("usable").toBool());
        click(back);
        QVERIFY(takeOps().isEmpty());
        click(forward);
        QList<QVariantMap> browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0).value(u"page"_s).toLongLong(), 1);
        QTRY_COMPARE(text(u"browseRange"_s), u"101–200 of 12,400"_s);
        QVERIFY(find(u"pageBack"_s)->property("usable").toBool());
    }

    // A page turned while its last rows are read shows the new page from its
    // first row; a sort does the same.
    void newPageStartsAtItsTop() {
        scene(u"scanning"_s);
        QQuickItem* list = find(u"browseList"_s);
        QVERIFY(list != nullptr);
        QTRY_VERIFY(list->property("contentHeight").toReal() > 2 * list->height());
        const qreal top = list->property("originY").toReal();
        // The index of the row at the top of the list's view (-1: none).
        const auto topIndex = [&] {
            for (QQuickItem* row : rows()) {
                if (std::abs(row->mapToItem(list, QPointF()).y()) < row->height() / 2) {
                    return row->property("index").toInt();
                }
            }
            return -1;
        };
        const auto readToTheEnd = [&] {
            list->setProperty("contentY",
                              top + list->property("contentHeight").toReal() - list->height());
            QTRY_VERIFY(topIndex() > 10);
        };
        const auto startsAtItsTop = [&] {
            QTRY_COMPARE(list->property("contentY").toReal(), top);
            QTRY_COMPARE(topIndex(), 0);
            QCOMPARE(rowAt(0)->property("fileId").toLongLong(),
                     library_->requests().rows().first().id);
        };
        readToTheEnd();
        click(u"pageForward"_s);
        QTRY_COMPARE(text(u"browseRange"_s), u"101–200 of 12,400"_s);
        startsAtItsTop();

        readToTheEnd();
        library_->toggleSort(u"bpm"_s);
        QTRY_COMPARE(text(u"browseRange"_s), u"1–100 of 12,400"_s);
        startsAtItsTop();
    }

    // The area in front of the rows that is redrawn whole as they scroll
    // paints nothing: the window shows the same picture with it as without
    // it, the rows' own colours to the last level.
    void rowsScrollUnderNothing() {
        if (window_->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
            QSKIP("the area is only made for the software renderer");
        }
        scene(u"scanning"_s);
        QQuickItem* list = find(u"browseList"_s);
        QQuickItem* area = find(u"rowsRedrawArea"_s);
        QVERIFY(list != nullptr);
        QVERIFY(area != nullptr);
        QVERIFY(area->isVisible());
        QCOMPARE(area->mapRectToScene(area->boundingRect()),
                 list->mapRectToScene(list->boundingRect()));
        list->setProperty("contentY", list->property("originY").toReal() + 57);
        QVERIFY(kit::drawFrames(window_, 2));
        const QImage with = window_->grabWindow();
        area->setVisible(false);
        const QImage without = window_->grabWindow();
        area->setVisible(true);
        QCOMPARE(with, without);
    }

    // A row's evidence tags, in order, one capsule each: evidence without a
    // source keeps its place as an empty capsule, and a row shows only as
    // many capsules as it has tags. The rows reuse the page's delegates.
    void evidenceTagsKeepTheirPlaces() {
        scene(u"complete"_s);
        const auto file = [](qint64 id, const QStringList& sources, bool heardKey) {
            engine::LibRow row;
            row.id = id;
            row.name = u"tags %1"_s.arg(id);
            row.path = u"/Volumes/Samples/Tags/tags %1.wav"_s.arg(id);
            for (const QString& source : sources) {
                engine::LibEvidence item;
                item.source = source;
                row.evidence << item;
            }
            if (heardKey) {
                row.analysis.emplace().key = u"A minor"_s;
            }
            return row;
        };
        library_->requests().showPage(
            {file(1, {u""_s, u"mik"_s}, true), file(2, {u"mik"_s}, true),
             file(3, {u"filename"_s}, false), file(4, {}, false),
             file(5, {u"fallback"_s, u"analysis"_s, u"fallback"_s}, false),
             file(6, {u"a source word longer than the whole cell"_s, u"mik"_s}, false)});
        // The row showing file `id` (the list keeps rows it no longer shows
        // for reuse, with what they showed last).
        const auto rowOf = [&](qint64 id) -> QQuickItem* {
            for (QQuickItem* row : rows()) {
                if (row->property("fileId").toLongLong() == id) {
                    return row;
                }
            }
            return nullptr;
        };
        // The capsules a row shows, left to right.
        const auto shownTags = [&](qint64 id) {
            QList<QQuickItem*> tags = kit::findItems(rowOf(id), u"evidenceTag"_s);
            tags.removeIf([](QQuickItem* tag) { return !tag->isVisible(); });
            std::sort(tags.begin(), tags.end(),
                      [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
            return tags;
        };
        const auto texts = [](const QList<QQuickItem*>& tags) {
            QStringList out;
            for (QQuickItem* tag : tags) {
                out << tag->property("tagText").toString();
            }
            return out;
        };
        const QList<QStringList> expected{
            {u""_s, u"MIK"_s, u"EAR"_s}, {u"MIK"_s, u"EAR"_s}, {u"NAME"_s}, {}};
        for (int index = 0; index < expected.size(); ++index) {
            QTRY_VERIFY(rowOf(index + 1) != nullptr);
            QCOMPARE(rowOf(index + 1)->property("index").toInt(), index);
            QTRY_COMPARE(texts(shownTags(index + 1)), expected.at(index));
        }

        // The empty capsule is its padding alone, and the tags after it move
        // right by it and the spacing.
        const QList<QQuickItem*> first = shownTags(1);
        const QList<QQuickItem*> second = shownTags(2);
        const auto endOf = [](QQuickItem* tag, QQuickItem* row) {
            return tag->mapToItem(row, QPointF(tag->width(), 0)).x();
        };
        QTRY_COMPARE(endOf(first.constLast(), rowOf(1)), endOf(second.constLast(), rowOf(2)) + 10);
        QCOMPARE(first.at(0)->width(), 7.0);
        QCOMPARE(first.at(0)->height(), 13.0);
        for (int i = 1; i < first.size(); ++i) {
            QCOMPARE(first.at(i)->x(), first.at(i - 1)->x() + first.at(i - 1)->width() + 3);
            QCOMPARE(first.at(i)->width(), second.at(i - 1)->width());
        }

        // Tags too wide for the cell together stand whole before the dot, in
        // their order, the last giving way first; a first tag wider than the
        // cell is cut there.
        const QList<QStringList> wide{{u"FALLBACK"_s, u"ANALYSIS"_s, u"FALLBACK"_s},
                                      {u"A SOURCE WORD LONGER THAN THE WHOLE CELL"_s, u"MIK"_s}};
        for (int index = 0; index < wide.size(); ++index) {
            const qint64 id = 5 + index;
            QTRY_VERIFY(rowOf(id) != nullptr);
            QTRY_VERIFY(!shownTags(id).isEmpty());
            const QList<QQuickItem*> tags = shownTags(id);
            const QStringList shown = texts(tags);
            QCOMPARE(shown, wide.at(index).first(shown.size()));
            QVERIFY(shown.size() < wide.at(index).size());
            QQuickItem* dot = kit::findItem(rowOf(id), u"stateDot"_s);
            QVERIFY(dot != nullptr);
            const double dotLeft = dot->mapToItem(rowOf(id), QPointF(0, 0)).x();
            for (QQuickItem* tag : tags) {
                QVERIFY2(endOf(tag, rowOf(id)) <= dotLeft - 3,
                         qPrintable(tag->property("tagText").toString()));
            }
        }
    }

    // The filter bar: typing pauses, Return, the tempo fields, a menu entry
    // and "clear", each with the requests it makes.
    void filterBar() {
        scene(u"complete"_s);
        QQuickItem* input = find(u"searchInput"_s);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        type(u"bass"_s);
        advance(0.29);
        QVERIFY(named(takeOps(), u"browse"_s).isEmpty());
        advance(0.02);
        QList<QVariantMap> browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0).value(u"q"_s).toString(), u"bass"_s);
        QTRY_VERIFY(rows().size() >= 3);
        QTRY_COMPARE(rows().first()->property("name").toString(), u"Bass Stab 122 Fm"_s);

        // Lower bound 90 and Return; then abc removes it and empties the field.
        QQuickItem* low = find(u"tempoLow"_s);
        click(low);
        QTRY_VERIFY(low->hasActiveFocus());
        type(u"90"_s);
        QVERIFY(named(takeOps(), u"browse"_s).isEmpty()); // typing alone sends nothing
        QTest::keyClick(window_, Qt::Key_Return);
        browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0).value(u"bpm_lo"_s).toLongLong(), 90);
        QVERIFY(qAbs(find(u"tempoLabel"_s)->property("color").value<QColor>().alphaF() - 0.85) <
                0.01);
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        type(u"1e2"_s);
        QTest::keyClick(window_, Qt::Key_Return);
        browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QVERIFY(!browses.at(0).contains(u"bpm_lo"_s));
        QCOMPARE(low->property("text").toString(), QString());

        // The readiness menu's "Not ready" entry.
        click(u"readinessMenu"_s);
        // The list sizes itself to its widest entry once open: click where the entry
        // stays, not where its first frame put it.
        QTRY_VERIFY([&] {
            for (QQuickItem* item : kit::findItems(window_->contentItem(), u"filterMenuEntry"_s)) {
                if (item->isVisible()) {
                    return true;
                }
            }
            return false;
        }());
        QVERIFY(kit::drawFrames(window_, 3));
        QQuickItem* entry = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* item : kit::findItems(window_->contentItem(), u"filterMenuEntry"_s)) {
                if (item->isVisible() &&
                    item->property("text").toString().startsWith(u"Not ready"_s)) {
                    entry = item;
                }
            }
            return entry != nullptr;
        }());
        click(entry);
        browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0).value(u"usable"_s), QVariant(false));
        QTRY_COMPARE(find(u"readinessMenu"_s)->property("title").toString(), u"NOT READY"_s);

        // "clear": texts emptied, one request without the filters, sort kept.
        click(u"filterClear"_s);
        browses = named(takeOps(), u"browse"_s);
        QCOMPARE(browses.size(), 1);
        QCOMPARE(browses.at(0), (QVariantMap{{u"op"_s, u"browse"_s},
                                             {u"page"_s, qint64(0)},
                                             {u"per_page"_s, qint64(100)},
                                             {u"sort"_s, u"name"_s}}));
        QCOMPARE(input->property("text").toString(), QString());
        QTRY_VERIFY(!showing(u"filterClear"_s));
        advance(1);
        QVERIFY(named(takeOps(), u"browse"_s).isEmpty());
    }

    // At the smallest window, with the longest texts its fields hold, each
    // row of the browser keeps its controls whole, inside the row and the
    // window and clear of each other: what gives way is the row's flexible
    // text, cut with its ellipsis.
    void rowsKeepTheirControlsWhole_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("controls"); // left to right
        QTest::addColumn<QString>("givesWay");     // the text cut to make room, if one must be
        QTest::newRow("filter bar")
            << u"filterBar"_s
            << QStringList{u"searchField"_s,   u"roleMenu"_s,   u"tempoRange"_s, u"keyMenu"_s,
                           u"readinessMenu"_s, u"folderMenu"_s, u"filterClear"_s}
            << QString(); // the search field gives way, then the folder title
        QTest::newRow("saved changes")
            << u"batchBar"_s << QStringList{u"batchSentence"_s, u"applyToKeys"_s}
            << u"batchSentence"_s;
        QTest::newRow("browse row")
            << u"row 0"_s << QStringList{u"rowPack"_s, u"rowDuration"_s, u"roleChip"_s}
            << u"rowPack"_s;
    }
    void rowsKeepTheirControlsWhole() {
        QFETCH(QString, row);
        QFETCH(QStringList, controls);
        QFETCH(QString, givesWay);
        const int menuBar = window_->property("menuBarHeight").toInt();
        window_->resize(1180, 740 + menuBar);
        const auto restore = qScopeGuard([&] { window_->resize(1440, 900 + menuBar); });
        QTRY_COMPARE(window_->width(), 1180);
        scene(u"complete"_s);
        const QString longest = u"Samples and loops for the long winter sessions, kept "_s
                                u"on the second drive from the old studio"_s;
        if (row == u"filterBar"_s) {
            // The folder with the longest title.
            QList<engine::LibRoot> roots = library_->requests().roots();
            QVERIFY(!roots.isEmpty());
            std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
                return a.displayName().size() > b.displayName().size();
            });
            library_->closeLibrary();
            library::LibFilter filter;
            filter.q = longest;
            filter.role = u"multisample"_s;
            filter.bpmLo = 200;
            filter.bpmHi = 300;
            filter.key = u"C#m"_s;
            filter.usable = false;
            filter.rootId = roots.first().id;
            library_->panel().setFilter(filter);
            library_->openLibrary();
            QTRY_COMPARE(find(u"folderMenu"_s)->property("title").toString(),
                         roots.first().displayName().toUpper());
        } else if (row == u"batchBar"_s) {
            library_->requests().setChangedSinceApply(101);
        } else {
            QList<engine::LibRow> list = library_->requests().rows();
            list.first().pack = longest;
            list.first().duration = 123.4;
            library_->requests().setRows(list);
        }
        QQuickItem* box = nullptr;
        QTRY_VERIFY((box = row.startsWith(u"row "_s) ? rowAt(0) : find(row)) != nullptr);
        standStill(find(u"libraryPanel"_s));
        QTRY_VERIFY(kit::findVisibleItem(box, controls.last()) != nullptr);
        const auto sceneRect = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF inside = sceneRect(box).intersected(QRectF(0, 0, 1180, 740 + menuBar));
        QStringList faults;
        QRectF last;
        QString lastName;
        for (const QString& name : controls) {
            QQuickItem* control = kit::findVisibleItem(box, name);
            if (control == nullptr) {
                faults << name + u" is not shown"_s;
                continue;
            }
            const QRectF rect = sceneRect(control);
            if (!inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) {
                faults << u"%1 (%2 to %3) leaves its row (%4 to %5)"_s.arg(name)
                              .arg(rect.left())
                              .arg(rect.right())
                              .arg(inside.left())
                              .arg(inside.right());
            }
            if (!lastName.isEmpty() && rect.left() < last.right() - 0.5) {
                faults << u"%1 lies over %2"_s.arg(name, lastName);
            }
            last = rect;
            lastName = name;
        }
        // A text runs past its width only where it is elided (so it ends in "…").
        QList<QQuickItem*> below{box};
        for (qsizetype i = 0; i < below.size(); ++i) {
            QQuickItem* item = below.at(i);
            below += item->childItems();
            if (item->inherits("QQuickText") && item->isVisible() &&
                item->property("elide").toInt() == 0 &&
                item->property("contentWidth").toDouble() > item->width() + 0.5) {
                faults << item->property("text").toString() + u" runs past its width"_s;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        if (givesWay.isEmpty()) {
            return;
        }
        QQuickItem* cut = kit::findVisibleItem(box, givesWay);
        QVERIFY(cut != nullptr);
        QVERIFY2(cut->property("truncated").toBool(), qPrintable(cut->property("text").toString()));
    }

    // Three clicks on BPM: ascending, descending, ascending; BARS sorts
    // nothing.
    void sortTitles() {
        scene(u"complete"_s);
        for (int i = 0; i < 3; ++i) {
            clickTitle(u"sortBpm"_s);
        }
        clickTitle(u"sortBars"_s);
        QStringList sorts;
        for (const QVariantMap& op : named(takeOps(), u"browse"_s)) {
            sorts << op.value(u"sort"_s).toString();
            QCOMPARE(op.value(u"page"_s).toLongLong(), 0);
        }
        QCOMPARE(sorts, (QStringList{u"bpm"_s, u"-bpm"_s, u"bpm"_s}));
    }

    // The column titles follow the sort wherever it goes: only the sorted
    // title is lit, its chevron down while descending.
    void sortMarkerFollows() {
        scene(u"complete"_s);
        const auto marked = [this] {
            QStringList on;
            for (const QString& name :
                 {u"sortName"_s, u"sortRole"_s, u"sortKey"_s, u"sortBpm"_s, u"sortConf"_s}) {
                QQuickItem* title = find(name);
                if (title->property("on").toBool()) {
                    on << name + u' ' +
                              kit::findItem(title, u"sortChevron"_s)->property("name").toString();
                }
            }
            return on.join(u", "_s);
        };
        QCOMPARE(marked(), u"sortName chevron.up"_s);
        clickTitle(u"sortBpm"_s);
        QTRY_COMPARE(marked(), u"sortBpm chevron.up"_s);
        clickTitle(u"sortBpm"_s);
        QTRY_COMPARE(marked(), u"sortBpm chevron.down"_s);
        clickTitle(u"sortKey"_s);
        QTRY_COMPARE(marked(), u"sortKey chevron.up"_s);
        clickTitle(u"sortName"_s);
        QTRY_COMPARE(marked(), u"sortName chevron.up"_s);
    }

    // A sortable title answers on its words only: resting beside them in
    // its column shows no hand and no help, and a click there sorts
    // nothing; on the words, all three.
    void sortTitlesAnswerOnTheirWords() {
        scene(u"complete"_s);
        for (const QString& name :
             {u"sortName"_s, u"sortRole"_s, u"sortKey"_s, u"sortBpm"_s, u"sortConf"_s}) {
            QQuickItem* title = find(name);
            QQuickItem* words = kit::findItem(title, u"sortFace"_s);
            QVERIFY(words != nullptr);
            const QPointF beside = words->mapToScene({words->width() + 6, words->height() / 2});
            QVERIFY(title->contains(title->mapFromScene(beside)));
            const QPointF on = words->mapToScene({words->width() / 2, words->height() / 2});
            for (const bool inside : {false, true}) {
                const QPointF at = inside ? on : beside;
                const QString where = name + (inside ? u" on its words"_s : u" beside"_s);
                QCOMPARE(kit::cursorAt(window_, at),
                         inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
                QVERIFY2(kit::askedToolTips(window_).contains(u"Sort"_s) == inside,
                         qPrintable(where));
                QTest::mouseClick(window_, Qt::LeftButton, {}, at.toPoint());
                QVERIFY2(named(takeOps(), u"browse"_s).isEmpty() != inside, qPrintable(where));
            }
        }
    }

    // Nothing under the open Library reacts to the pointer: over the health
    // card, between the columns and on the dim, no hover handler outside the
    // Library is hovered (so no tooltip of the surface shows).
    void nothingBeneathTakesHover() {
        scene(u"complete"_s);
        QQuickItem* layer = find(u"libraryLayerSlot"_s);
        QQuickItem* dim = find(u"libraryDim"_s);
        QVERIFY(layer != nullptr && dim != nullptr);
        const auto hoveredBeneath = [&] {
            QStringList names;
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (item == layer || item == dim || !item->isVisible()) {
                    return;
                }
                for (QObject* child : item->children()) {
                    if (child->inherits("QQuickHoverHandler") &&
                        child->property("hovered").toBool()) {
                        names << (item->objectName().isEmpty()
                                      ? QString::fromLatin1(item->metaObject()->className())
                                      : item->objectName());
                    }
                }
                for (QQuickItem* next : item->childItems()) {
                    walk(next);
                }
            };
            walk(window_->contentItem());
            return names.join(u", "_s);
        };
        QQuickItem* health = find(u"healthCard"_s);
        QQuickItem* browse = find(u"browseCard"_s);
        QVERIFY(health != nullptr && browse != nullptr);
        const QRectF healthBox = health->mapRectToScene(health->boundingRect());
        const QRectF browseBox = browse->mapRectToScene(browse->boundingRect());
        const QList<QPointF> points{
            healthBox.center(), healthBox.center() + QPointF(0, healthBox.height() / 3),
            QPointF((healthBox.right() + browseBox.left()) / 2, healthBox.center().y()),
            QPointF(8, window_->height() / 2.0), QPointF(window_->width() / 2.0, 30)};
        for (const QPointF& at : points) {
            QTest::mouseMove(window_, at.toPoint());
            QCoreApplication::processEvents();
            QVERIFY2(hoveredBeneath().isEmpty(),
                     qPrintable(u"at %1,%2: %3"_s.arg(at.x()).arg(at.y()).arg(hoveredBeneath())));
        }
    }

    // A double click that closes the Library, on the dim beside the panel or
    // on the close button, ends on the dim: its second press, while the
    // Library fades out, reaches nothing on the surface beneath.
    void aDoubleClickEndsOnTheDim_data() {
        QTest::addColumn<bool>("onClose");
        QTest::newRow("dim") << false;
        QTest::newRow("close button") << true;
    }
    void aDoubleClickEndsOnTheDim() {
        QFETCH(bool, onClose);
        scene(u"complete"_s);
        QQuickItem* dimSlot = find(u"libraryDimSlot"_s);
        QVERIFY(dimSlot != nullptr);
        const QPoint at =
            onClose ? kit::centreOf(find(u"libraryClose"_s)) : QPoint(8, window_->height() / 2);
        kit::sendMouse(window_, QEvent::MouseButtonPress, at, QTest::mouseDoubleClickInterval);
        kit::sendMouse(window_, QEvent::MouseButtonRelease, at, 40);
        QVERIFY(!library_->panel().open());
        kit::sendMouse(window_, QEvent::MouseButtonPress, at + QPoint(3, 1), 30);
        QQuickItem* grabber = window_->mouseGrabberItem();
        QVERIFY2(grabber != nullptr && dimSlot->isAncestorOf(grabber),
                 grabber != nullptr ? grabber->metaObject()->className() : "nothing");
        kit::sendMouse(window_, QEvent::MouseButtonRelease, at + QPoint(3, 1), 40);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        QVERIFY(!library_->panel().open());
        QTRY_VERIFY(!dimSlot->isVisible());
    }

    // A pick in a pop-up list reaches nothing beneath it: each filter menu's
    // entries over the rows browse once and play nothing.
    void menuPickPlaysNothing_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("role") << u"roleMenu"_s;
        QTest::newRow("readiness") << u"readinessMenu"_s;
        QTest::newRow("folder") << u"folderMenu"_s;
        QTest::newRow("key") << u"keyMenu"_s;
    }
    void menuPickPlaysNothing() {
        QFETCH(QString, menu);
        scene(u"complete"_s);
        QQuickItem* pill = find(menu);
        QVERIFY2(pill != nullptr, qPrintable(menu));
        QQuickItem* firstRow = rowAt(0);
        QVERIFY(firstRow != nullptr);
        const qreal rowsTop = firstRow->mapToScene({0, 0}).y();
        click(pill);
        // The lowest entry of the open list: it sits over the rows.
        QQuickItem* entry = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* item : kit::findItems(window_->contentItem(), u"filterMenuEntry"_s)) {
                // The list's own viewport: entries scrolled out of it do not count.
                QQuickItem* viewport = item->parentItem();
                while (viewport != nullptr && !viewport->clip()) {
                    viewport = viewport->parentItem();
                }
                const qreal bottom =
                    viewport != nullptr ? viewport->mapToScene({0, viewport->height()}).y() : 0;
                if (item->isVisible() && !item->property("text").toString().isEmpty() &&
                    item->parentItem()->mapToScene({0, 0}).y() > rowsTop &&
                    (entry == nullptr ||
                     item->mapToScene({0, 0}).y() > entry->mapToScene({0, 0}).y()) &&
                    item->parentItem()->mapToScene({0, item->parentItem()->height()}).y() <=
                        bottom) {
                    entry = item;
                }
            }
            return entry != nullptr;
        }());
        click(entry->parentItem());
        advance(0.3);
        const QList<QVariantMap> ops = takeOps();
        QVERIFY2(named(ops, u"audition"_s).isEmpty(), qPrintable(menu));
        QCOMPARE(named(ops, u"browse"_s).size(), 1);
        library_->panel().setFilter({});
    }

    // A press on an entry of an open filter list stays with its entry while
    // the entries change: with the folder list open, a press on the second
    // folder is held while the folders change; the release picks that folder
    // while it stays under the pointer, that folder or nothing once it has
    // moved, and nothing once it has gone; never another folder.
    void heldMenuPressStaysWithItsEntry_data() {
        QTest::addColumn<QList<int>>("next"); // places in the first list; -1 a new folder
        QTest::addColumn<QString>("acts");    // "yes", "no", or "yes or no"
        QTest::newRow("a folder added below") << QList<int>{0, 1, -1} << u"yes"_s;
        QTest::newRow("the folders swap") << QList<int>{1, 0} << u"yes or no"_s;
        QTest::newRow("its folder leaves") << QList<int>{0} << u"no"_s;
    }
    void heldMenuPressStaysWithItsEntry() {
        QFETCH(QList<int>, next);
        QFETCH(QString, acts);
        SecondFolderOpen open;
        openOnSecondFolder(open);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(folderanswers::holdAcrossAnswer(
            window_, open.at,
            [&] { library_->requests().applyRoots(folderanswers::answerWith(open.first, next)); },
            [this](double seconds) { advance(seconds); }));
        const std::optional<qint64> picked = library_->panel().filter().rootId;
        const QString told = u"pressed %1, picked %2"_s.arg(open.first.at(1).id)
                                 .arg(picked ? QString::number(*picked) : u"nothing"_s);
        QVERIFY2(!picked || *picked == open.first.at(1).id, qPrintable(told));
        if (acts != u"yes or no"_s) {
            QVERIFY2(picked.has_value() == (acts == u"yes"_s), qPrintable(told));
        }
        QCOMPARE(named(takeOps(), u"browse"_s).size(), picked ? 1 : 0);
        if (open.list->property("visible").toBool()) {
            QTest::keyClick(window_, Qt::Key_Escape);
            QTRY_VERIFY(!open.list->property("visible").toBool());
        }
        library_->panel().setFilter({});
    }

    // The text of the lit entry of the open filter list, empty for none.
    QString litEntry() const {
        QString lit;
        for (QQuickItem* item : kit::findItems(window_->contentItem(), u"filterMenuHighlight"_s)) {
            if (item->isVisible()) {
                lit = kit::findItem(item->parentItem(), u"filterMenuEntry"_s)
                          ->property("text")
                          .toString();
            }
        }
        return lit;
    }

    // An open filter list answers the keys as the desktop's menus do: Down
    // and Up step over the dividers and round the ends, Home and End, typed
    // letters find an entry, Return picks the lit one and closes the list.
    void menuKeys_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("keys"); // key names, or letters typed
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QString>("filter"); // the filter after Return, as text
        QTest::newRow("role: down, down, down, up")
            << u"roleMenu"_s << QStringList{"Down", "Down", "Down", "Up"} << u"drums"_s
            << u"role drums"_s;
        QTest::newRow("role: letters")
            << u"roleMenu"_s << QStringList{"p", "p"} << u"pads"_s << u"role pads"_s;
        QTest::newRow("key: End") << u"keyMenu"_s << QStringList{"End"} << u"B"_s << u"key B"_s;
        QTest::newRow("readiness: Up round the top")
            << u"readinessMenu"_s << QStringList{"Up"}
            << u"Not ready (no tempo, odd length, missing)"_s << u"usable false"_s;
    }
    void menuKeys() {
        QFETCH(QString, menu);
        QFETCH(QStringList, keys);
        QFETCH(QString, lit);
        QFETCH(QString, filter);
        scene(u"complete"_s);
        QQuickItem* pill = find(menu);
        QObject* list = pill->property("menu").value<QObject*>();
        click(pill);
        QTRY_VERIFY(list->property("opened").toBool());
        QCOMPARE(litEntry(), QString());
        const QHash<QString, Qt::Key> named{{u"Down"_s, Qt::Key_Down},
                                            {u"Up"_s, Qt::Key_Up},
                                            {u"Home"_s, Qt::Key_Home},
                                            {u"End"_s, Qt::Key_End}};
        for (const QString& k : std::as_const(keys)) {
            if (named.contains(k)) {
                QTest::keyClick(window_, named.value(k));
            } else {
                type(k);
            }
        }
        QTRY_COMPARE(litEntry(), lit);
        QTest::keyClick(window_, Qt::Key_Return);
        QTRY_VERIFY(!list->property("visible").toBool());
        const auto f = library_->panel().filter();
        QString now = u"all"_s;
        if (f.role) {
            now = u"role "_s + *f.role;
        } else if (f.key) {
            now = u"key "_s + *f.key;
        } else if (f.usable) {
            now = *f.usable ? u"usable true"_s : u"usable false"_s;
        }
        QCOMPARE(now, filter);
        QVERIFY(library_->panel().open());
        library_->panel().setFilter({});
    }

    // The folders change under the resting pointer while the list is open:
    // the lit entry is the one under the pointer, and Return picks it, as a
    // click there would.
    void menuHighlightAfterTheListChanges() {
        SecondFolderOpen open;
        openOnSecondFolder(open);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTest::mouseMove(window_, open.at);
        QTRY_COMPARE(litEntry(), open.first.at(1).displayName());
        // The two folders swap: the first now rests under the pointer.
        library_->requests().applyRoots(folderanswers::answerWith(open.first, {1, 0}));
        QTRY_COMPARE(litEntry(), open.first.at(0).displayName());
        QTest::keyClick(window_, Qt::Key_Return);
        QTRY_VERIFY(!open.list->property("visible").toBool());
        QCOMPARE(library_->panel().filter().rootId, std::optional<qint64>(open.first.at(0).id));
        library_->panel().setFilter({});
    }

    // An open filter list is the innermost thing in the Library: Escape, or a
    // click beside the list, closes the list alone. The Library stays open,
    // the row clicked plays nothing, the keys go back where they were, and
    // the next Escape closes the Library.
    void menuClosesAlone_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("fromSearch"); // the search field takes the keys first
        QTest::newRow("role, Escape") << u"roleMenu"_s << false << false;
        QTest::newRow("key, Escape") << u"keyMenu"_s << false << false;
        QTest::newRow("readiness, Escape") << u"readinessMenu"_s << false << false;
        QTest::newRow("folder, Escape") << u"folderMenu"_s << false << false;
        QTest::newRow("key, Escape, typing a search") << u"keyMenu"_s << false << true;
        QTest::newRow("role, a click on a row") << u"roleMenu"_s << true << false;
        QTest::newRow("folder, a click on a row") << u"folderMenu"_s << true << false;
    }
    void menuClosesAlone() {
        QFETCH(QString, menu);
        QFETCH(bool, byClick);
        QFETCH(bool, fromSearch);
        scene(u"complete"_s);
        QQuickItem* input = find(u"searchInput"_s);
        if (fromSearch) {
            click(input);
            QTRY_VERIFY(input->hasActiveFocus());
        }
        QQuickItem* pill = find(menu);
        QVERIFY2(pill != nullptr, qPrintable(menu));
        QObject* list = pill->property("menu").value<QObject*>();
        QVERIFY(list != nullptr);
        const bool typing = input->hasActiveFocus();
        click(pill);
        QTRY_VERIFY(list->property("opened").toBool());
        if (byClick) {
            // The name of a whole row below the list.
            const auto* frame = list->property("background").value<QQuickItem*>();
            const qreal listBottom = frame->mapToScene({0, frame->height()}).y();
            QQuickItem* view = find(u"browseList"_s);
            const qreal viewBottom = view->mapToScene({0, view->height()}).y();
            QQuickItem* below = nullptr;
            for (QQuickItem* row : rows()) {
                const QRectF box = row->mapRectToScene(row->boundingRect());
                if (box.top() > listBottom + 4 && box.bottom() < viewBottom) {
                    below = row;
                    break;
                }
            }
            QVERIFY(below != nullptr);
            click(kit::findItem(below, u"rowName"_s));
        } else {
            QTest::keyClick(window_, Qt::Key_Escape);
        }
        QTRY_VERIFY(!list->property("visible").toBool());
        QVERIFY(library_->panel().open());
        QVERIFY(named(takeOps(), u"audition"_s).isEmpty());
        QCOMPARE(input->hasActiveFocus(), typing);
        QTest::keyClick(window_, Qt::Key_Escape);
        QTRY_VERIFY(!library_->panel().open());
    }

    // The controls drawn as a capsule or a circle answer the pointer in that
    // shape only: resting just outside it (in a corner of its rectangle) the
    // pointer gets the plain cursor, no hover and no help, and a click there
    // does nothing; just inside, the hand, the hover, the help, and the click
    // acts.
    void controlsAnswerInTheirShape_data() {
        QTest::addColumn<QString>("sceneName");
        QTest::addColumn<bool>("open");        // the Library open
        QTest::addColumn<QStringList>("path"); // from the window ("row N": that row)
        QTest::addColumn<bool>("round");       // a circle, else a capsule
        QTest::addColumn<QString>("effect");   // open, close, menu, picker, or "op <name>"
        QTest::addColumn<QString>("help");     // how its tooltip begins (none: no tooltip)
        QTest::addColumn<bool>("hand");        // the pointing hand inside it
        QTest::newRow("LIBRARY button")
            << u"complete"_s << false << QStringList{u"libraryTopButton"_s} << false << u"open"_s
            << u"Library: your sample folders"_s << true;
        QTest::newRow("scan pill") << u"scanning"_s << false << QStringList{u"libraryPill"_s}
                                   << false << u"open"_s << u"A scan is running"_s << true;
        QTest::newRow("close button") << u"complete"_s << true << QStringList{u"libraryClose"_s}
                                      << true << u"close"_s << u"Close (Esc"_s << true;
        QTest::newRow("card button")
            << u"complete"_s << true << QStringList{u"rescanAll"_s} << false << u"op scan"_s
            << u"Look for new, changed and removed files"_s << true;
        QTest::newRow("page arrow") << u"scanning"_s << true << QStringList{u"pageForward"_s}
                                    << true << u"op browse"_s << QString() << false;
        QTest::newRow("filter menu") << u"complete"_s << true << QStringList{u"keyMenu"_s} << false
                                     << u"menu"_s << QString() << false;
        QTest::newRow("role chip")
            << u"complete"_s << true << QStringList{u"row 1"_s, u"roleChip"_s} << false
            << u"picker"_s << u"Relabel this file's role"_s << true;
        QTest::newRow("revert button")
            << u"relabel"_s << true << QStringList{u"row 1"_s, u"revertButton"_s} << true
            << u"op clear_override"_s << u"Revert to what Velmorin heard"_s << false;
        QTest::newRow("strip chip")
            << u"relabel"_s << true << QStringList{u"batchStrip"_s, u"stripChip"_s} << false
            << u"op relabel"_s << QString() << true;
    }
    void controlsAnswerInTheirShape() {
        QFETCH(QString, sceneName);
        QFETCH(bool, open);
        QFETCH(QStringList, path);
        QFETCH(bool, round);
        QFETCH(QString, effect);
        QFETCH(QString, help);
        QFETCH(bool, hand);
        QQuickItem* control = arrangeControl(sceneName, open, path);
        QVERIFY(control != nullptr);
        // Its rectangle's corner lies outside the shape; the middle of its
        // top edge inside it.
        const QPointF outside = control->mapToScene({1.5, 1.5});
        const QPointF inside = control->mapToScene({control->width() / 2, round ? 3.0 : 2.0});
        QList<QObject*> hovers;
        for (QObject* child : control->children()) {
            if (child->inherits("QQuickHoverHandler")) {
                hovers << child;
            }
        }
        const auto hovered = [&] {
            return std::any_of(hovers.cbegin(), hovers.cend(),
                               [](QObject* h) { return h->property("hovered").toBool(); });
        };
        const auto helps = [&](const QStringList& tips) {
            return !help.isEmpty() &&
                   std::any_of(tips.cbegin(), tips.cend(),
                               [&](const QString& t) { return t.startsWith(help); });
        };
        const auto acted = [&] { return controlActed(effect, control); };

        QTest::mouseMove(window_, QPoint(4, window_->height() - 4));
        QCOMPARE(kit::cursorAt(window_, outside), Qt::ArrowCursor);
        QVERIFY(!hovered());
        QVERIFY(!helps(kit::askedToolTips(window_)));
        QTest::mouseClick(window_, Qt::LeftButton, {}, outside.toPoint());
        QVERIFY2(!acted(), "a click outside the shape acted");

        QCOMPARE(kit::cursorAt(window_, inside), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QVERIFY(hovers.isEmpty() || hovered());
        if (!help.isEmpty()) {
            QTRY_VERIFY(helps(kit::shownToolTips(window_)));
        }
        // Back out of the shape, the pointer leaves the control.
        QCOMPARE(kit::cursorAt(window_, outside), Qt::ArrowCursor);
        QVERIFY(!hovered());
        QTest::mouseClick(window_, Qt::LeftButton, {}, inside.toPoint());
        QVERIFY2(acted(), "a click inside the shape did nothing");
        undoEffect(effect);
    }

    // A click held past the desktop's long press (0.8 s) still acts, as a
    // person who presses deliberately expects: each kind of the Library's
    // controls, held 1.5 s and let go where it was pressed.
    void aHeldClickActs_data() {
        controlsAnswerInTheirShape_data();
        const auto row = [](const char* name, const QStringList& path, const QString& effect) {
            QTest::newRow(name) << u"complete"_s << true << path << false << effect << QString()
                                << true;
        };
        row("row name", {u"row 1"_s, u"rowName"_s}, u"op audition"_s);
        row("row tick", {u"row 1"_s, u"rowTick"_s}, u"tick"_s);
        row("edit cell", {u"row 1"_s, u"bpmCell"_s, u"editValue"_s}, u"edit"_s);
    }
    void aHeldClickActs() {
        QFETCH(QString, sceneName);
        QFETCH(bool, open);
        QFETCH(QStringList, path);
        QFETCH(QString, effect);
        QQuickItem* control = arrangeControl(sceneName, open, path);
        QVERIFY(control != nullptr);
        QVERIFY(!controlActed(effect, control));
        kit::heldClick(window_, kit::centreOf(control), 1500);
        QVERIFY2(controlActed(effect, control), "a click held 1.5 s did nothing");
        undoEffect(effect);
    }

    // The first-run card over the rows keeps the pointer to itself: resting
    // on it hovers no row beneath, asks for no row's help and shows the plain
    // cursor, though a row's key cell lies beneath; a click plays nothing.
    void welcomeCardKeepsThePointer() {
        scene(u"complete"_s);
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QQuickItem* card = find(u"welcomeCard"_s);
        QTRY_VERIFY(card->isVisible() && card->opacity() == 1);
        standStill(card);
        const QRectF cardBox = card->mapRectToScene(card->boundingRect());
        QQuickItem* playRow = find(u"welcomePlayRow"_s);
        const QRectF playBox = playRow->mapRectToScene(playRow->boundingRect());
        // The middle of a row's key value under the card, away from its buttons.
        QPointF at(-1, -1);
        for (QQuickItem* row : rows()) {
            QQuickItem* value = kit::findItem(kit::findItem(row, u"keyCell"_s), u"editValue"_s);
            const QPointF centre = value->mapToScene({value->width() / 2, value->height() / 2});
            if (cardBox.adjusted(8, 8, -8, -8).contains(centre) &&
                !playBox.adjusted(-8, -8, 8, 8).contains(centre)) {
                at = centre;
                break;
            }
        }
        QVERIFY(at.x() >= 0);
        QCOMPARE(kit::cursorAt(window_, at), Qt::ArrowCursor);
        for (QQuickItem* row : rows()) {
            QVERIFY2(!row->property("hovered").toBool(),
                     qPrintable(row->property("name").toString()));
        }
        QVERIFY(kit::askedToolTips(window_).isEmpty());
        QTest::mouseClick(window_, Qt::LeftButton, {}, at.toPoint());
        QVERIFY(named(takeOps(), u"audition"_s).isEmpty());
        QVERIFY(!library_->panel().editOpen());
        library_->firstRun().setWelcome(WelcomeStage::None);
    }

    // The first-run badge is a faint disc of the accent: its glow is the
    // shadow of that disc and its symbol, not a full-strength disc under it.
    void welcomeBadgeStaysFaint() {
        scene(u"complete"_s);
        library_->firstRun().setWelcome(WelcomeStage::Ready);
        QQuickItem* badge = find(u"welcomeBadge"_s);
        QTRY_VERIFY(badge != nullptr && find(u"welcomeCard"_s)->opacity() == 1);
        standStill(find(u"welcomeCard"_s));
        QVERIFY(kit::drawFrames(window_, 3));
        const QImage image = window_->grabWindow();
        const qreal dpr = image.devicePixelRatio();
        const auto pixel = [&](QPointF at) { return image.pixelColor((at * dpr).toPoint()); };
        // Inside the disc below its symbol, and beside the disc on the card.
        const QColor inside = pixel(badge->mapToScene({badge->width() / 2, badge->height() - 5}));
        const QColor beside = pixel(badge->mapToScene({-14, badge->height() / 2}));
        QColor accent = badge->property("color").value<QColor>();
        accent.setAlphaF(1);
        // How much of the accent lies over the card there, on the channel
        // where the accent and the card differ most.
        const auto share = [&](auto channel) {
            return (channel(inside) - channel(beside)) / (channel(accent) - channel(beside));
        };
        const double r = std::abs(accent.redF() - beside.redF());
        const double g = std::abs(accent.greenF() - beside.greenF());
        const double mix = r >= g ? share([](const QColor& c) { return c.redF(); })
                                  : share([](const QColor& c) { return c.greenF(); });
        QVERIFY2(mix > 0.08 && mix < 0.3, qPrintable(QString::number(mix)));
        library_->firstRun().setWelcome(WelcomeStage::None);
    }

    // A tap on a row plays it once (the bars move only then), again stops it;
    // the tick does not play.
    void auditionAndTick() {
        scene(u"complete"_s);
        QQuickItem* row = rowAt(0);
        QVERIFY(row != nullptr);
        const qint64 id = library_->requests().rows().at(row->property("index").toInt()).id;
        click(kit::findItem(row, u"rowTick"_s));
        QCOMPARE(library_->panel().selection(), QSet<qint64>{id});
        QVERIFY(takeOps().isEmpty());
        QVERIFY(kit::findItem(row, u"playingBars"_s)->property("item").value<QObject*>() ==
                nullptr);

        click(kit::findItem(row, u"rowName"_s));
        QList<QVariantMap> ops = takeOps();
        QCOMPARE(named(ops, u"audition"_s).size(), 1);
        QCOMPARE(named(ops, u"audition"_s).at(0).value(u"file_id"_s).toLongLong(), id);
        QTRY_VERIFY(row->property("playing").toBool());
        QObject* bars = kit::findItem(row, u"playingBars"_s)->property("item").value<QObject*>();
        QVERIFY(bars != nullptr);
        const int frames = bars->property("frames").toInt();
        QTRY_VERIFY(bars->property("frames").toInt() > frames + 2);
        click(kit::findItem(row, u"rowName"_s));
        QCOMPARE(named(takeOps(), u"audition_stop"_s).size(), 1);
        advance(0.3); // the mock's next block
        QTRY_VERIFY(!row->property("playing").toBool());
        QTRY_VERIFY(kit::findItem(row, u"playingBars"_s)->property("item").value<QObject*>() ==
                    nullptr);
        library_->panel().clearSelection();
    }

    // A press stays with the file it began on. A press on the third row's
    // name (it plays the file) or tick (it selects it) is held while the
    // page changes: the release acts on that file while it stays under the
    // pointer, on that file or on nothing once it has moved away, and on
    // nothing once it has left; never on another file.
    void heldPressStaysWithItsFile_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("acts"); // "yes", "no", or "yes or no"
        for (const QString& control : {u"rowName"_s, u"rowTick"_s}) {
            const QByteArray name = control.toLatin1();
            QTest::addRow("%s, a file comes in above", name.data())
                << control << u"above"_s << u"yes or no"_s;
            QTest::addRow("%s, its file leaves", name.data()) << control << u"leaves"_s << u"no"_s;
            QTest::addRow("%s, another file takes its place", name.data())
                << control << u"replaced"_s << u"no"_s;
            QTest::addRow("%s, the next page", name.data()) << control << u"page"_s << u"no"_s;
            QTest::addRow("%s, the same page again", name.data())
                << control << u"same"_s << u"yes"_s;
        }
    }
    void heldPressStaysWithItsFile() {
        QFETCH(QString, control);
        QFETCH(QString, change);
        QFETCH(QString, acts);
        scene(u"complete"_s);
        const QList<engine::LibRow> shown = library_->requests().rows();
        QQuickItem* row = rowAt(2);
        QVERIFY(row != nullptr && shown.size() > 10);
        const qint64 pressed = shown.at(2).id;
        QQuickItem* target = kit::findItem(row, control);
        const QPoint at = target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        QTest::mousePress(window_, Qt::LeftButton, {}, at);
        advance(0.2);
        QList<engine::LibRow> next = shown;
        if (change == u"above"_s) {
            engine::LibRow newcomer = shown.at(0);
            newcomer.id = 900001;
            newcomer.name = u"newcomer.wav"_s;
            next.prepend(newcomer);
            library_->requests().setRows(next);
        } else if (change == u"leaves"_s) {
            next.removeAt(2);
            library_->requests().setRows(next);
        } else if (change == u"replaced"_s) {
            next[2].id = 900002;
            next[2].name = u"newcomer.wav"_s;
            library_->requests().setRows(next);
        } else if (change == u"page"_s) {
            for (engine::LibRow& other : next) {
                other.id += 900000;
            }
            library_->requests().showPage(next);
        } else {
            library_->requests().setRows(next);
        }
        QVERIFY(kit::drawFrames(window_, 2));
        advance(0.2);
        QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
        // The files acted on: played, or selected.
        QList<qint64> actedOn;
        for (const QVariantMap& op : named(takeOps(), u"audition"_s)) {
            actedOn << op.value(u"file_id"_s).toLongLong();
        }
        for (const qint64 id : library_->panel().selection()) {
            actedOn << id;
        }
        const QString told = u"pressed %1, acted on %2"_s.arg(pressed).arg(
            actedOn.isEmpty() ? u"nothing"_s : QString::number(actedOn.first()));
        QVERIFY2(actedOn.size() <= 1, qPrintable(told));
        QVERIFY2(actedOn.isEmpty() || actedOn.first() == pressed, qPrintable(told));
        if (acts != u"yes or no"_s) {
            QVERIFY2(actedOn.isEmpty() == (acts == u"no"_s), qPrintable(told));
        }
        library_->panel().clearSelection();
    }

    // Rows put aside and shown again with no press held stay on: a row
    // turned off and on costs each of its items a change, at every row a
    // scroll or a page turn brings in.
    void rowsStayOnAcrossAPageTurnWithNoPressHeld() {
        scene(u"complete"_s);
        QList<engine::LibRow> next = library_->requests().rows();
        QVERIFY(next.size() > 10);
        std::vector<std::unique_ptr<QSignalSpy>> switched;
        for (int index = 0; index < 6; ++index) {
            QQuickItem* row = rowAt(index);
            QVERIFY(row != nullptr && row->isEnabled());
            switched.push_back(std::make_unique<QSignalSpy>(row, &QQuickItem::enabledChanged));
        }
        for (engine::LibRow& other : next) {
            other.id += 900000;
        }
        library_->requests().showPage(next);
        QVERIFY(kit::drawFrames(window_, 2));
        for (const auto& spy : switched) {
            QCOMPARE(spy->count(), 0);
        }
        QTRY_VERIFY(rowAt(0) != nullptr && rowAt(0)->isEnabled());
    }

    // Resting on a row shows one help text: a control's own where the
    // pointer is on one, the row's everywhere else.
    void rowHelpGivesWayToItsControls_data() {
        QTest::addColumn<QStringList>("path"); // from the row to the place
        QTest::addColumn<QString>("help");     // how the one tooltip begins
        QTest::newRow("role chip")
            << QStringList{u"roleChip"_s} << u"Relabel this file's role (now "_s;
        QTest::newRow("key value")
            << QStringList{u"keyCell"_s, u"editValue"_s} << u"Edit the key"_s;
        QTest::newRow("tick") << QStringList{u"rowTick"_s} << u"Select for a batch relabel"_s;
        QTest::newRow("name") << QStringList{u"rowName"_s}
                              << u"Click to hear it once (the song is not touched)"_s;
    }
    void rowHelpGivesWayToItsControls() {
        QFETCH(QStringList, path);
        QFETCH(QString, help);
        scene(u"complete"_s);
        QQuickItem* place = rowAt(1);
        for (const QString& name : path) {
            place = kit::findItem(place, name);
            QVERIFY2(place != nullptr, qPrintable(name));
        }
        QVERIFY(kit::shownToolTips(window_).isEmpty());
        QTest::mouseMove(window_, kit::centreOf(place) + QPoint(1, 0));
        QTest::mouseMove(window_, kit::centreOf(place));
        QTRY_VERIFY(!kit::shownToolTips(window_).isEmpty());
        // The row's help and its controls' rest on the same timings: by the
        // time one shows, any other the pointer rests on has been asked for.
        const QStringList shown = kit::shownToolTips(window_);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(help), qPrintable(shown.first()));
        QCOMPARE(kit::askedToolTips(window_), shown);
    }

    // The role chip opens the strip under its row only; a pick relabels that
    // one file. A tempo edit that does not parse explains; revert sends
    // clear_override.
    void pickerEditAndRevert() {
        scene(u"complete"_s);
        QQuickItem* row = rowAt(1);
        const qint64 id = library_->requests().rows().at(row->property("index").toInt()).id;
        click(kit::findItem(row, u"roleChip"_s));
        QCOMPARE(library_->panel().pickerFor(), std::optional<qint64>(id));
        QTRY_VERIFY(kit::findItem(row, u"rowRoleStrip"_s) != nullptr);
        // The strip fades in with its slot.
        QTRY_VERIFY(kit::findItem(row, u"rowRoleStrip"_s)->parentItem()->opacity() > 0.99);
        // Only the picked row shows its strip (the others make none).
        const QQuickItem* other = kit::findItem(rowAt(0), u"rowRoleStrip"_s);
        QVERIFY(other == nullptr || other->parentItem()->opacity() < 0.01);
        QQuickItem* bass = nullptr;
        for (QQuickItem* chip : kit::findItems(row, u"stripChip"_s)) {
            if (chip->property("role").toString() == u"bass"_s) {
                bass = chip;
            }
        }
        // The rows below have made room for the strip (the list lays them
        // out a frame after the row has grown).
        const QQuickItem* strip = kit::findItem(row, u"rowRoleStrip"_s);
        QTRY_VERIFY(rowAt(2)->mapToScene({0, 0}).y() >=
                    strip->mapToScene({0, strip->height()}).y());
        click(bass);
        QList<QVariantMap> relabels = named(takeOps(), u"relabel"_s);
        QCOMPARE(relabels.size(), 1);
        QCOMPARE(relabels.at(0).value(u"file_id"_s).toLongLong(), id);
        QCOMPARE(relabels.at(0).value(u"role"_s).toString(), u"bass"_s);
        QCOMPARE(library_->panel().pickerFor(), std::optional<qint64>());
        QTRY_COMPARE(library_->requests().changedSinceApply(), 1);
        QTRY_VERIFY(showing(u"batchBar"_s));

        // A tempo that is not a number: the note, nothing sent.
        QQuickItem* bpm = kit::findItem(rowAt(0), u"bpmCell"_s);
        click(kit::findItem(bpm, u"editValue"_s));
        QVERIFY(library_->panel().editOpen());
        QQuickItem* input = nullptr;
        QTRY_VERIFY((input = kit::findItem(bpm, u"editInput"_s)) != nullptr &&
                    input->hasActiveFocus());
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        type(u"1e"_s);
        QTest::keyClick(window_, Qt::Key_Return);
        QVERIFY(!library_->panel().editOpen());
        QCOMPARE(library_->panel().noteText(), u"tempo must be a number between 20 and 400"_s);
        QVERIFY(named(takeOps(), u"relabel"_s).isEmpty());

        // 120,5 is sent as 120.5.
        click(kit::findItem(bpm, u"editValue"_s));
        QTRY_VERIFY((input = kit::findItem(bpm, u"editInput"_s)) != nullptr &&
                    input->hasActiveFocus());
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        type(u"120,5"_s);
        QTest::keyClick(window_, Qt::Key_Return);
        relabels = named(takeOps(), u"relabel"_s);
        QCOMPARE(relabels.size(), 1);
        QCOMPARE(relabels.at(0).value(u"bpm"_s).toDouble(), 120.5);

        // The corrected row shows YOU; revert sends clear_override.
        QQuickItem* revert = nullptr;
        QTRY_VERIFY(showing(row, u"revertButton"_s));
        revert = kit::findVisibleItem(row, u"revertButton"_s);
        click(revert);
        const QList<QVariantMap> clears = named(takeOps(), u"clear_override"_s);
        QCOMPARE(clears.size(), 1);
        QCOMPARE(clears.at(0).value(u"file_id"_s).toLongLong(), id);
        QTRY_VERIFY(!showing(row, u"revertButton"_s));
    }

    // The open key or tempo field glows in aqua around its edge: beside it
    // the light fades step by step over a few points (a blur, not a line),
    // against the same place while the field is closed.
    void openFieldGlows() {
        scene(u"complete"_s);
        // The second row's, clear of the list's top edge.
        QQuickItem* cell = kit::findItem(rowAt(1), u"keyCell"_s);
        QQuickItem* value = kit::findItem(cell, u"editValue"_s);
        QVERIFY(cell != nullptr && value != nullptr);
        standStill(cell);
        // The pointer rests on the value in both pictures.
        const QPoint on = value->mapToScene({value->width() / 2, value->height() / 2}).toPoint();
        QTest::mouseMove(window_, on);
        QVERIFY(kit::drawFrames(window_, 3));
        const QImage closed = window_->grabWindow();
        QTest::mouseClick(window_, Qt::LeftButton, {}, on);
        QQuickItem* input = nullptr;
        QTRY_VERIFY((input = kit::findItem(cell, u"editInput"_s)) != nullptr &&
                    input->hasActiveFocus());
        QVERIFY(kit::drawFrames(window_, 3));
        const QImage open = window_->grabWindow();
        const qreal dpr = open.devicePixelRatio();
        // The field is 58 × 20 at the cell's top left; `gap` points above
        // it and left of it, what the open field adds.
        const auto added = [&](double gap) {
            QList<QColor> more;
            for (const QPointF at : {QPointF(29, -gap), QPointF(-gap, 10)}) {
                const QPoint p = (cell->mapToScene(at) * dpr).toPoint();
                const QColor before = closed.pixelColor(p);
                const QColor after = open.pixelColor(p);
                more << QColor::fromRgb(std::max(after.red() - before.red(), 0),
                                        std::max(after.green() - before.green(), 0),
                                        std::max(after.blue() - before.blue(), 0));
            }
            return more;
        };
        const QList<QColor> near = added(1.5);
        const QList<QColor> mid = added(3.5);
        const QList<QColor> far = added(10);
        for (qsizetype side = 0; side < near.size(); ++side) {
            const QString seen = u"side %1: %2, %3, %4"_s.arg(side).arg(
                near.at(side).name(), mid.at(side).name(), far.at(side).name());
            // Aqua: green and blue lit far more than red.
            QVERIFY2(near.at(side).green() >= 10 && near.at(side).blue() >= 8 &&
                         near.at(side).red() * 2 < near.at(side).green(),
                     qPrintable(seen));
            QVERIFY2(mid.at(side).green() > 0 && mid.at(side).green() < near.at(side).green(),
                     qPrintable(seen));
            QVERIFY2(far.at(side).green() <= 1, qPrintable(seen));
        }
    }

    // A double click on a role in a row's strip relabels that file once: the
    // strip fades out after the first click and takes the second, which
    // reaches neither a chip nor the row beneath. While it fades, a click
    // where the next row slides up under it auditions nothing.
    void fadingStripTakesNoClick() {
        scene(u"complete"_s);
        QQuickItem* row = rowAt(1);
        const qint64 id = library_->requests().rows().at(row->property("index").toInt()).id;
        click(kit::findItem(row, u"roleChip"_s));
        QTRY_VERIFY(kit::findItem(row, u"rowRoleStrip"_s) != nullptr);
        const QPointer<QQuickItem> strip = kit::findItem(row, u"rowRoleStrip"_s);
        QQuickItem* slot = strip->parentItem();
        QTRY_VERIFY(slot->opacity() > 0.99);
        QTRY_VERIFY(rowAt(2)->mapToScene({0, 0}).y() >=
                    strip->mapToScene({0, strip->height()}).y());
        QQuickItem* bass = nullptr;
        for (QQuickItem* chip : kit::findItems(row, u"stripChip"_s)) {
            if (chip->property("role").toString() == u"bass"_s) {
                bass = chip;
            }
        }
        QVERIFY(bass != nullptr);
        // The strip's fade and the row's shrinking, slowed alike, so that a
        // click lands while the next row has slid under the strip.
        for (QObject* behavior : row->findChildren<QObject*>()) {
            if (qstrcmp(behavior->metaObject()->className(), "QQuickBehavior") == 0) {
                behavior->property("animation").value<QObject*>()->setProperty("duration", 4000);
            }
        }
        takeOps();

        kit::handDoubleClick(window_, kit::centreOf(bass));
        const QList<QVariantMap> ops = takeOps();
        const QList<QVariantMap> relabels = named(ops, u"relabel"_s);
        QCOMPARE(relabels.size(), 1);
        QCOMPARE(relabels.at(0).value(u"file_id"_s).toLongLong(), id);
        QVERIFY(named(ops, u"audition"_s).isEmpty());

        // The next row slides up under the fading strip's lower edge.
        const QPoint low = slot->mapToScene({slot->width() / 2, 33 - 3}).toPoint();
        const auto fading = [&] { return !strip.isNull() && slot->opacity() > 0; };
        QTRY_VERIFY(!fading() || rowAt(2)->mapToScene({0, 0}).y() < low.y() - 2);
        if (fading()) {
            QTest::mouseClick(window_, Qt::LeftButton, {}, low);
            QCOMPARE(takeOps(), QList<QVariantMap>());
            QCOMPARE(library_->panel().auditionLocal(), std::nullopt);
            QCOMPARE(library_->panel().pickerFor(), std::nullopt);
            QVERIFY(!library_->panel().editOpen());
            QVERIFY(library_->panel().selection().isEmpty());
        }
        QTRY_VERIFY(kit::findItem(row, u"rowRoleStrip"_s) == nullptr);
    }

    // The relabel scene: three ticked and a picker open; BASS for all three
    // sends three relabels and empties the ticks; APPLY gives its note and
    // the bar goes.
    void batchRelabel() {
        scene(u"relabel"_s);
        advance(0.5);
        QTRY_COMPARE(library_->panel().selection().size(), 3);
        QTRY_VERIFY(library_->panel().pickerFor().has_value());
        QTRY_COMPARE(text(u"batchCount"_s), u"3 SELECTED"_s);
        kit::screenshot(window_, u"library-relabel-1440"_s, 700);
        const QSet<qint64> ticked = library_->panel().selection();
        QQuickItem* strip = find(u"batchStrip"_s);
        QQuickItem* bass = nullptr;
        for (QQuickItem* chip : kit::findItems(strip, u"stripChip"_s)) {
            if (chip->property("role").toString() == u"bass"_s) {
                bass = chip;
            }
        }
        click(bass);
        QVERIFY(library_->panel().selection().isEmpty());
        QVERIFY(!library_->panel().pickerFor().has_value());
        const QList<QVariantMap> relabels = named(takeOps(), u"relabel"_s);
        QSet<qint64> sent;
        for (const QVariantMap& op : relabels) {
            QCOMPARE(op.value(u"role"_s).toString(), u"bass"_s);
            sent.insert(op.value(u"file_id"_s).toLongLong());
        }
        QCOMPARE(sent, ticked);
        QTRY_COMPARE(library_->requests().changedSinceApply(), 3);
        QTRY_COMPARE(text(u"batchSentence"_s),
                     u"3 changes saved. The keys pick them up when you apply them (the song "
                     "keeps playing)."_s);
        click(u"applyToKeys"_s);
        QCOMPARE(named(takeOps(), u"rebuild"_s).size(), 1);
        QTRY_COMPARE(library_->panel().noteText(), u"the keys use your labels from the next bar"_s);
        QTRY_VERIFY(!showing(u"batchBar"_s));
    }

    // A role strip too narrow for its chips (the smaller window) scrolls
    // sideways under the mouse wheel, turned down and then up.
    void roleStripScrollsByWheel() {
        scene(u"complete"_s);
        const int menuBar = window_->property("menuBarHeight").toInt();
        window_->resize(1180, 740 + menuBar);
        QQuickItem* row = rowAt(1);
        QVERIFY(row != nullptr);
        click(kit::findItem(row, u"roleChip"_s));
        QQuickItem* chips = nullptr;
        QTRY_VERIFY((chips = kit::findItem(row, u"roleStripChips"_s)) != nullptr);
        QTRY_VERIFY(chips->property("contentWidth").toReal() > chips->width() + 1);
        const auto contentX = [chips] { return chips->property("contentX").toReal(); };
        QCOMPARE(contentX(), 0.0);
        const auto turn = [&](int delta) {
            const QPointF at = chips->mapToScene({chips->width() / 2, chips->height() / 2});
            QWheelEvent wheel(at, window_->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window_, &wheel);
        };
        turn(-120);
        QTRY_VERIFY(contentX() > 0);
        const qreal down = contentX();
        turn(120);
        QTRY_VERIFY(contentX() < down);
        library_->panel().setPickerFor(std::nullopt);
        window_->resize(1440, 900 + menuBar);
    }

    // Until the scan has counted its files, the job bar's sweep moves on a
    // song that is not playing too (the window's motion off).
    void sweepNeverPauses() {
        scene(u"scanning"_s);
        QTRY_VERIFY(!shell_->windowState()->motion());
        engine::LibraryWire wire = library_->requests().wire();
        QVERIFY(wire.job.has_value());
        wire.job->total.reset();
        wire.job->phase = u"walk"_s;
        library_->requests().setWire(wire);
        QQuickItem* sweep = nullptr;
        QTRY_VERIFY((sweep = find(u"jobSweep"_s)) != nullptr && sweep->isVisible());
        const int frames = sweep->property("frames").toInt();
        QTRY_VERIFY(sweep->property("frames").toInt() > frames + 3);
    }

    // The sweep stands where the client's clock puts it (not the wall
    // clock's): 200 wide, the 80-wide capsule crosses 280 every 1.6 s.
    void sweepFollowsTheClientsClock_data() {
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("lit");
        QTest::addColumn<int>("dark");
        QTest::newRow("half way: 60 to 140") << 1000.8 << 100 << 20;
        QTest::newRow("a quarter: -10 to 70") << 1000.4 << 20 << 100;
    }

    void sweepFollowsTheClientsClock() {
        QFETCH(double, now);
        QFETCH(int, lit);
        QFETCH(int, dark);
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(200, 8);
        library::SweepBar bar(window.contentItem());
        bar.setSize({200, 8});
        bar.setColor(Qt::white);
        bar.setClient(client_);
        const double before = time_->now();
        time_->setNow(now);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grabWindow();
        time_->setNow(before);
        QCOMPARE(image.pixelColor(lit, 4), QColor(Qt::white));
        QCOMPARE(image.pixelColor(dark, 4), QColor(Qt::black));
    }

    void screenshots() {
        if (qEnvironmentVariableIsEmpty("VELMORIN_TEST_SCREENSHOTS")) {
            QSKIP("no screenshot folder");
        }
        scene(u"complete"_s);
        QVERIFY(kit::screenshot(window_, u"library-cards-complete-1440"_s, 700));
    }
};

VELMORIN_TEST(tst_librarycards, LibraryCardsTest, Gui)
#include "tst_librarycards.moc"
