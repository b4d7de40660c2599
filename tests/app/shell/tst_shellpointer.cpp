// The shell's views as a person's pointer and keys meet them in the main
// window: each control answers in its own shape only (hover, help, cursor and
// click), what floats over the song map takes its own clicks and hover, a
// key inside a dialog or menu stays there, and the start-up error copies.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "MainWindowRig.h"
#include "MapSongs.h"
#include "Screenshots.h"
#include "ShownFiles.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "Toasts.h"
#include "ViewHarness.h"
#include "app/chrome/ToastStyle.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "songfiles/model/PreferencesModel.h"
#include "songfiles/model/SongFiles.h"
#include "songmap/model/MapHints.h"
#include "summon/model/SummonModel.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

using engine::EnginePhase;
using engine::Toast;
using namespace Qt::StringLiterals;

namespace {

// The controls whose hit area is a shape of their own.
enum class Control {
    Relaunch,
    Reveal,
    ToastClose,
    StartFresh,
    Recover,
    SummonPlus,
    ExportPlus,
    MockReview,
    MockRec,
    UnsavedDot,
    PrefsDefault,
};

// A control made ready: where it is, what it says on rest and whether a
// click on it has acted.
struct Arranged {
    QQuickWindow* window = nullptr;
    QQuickItem* item = nullptr;
    QString help;                // its tooltip
    bool hand = true;            // a button: the pointing hand
    std::function<bool()> acted; // none: it does nothing on a click
};

} // namespace

class ShellPointerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::MainWindowRig> app_;
    int relaunches_ = 0;
    const kit::ShownFiles* shownFiles_ = nullptr;

    QQuickWindow* window() const { return app_->window(); }
    engine::EngineClient& client() const { return *app_->client(); }
    app::Features& features() const { return *app_->features(); }
    songfiles::SongFiles& songFiles() const { return *features().songFiles(); }
    QQuickItem* item(const char* name) const { return app_->item(name); }

    // The visible toast rows, top first, once all have slid in.
    QList<QQuickItem*> settledRows() const {
        QList<QQuickItem*> rows;
        for (QQuickItem* row : kit::findItems(window()->contentItem(), u"toastRow"_s)) {
            if (row->isVisible()) {
                if (row->opacity() < 1) {
                    return {};
                }
                rows << row;
            }
        }
        std::sort(rows.begin(), rows.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        // The rows move with a spring that runs on after they are opaque:
        // they have settled once they stand in their places, top down.
        double place = 0;
        for (const QQuickItem* row : std::as_const(rows)) {
            if (qAbs(row->y() - place) > 1e-6) {
                return {};
            }
            const QQuickItem* view = row->parentItem()->parentItem();
            place += row->height() + view->property("spacing").toDouble();
        }
        return rows;
    }

    void live() {
        kit::ClientSetters(client()).setPhase(EnginePhase::live());
        QVERIFY(app_->showSurface());
    }

    void closeSummon() {
        if (features().summon()->conversation().open()) {
            features().summon()->closeSummon();
        }
        QTRY_VERIFY(!app_->shown("summonDim"));
    }

    QQuickItem* footer() const { return item("footerSlot")->childItems().value(0); }

    // A person's click: the pointer moves there, then clicks.
    void clickAt(const QPoint& at) const {
        QTest::mouseMove(window(), at);
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    }

    // Opens "File", "Edit" or "Help" with a click on its title; the name of
    // an item it shows.
    QString openBarMenu(const QString& menu) const {
        const int index = menu == u"Edit" ? 1 : (menu == u"Help" ? 2 : 0);
        auto* title = qvariant_cast<QQuickItem*>(app_->eval(u"menuBar.itemAt(%1)"_s.arg(index)));
        if (title != nullptr) {
            clickAt(kit::centreOf(title));
        }
        return menu == u"Edit"   ? u"preferencesMenuItem"_s
               : menu == u"Help" ? u"helpMenuItem"_s
                                 : u"fileNew"_s;
    }

    // The keys where a window just shown has them: on its content, nothing
    // in it focused.
    void keysOnTheContent() {
        auto* content = qvariant_cast<QQuickItem*>(app_->eval(u"contentItem"_s));
        QVERIFY(content != nullptr);
        content->forceActiveFocus();
        for (QQuickItem* f = window()->activeFocusItem(); f != nullptr && f != content;
             f = window()->activeFocusItem()) {
            f->setFocus(false);
            QVERIFY(window()->activeFocusItem() != f);
        }
        QCOMPARE(window()->activeFocusItem(), content);
    }

    // The pixel of an item nearest one of its corners and inside its
    // rectangle (at most half a point from both edges): outside a circle or
    // a capsule drawn in that rectangle.
    static QPoint cornerPixel(const QQuickItem* item) {
        const QPointF from = item->mapToScene(QPointF(0, 0));
        const QPointF to = item->mapToScene(QPointF(item->width(), item->height()));
        const auto nearEdge = [](double low, double high) {
            const double first = std::ceil(low);
            const double last = std::floor(high);
            return static_cast<int>(first - low <= high - last ? first : last);
        };
        return {nearEdge(from.x(), to.x()), nearEdge(from.y(), to.y())};
    }

    // Sets a control up as a player finds it.
    void arrange(Control control, Arranged& a) {
        a.window = window();
        switch (control) {
        case Control::Relaunch:
            kit::ClientSetters(client()).setConnected(false);
            kit::ClientSetters(client()).setPhase(
                EnginePhase::failed(u"The sound engine stopped."_s));
            a.help = u"Start the sound engine again"_s;
            a.acted = [this, before = relaunches_] { return relaunches_ > before; };
            a.item = item("relaunchButton");
            break;
        case Control::Reveal:
        case Control::ToastClose: {
            live();
            client().toast(kit::makeToast(Toast::Kind::Exported, u"Exported mix"_s,
                                          u"song.wav · 2:14"_s, u"/tmp/song.wav"_s),
                           60);
            QList<QQuickItem*> rows;
            QTRY_COMPARE((rows = settledRows()).size(), 1);
            if (control == Control::Reveal) {
                a.item = kit::findItem(rows.first(), u"toastReveal"_s);
                a.help = app::revealTooltip(false);
                a.acted = [this, before = shownFiles_->calls.size(),
                           posted = app_->wire().named(u"reveal"_s).size()] {
                    return shownFiles_->calls.size() > before ||
                           app_->wire().named(u"reveal"_s).size() > posted;
                };
            } else {
                a.item = kit::findItem(rows.first(), u"toastClose"_s);
                a.acted = [this] { return client().toasts()->visible().isEmpty(); };
            }
            break;
        }
        case Control::StartFresh:
        case Control::Recover: {
            QJsonObject song = kit::songBlock();
            song.insert(u"autosave"_s, kit::autosaveBlock(u"/autosave/%1"_s.arg(int(control)), 12,
                                                          96, true, u"not a date"_s));
            kit::applySnapshot(client(), kit::stepsSnapshot(0, song));
            live();
            closeSummon();
            QQuickItem* card = item("recoverCard");
            QTRY_VERIFY(card != nullptr && card->property("progress").toDouble() == 1.0);
            const bool fresh = control == Control::StartFresh;
            a.item = item(fresh ? "startFreshButton" : "recoverButton");
            a.help = fresh ? songFiles().startFreshTooltipText() : songFiles().recoverTooltipText();
            a.acted = [this] { return !songFiles().hasRecoverOffer(); };
            break;
        }
        case Control::SummonPlus:
            live();
            closeSummon();
            a.item = item("summonPlus");
            a.help = u"Summon (Ctrl+K)"_s;
            a.acted = [this] { return features().summon()->conversation().open(); };
            break;
        case Control::ExportPlus:
            live();
            app_->shell().windowState()->setExportMenuOpen(false);
            a.item = item("exportPlus");
            a.help = u"Export (same menu as EXPORT in the transport)"_s;
            a.acted = [this] { return app_->shell().windowState()->exportMenuOpen(); };
            break;
        case Control::MockReview:
        case Control::MockRec: {
            live();
            const bool review = control == Control::MockReview;
            footer()->setProperty(review ? "mockReview" : "mockRec", true);
            a.item = item(review ? "mockReviewBadge" : "mockRecBadge");
            a.help = review ? u"Listening back is simulated in the app; nothing is replayed."_s
                            : u"Recording is simulated in the app; nothing is recorded."_s;
            a.hand = false;
            break;
        }
        case Control::UnsavedDot:
            kit::applySnapshot(client(),
                               kit::stepsSnapshot(3, kit::songBlock(u"/songs/a/song.velmorin"_s,
                                                                    true, u"Night drive"_s)));
            live();
            closeSummon();
            QTRY_VERIFY(app_->shown("unsavedDot"));
            a.item = item("unsavedDot");
            a.help = songFiles().unsavedDotTooltip();
            a.hand = false;
            break;
        case Control::PrefsDefault: {
            live();
            app_->shell().showPreferences();
            QQuickWindow* prefs = nullptr;
            QTRY_VERIFY((prefs = kit::topLevelWindow(u"preferencesWindow"_s)) != nullptr &&
                        prefs->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(prefs));
            songFiles().preferences()->chooseTakesFolder(QVariant(QDir::tempPath()));
            a.window = prefs;
            a.item = kit::findItem(prefs, u"defaultTakes"_s);
            QTRY_VERIFY(a.item != nullptr && a.item->isVisible());
            a.help = u"Takes inside the Output folder"_s;
            a.acted = [this] { return !songFiles().preferences()->takesDirChosen(); };
            break;
        }
        }
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(u"Basic"_s);
        qputenv("VELMORIN_NO_LOOP", "1");
        app_ = kit::MainWindowRig::offline();
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        app_->shell().setRelaunch([this] { ++relaunches_; });
        auto desktop = std::make_unique<kit::ShownFiles>();
        shownFiles_ = desktop.get();
        app_->link()->exporter().setDesktop(std::move(desktop));
        // A song map under the toasts and the recover card.
        kit::ClientSetters(client()).setMap(mapsongs::eightOptions());
    }

    void cleanupTestCase() { app_.reset(); }

    void cleanup() {
        closeSummon();
        for (const engine::Toast& t : client().toasts()->visible()) {
            client().dismissToast(std::optional<QUuid>(t.id));
        }
        // The next case's rows come in on their own, not beside leaving ones.
        const auto rowsShown = [this] {
            const QList<QQuickItem*> all = kit::findItems(window()->contentItem(), u"toastRow"_s);
            return std::any_of(all.cbegin(), all.cend(),
                               [](const QQuickItem* row) { return row->isVisible(); });
        };
        QTRY_VERIFY(!rowsShown());
        if (QQuickWindow* prefs = kit::topLevelWindow(u"preferencesWindow"_s)) {
            prefs->close();
        }
        window()->requestActivate();
    }

    // Each control answers the pointer inside its circle, capsule or square
    // only: the cursor, its help on rest and a click, from just inside and
    // just outside its edge (points in the control's own coordinates: an x
    // of -1 is the middle, (-2, -2) the corner pixel).
    void controlsAnswerInTheirShapeOnly_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("inside");
        const auto row = [](const char* name, Control c, QPointF at, bool inside) {
            QTest::newRow(name) << int(c) << at << inside;
        };
        // A capsule's rounded corner, and its straight top edge; a circle's
        // corner, and the top of its rim; a square's very corner.
        const QPointF corner(-2, -2);
        const QPointF topEdge(-1, 2.5);
        row("RELAUNCH, corner", Control::Relaunch, corner, false);
        row("RELAUNCH, top edge", Control::Relaunch, topEdge, true);
        row("Reveal, corner", Control::Reveal, corner, false);
        row("Reveal, top edge", Control::Reveal, topEdge, true);
        row("toast close, beside", Control::ToastClose, QPointF(-1.5, 10), false);
        row("toast close, corner", Control::ToastClose, QPointF(1.5, 1.5), true);
        row("START FRESH, corner", Control::StartFresh, corner, false);
        row("START FRESH, top edge", Control::StartFresh, topEdge, true);
        row("RECOVER, corner", Control::Recover, corner, false);
        row("RECOVER, top edge", Control::Recover, topEdge, true);
        row("footer Summon plus, corner", Control::SummonPlus, corner, false);
        row("footer Summon plus, rim", Control::SummonPlus, QPointF(11, 2), true);
        row("footer Export plus, corner", Control::ExportPlus, corner, false);
        row("footer Export plus, rim", Control::ExportPlus, QPointF(11, 2), true);
        row("MOCK REVIEW, corner", Control::MockReview, corner, false);
        row("MOCK REVIEW, top edge", Control::MockReview, QPointF(-1, 2), true);
        row("MOCK REC, corner", Control::MockRec, corner, false);
        row("MOCK REC, top edge", Control::MockRec, QPointF(-1, 2), true);
        row("unsaved dot, corner", Control::UnsavedDot, corner, false);
        row("unsaved dot, middle", Control::UnsavedDot, QPointF(3, 3), true);
        row("preferences DEFAULT, corner", Control::PrefsDefault, corner, false);
        row("preferences DEFAULT, top edge", Control::PrefsDefault, topEdge, true);
    }
    void controlsAnswerInTheirShapeOnly() {
        QFETCH(int, control);
        QFETCH(QPointF, at);
        QFETCH(bool, inside);
        Arranged a;
        arrange(static_cast<Control>(control), a);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(a.item != nullptr && a.item->isVisible());
        // Where it is once the rows and columns around it have laid it out.
        QVERIFY(kit::drawFrames(a.window, 2));
        const QPointF local(at.x() == -1 ? a.item->width() / 2 : at.x(), at.y());
        const QPoint point = at.y() < 0 ? cornerPixel(a.item) : a.item->mapToScene(local).toPoint();

        // From a quiet place to the point, where the pointer rests.
        QCOMPARE(kit::cursorAt(a.window, QPointF(4, 4)), Qt::ArrowCursor);
        QTRY_VERIFY(!kit::askedToolTips(a.window).contains(a.help));
        const Qt::CursorShape cursor = kit::cursorAt(a.window, point);
        if (a.hand) {
            QCOMPARE(cursor == Qt::PointingHandCursor, inside);
        }
        if (!a.help.isEmpty()) {
            QTRY_COMPARE(kit::askedToolTips(a.window).contains(a.help), inside);
        }

        QTest::mouseClick(a.window, Qt::LeftButton, {}, point);
        if (a.acted) {
            if (inside) {
                QTRY_VERIFY(a.acted());
            } else {
                // The click went to what lies around the control; nothing
                // of the control's came of it.
                QVERIFY(kit::drawFrames(a.window, 3));
                QVERIFY(!a.acted());
            }
        }
    }

    // Toasts float over the song map: the pointer resting on a row's text,
    // and a click there, stay with the toast. Beside it, the map answers.
    void toastKeepsThePointerFromTheMap() {
        live();
        closeSummon();
        kit::ClientSetters(client()).setMap(mapsongs::eightOptions());
        for (int i = 1; i <= 3; ++i) {
            client().toast(
                kit::makeToast(Toast::Kind::Notice, u"Notice %1"_s.arg(i), u"a detail"_s), 60);
        }
        QList<QQuickItem*> rows;
        QTRY_COMPARE((rows = settledRows()).size(), 3);
        QQuickItem* gestures = item("mapGestures");
        QVERIFY(gestures != nullptr);
        const QQuickItem* lowest = rows.last();
        const QPoint onText = kit::centreOf(kit::findItem(rows.last(), u"toastTitle"_s));
        QVERIFY(gestures->contains(gestures->mapFromScene(onText)));
        const QPoint beside = lowest->mapToScene(QPointF(-40, lowest->height() / 2)).toPoint();
        QVERIFY(gestures->contains(gestures->mapFromScene(beside)));
        QSignalSpy mapHover(gestures, SIGNAL(hoverChanged()));

        // Beside the row the map follows the pointer...
        kit::cursorAt(window(), beside);
        QTRY_VERIFY(!mapHover.isEmpty());
        // ...on it, the map hears nothing of the pointer moving over the
        // text, and its cursor does not show through.
        QCOMPARE(kit::cursorAt(window(), onText), Qt::ArrowCursor);
        mapHover.clear();
        QCOMPARE(kit::cursorAt(window(), onText + QPoint(6, 1)), Qt::ArrowCursor);
        QVERIFY(kit::drawFrames(window(), 3));
        QCOMPARE(mapHover.size(), 0);

        const qsizetype posted = app_->wire().requests.size();
        QTest::mousePress(window(), Qt::LeftButton, {}, onText);
        QVERIFY(!gestures->property("dragging").toBool());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, onText);
        QVERIFY(kit::drawFrames(window(), 3));
        QCOMPARE(app_->wire().requests.size(), posted);
        QCOMPARE(client().toasts()->visible().size(), 3);
        QVERIFY(!app_->shown("mapHintPill") ||
                item("mapHintPill")->property("text").toString() != songmap::notThereYetText());

        // Beside the row a press is the map's.
        QTest::mousePress(window(), Qt::LeftButton, {}, beside);
        QVERIFY(gestures->property("dragging").toBool());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, beside);
    }

    // The recover card and the toasts under it share one middle, the
    // window's, whichever of them is wider; the card is 8 above the first.
    void recoverCardAndToastsShareOneMiddle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("toast narrower than the card") << u"Loop set"_s << QString();
        QTest::newRow("toast wider than the card")
            << u"Could not export the stems of this song to the folder"_s
            << u"the disk is full, so nothing was written and the song is as it was"_s;
    }

    void recoverCardAndToastsShareOneMiddle() {
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QJsonObject song = kit::songBlock();
        song.insert(u"autosave"_s,
                    kit::autosaveBlock(u"/autosave/"_s + title, 12, 96, true, u"not a date"_s));
        kit::applySnapshot(client(), kit::stepsSnapshot(0, song));
        live();
        closeSummon();
        QQuickItem* card = item("recoverCard");
        QTRY_VERIFY(card != nullptr && card->property("progress").toDouble() == 1.0);
        client().toast(kit::makeToast(Toast::Kind::Failed, title, detail), 60);
        QList<QQuickItem*> rows;
        QTRY_COMPARE((rows = settledRows()).size(), 1);
        const auto middle = [](const QQuickItem* i) {
            return i->mapToScene(QPointF(i->width() / 2, 0)).x();
        };
        const double middleX = this->window()->width() / 2.0;
        QTRY_VERIFY(qAbs(middle(card) - middleX) <= 1 && qAbs(middle(rows.first()) - middleX) <= 1);
        // 50 below the surface's top (the column's place).
        QCOMPARE(card->mapToScene(QPointF(0, 0)).y(),
                 item("noticeColumn")->mapToScene(QPointF(0, 0)).y());
        QCOMPARE(rows.first()->mapToScene(QPointF(0, 0)).y(),
                 card->mapToScene(QPointF(0, card->height())).y() + 8);
        // START FRESH puts the card away, and the keys play again.
        QTest::mouseClick(window(), Qt::LeftButton, {}, kit::centreOf(item("startFreshButton")));
        QTRY_VERIFY(!songFiles().hasRecoverOffer());
    }

    // A toast raised while SUMMON or the Library covers the surface shows
    // above the panel, where it shows without one: its close button takes
    // the click.
    void toastOverAPanel_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("SUMMON") << u"summonPanel"_s;
        QTest::newRow("Library") << u"libraryPanel"_s;
    }
    void toastOverAPanel() {
        QFETCH(QString, panel);
        live();
        closeSummon();
        const bool summon = panel == u"summonPanel";
        if (summon) {
            features().summon()->openSummon();
        } else {
            features().library()->openLibrary();
        }
        QTRY_VERIFY(app_->shown(panel));
        client().toast(
            kit::makeToast(Toast::Kind::Notice, u"Seed"_s, u"the seed file is too short"_s), 60);
        QList<QQuickItem*> rows;
        QTRY_COMPARE((rows = settledRows()).size(), 1);
        QCOMPARE(rows.first()->mapToScene(QPointF(0, 0)).y(),
                 item("noticeColumn")->mapToScene(QPointF(0, 0)).y());
        const double middle = rows.first()->mapToScene(QPointF(rows.first()->width() / 2, 0)).x();
        QVERIFY(qAbs(middle - window()->width() / 2.0) <= 1);
        kit::screenshot(window(), u"toast-over-"_s + panel);

        QTest::mouseClick(window(), Qt::LeftButton, {},
                          kit::centreOf(kit::findItem(rows.first(), u"toastClose"_s)));
        QTRY_VERIFY(client().toasts()->visible().isEmpty());
        QVERIFY(app_->shown(panel));

        // A toast still up as the panel goes stays in its place.
        // Gone, not merely on its way (a leaving row still widens the view).
        QTRY_VERIFY(kit::findItems(window()->contentItem(), u"toastRow"_s).isEmpty());
        client().toast(kit::makeToast(Toast::Kind::Notice, u"Summon"_s, u"HTTP 500"_s), 60);
        QTRY_COMPARE((rows = settledRows()).size(), 1);
        const QPointF place = rows.first()->mapToScene(QPointF(0, 0));
        if (summon) {
            features().summon()->closeSummon();
        } else {
            features().library()->closeLibrary();
        }
        QTRY_VERIFY(!app_->shown(summon ? u"summonDim"_s : u"libraryDim"_s));
        QTRY_COMPARE((rows = settledRows()).size(), 1);
        QCOMPARE(rows.first()->mapToScene(QPointF(0, 0)), place);
    }

    // Escape inside a dialog or menu closes that one alone: the export menu
    // open behind it stays.
    void escapeStaysInTheInnermost_data() {
        QTest::addColumn<QString>("open");  // in Main.qml
        QTest::addColumn<QString>("shown"); // an item of it
        QTest::newRow("About") << u"about.open()"_s << u"aboutVersion"_s;
        QTest::newRow("quit question")
            << u"AppShell.quit.question('An export is still rendering.')"_s << u"quitWarning"_s;
        QTest::newRow("File menu") << u"menuBar.menuAt(0).popup()"_s << u"fileNew"_s;
    }
    void escapeStaysInTheInnermost() {
        QFETCH(QString, open);
        QFETCH(QString, shown);
        live();
        closeSummon();
        app::WindowState* state = app_->shell().windowState();
        state->setExportMenuOpen(true);
        app_->eval(open);
        QTRY_VERIFY(app_->shown(shown));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!app_->shown(shown));
        QVERIFY(kit::drawFrames(window(), 3));
        QVERIFY(state->exportMenuOpen());
        state->setExportMenuOpen(false);
    }

    // The menus on the surface hold the arrows, Return and typed letters
    // while open: they move through and choose the rows, and play nothing.
    void surfaceMenusTakeTheKeys() {
        live();
        closeSummon();
        app::WindowState* state = app_->shell().windowState();
        state->setExportMenuOpen(true);
        QTRY_VERIFY(app_->shown("exportStems"));
        const qsizetype sent = app_->wire().requests.size();
        QTest::keyClick(window(), Qt::Key_X, Qt::NoModifier); // no row begins so: no pad either
        QTest::keyClick(window(), Qt::Key_Up);                // round the top: the last row
        QTRY_VERIFY(item("exportStems")->property("highlighted").toBool());
        QVERIFY(!item("exportMix")->property("highlighted").toBool());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!state->exportMenuOpen());
        // The export was asked for (offline, it fails at once).
        const auto exported = client().exportState().state;
        QVERIFY(exported == engine::ExportUI::State::Rendering ||
                exported == engine::ExportUI::State::Failed);
        QVERIFY(app_->wire().named(u"pad"_s).isEmpty());
        QVERIFY(app_->wire().requests.size() >= sent);

        // SUMMON's intent menu: Return chooses its row (and closes the menu).
        summon::SummonModel* summon = features().summon();
        summon->openSummon();
        QTRY_VERIFY(app_->shown("summonDim"));
        summon->conversation().setMenuOpen(true);
        QTRY_VERIFY(app_->shown("menuRow_clear"));
        QTest::keyClick(window(), Qt::Key_C, Qt::NoModifier);
        QTRY_VERIFY(item("menuRow_clear")->property("highlighted").toBool());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!summon->conversation().menuOpen());
        QVERIFY(summon->conversation().open());
        closeSummon();
    }

    // However a menu with keys closes, the keys go back where they went
    // before it opened: on the surface the play keys act at once.
    void playKeysAfterAMenuCloses_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("close");
        for (const QString& close : {u"pick by mouse"_s, u"pick by key"_s, u"Escape"_s,
                                     u"click outside"_s, u"window away"_s}) {
            QTest::addRow("EXPORT, %s", qPrintable(close)) << u"export"_s << close;
        }
        for (const QString& menu : {u"File"_s, u"Edit"_s, u"Help"_s}) {
            for (const QString& close : {u"Escape"_s, u"click outside"_s}) {
                QTest::addRow("%s, %s", qPrintable(menu), qPrintable(close)) << menu << close;
            }
        }
        QTest::newRow("Help, About picked by mouse") << u"Help"_s << u"About"_s;
        QTest::newRow("Open Recent, Escape twice") << u"Open Recent"_s << u"Escape"_s;
    }
    void playKeysAfterAMenuCloses() {
        QFETCH(QString, menu);
        QFETCH(QString, close);
        live();
        closeSummon();
        app::WindowState* state = app_->shell().windowState();
        // Over the song map, away from every menu.
        const QPoint outside = kit::centreOf(item("songMapSlot"));
        keysOnTheContent();
        if (menu == u"export") {
            clickAt(kit::centreOf(item("exportFace")));
            QTRY_VERIFY(state->exportMenuOpen());
            QTRY_VERIFY(app_->shown("exportMix"));
            if (close == u"pick by mouse") {
                clickAt(kit::centreOf(item("exportMix")));
            } else if (close == u"pick by key") {
                QTest::keyClick(window(), Qt::Key_Down);
                QTest::keyClick(window(), Qt::Key_Return);
            } else if (close == u"Escape") {
                QTest::keyClick(window(), Qt::Key_Escape);
            } else if (close == u"click outside") {
                clickAt(outside);
            } else {
                // Another window takes the keys; the menu goes meanwhile.
                QWindow other;
                other.resize(100, 100);
                other.show();
                other.requestActivate();
                QTRY_COMPARE(QGuiApplication::focusWindow(), &other);
                state->setExportMenuOpen(false);
                QTRY_VERIFY(!app_->shown("exportMix"));
                other.close();
                window()->requestActivate();
                QTRY_COMPARE(QGuiApplication::focusWindow(), window());
            }
            QTRY_VERIFY(!state->exportMenuOpen());
            QTRY_VERIFY(!app_->shown("exportMix"));
        } else {
            const QString shown = openBarMenu(menu);
            QTRY_VERIFY(app_->shown(shown));
            if (menu == u"Open Recent") {
                QTest::keyClick(window(), Qt::Key_O);
                QTest::keyClick(window(), Qt::Key_O);
                QTest::keyClick(window(), Qt::Key_O);
                QTest::keyClick(window(), Qt::Key_Right);
                QTRY_VERIFY(app_->shown("recentSong"));
                QTest::keyClick(window(), Qt::Key_Escape);
                QTRY_VERIFY(!app_->shown("recentSong"));
            }
            if (close == u"Escape") {
                QTest::keyClick(window(), Qt::Key_Escape);
            } else if (close == u"click outside") {
                clickAt(outside);
            } else {
                QQuickItem* about = nullptr;
                std::function<void(QQuickItem*)> look = [&](QQuickItem* under) {
                    for (QQuickItem* entry : under->childItems()) {
                        if (entry->isVisible() &&
                            entry->property("text").toString() == u"About Velmorin") {
                            about = entry;
                        }
                        look(entry);
                    }
                };
                look(window()->contentItem());
                QVERIFY(about != nullptr);
                clickAt(kit::centreOf(about));
                QTRY_VERIFY(app_->shown("aboutVersion"));
                QTest::keyClick(window(), Qt::Key_Escape);
                QTRY_VERIFY(!app_->shown("aboutVersion"));
            }
            QTRY_VERIFY(!app_->shown(shown));
        }
        QVERIFY(kit::drawFrames(window(), 2));

        const qsizetype presses = app_->wire().named(u"press"_s).size();
        const qsizetype loops = app_->wire().named(u"loop"_s).size();
        QTest::keyClick(window(), Qt::Key_2);
        QTest::keyClick(window(), Qt::Key_L);
        QTRY_COMPARE(app_->wire().named(u"press"_s).size(), presses + 1);
        QTRY_COMPARE(app_->wire().named(u"loop"_s).size(), loops + 1);
    }

    // With SUMMON's prompt holding the keys, a menu opened over it gives them
    // back as it closes: what is typed next goes on in the prompt.
    void menusGiveThePromptItsKeysBack_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("close");
        QTest::newRow("intent menu, pick by mouse") << u"intent"_s << u"pick by mouse"_s;
        QTest::newRow("intent menu, Escape") << u"intent"_s << u"Escape"_s;
        QTest::newRow("intent menu, click outside") << u"intent"_s << u"click outside"_s;
        QTest::newRow("File, click outside") << u"File"_s << u"click outside"_s;
        QTest::newRow("File, Escape") << u"File"_s << u"Escape"_s;
        QTest::newRow("Edit, Escape") << u"Edit"_s << u"Escape"_s;
    }
    void menusGiveThePromptItsKeysBack() {
        QFETCH(QString, menu);
        QFETCH(QString, close);
        live();
        closeSummon();
        summon::SummonModel* summon = features().summon();
        summon->openSummon();
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = item("promptField")) != nullptr && field->hasActiveFocus());
        const auto type = [this](const char* text) {
            for (const char* c = text; *c != 0; ++c) {
                QTest::keyClick(window(), *c);
            }
        };
        field->setProperty("text", QString());
        type("warm");
        QTRY_COMPARE(field->property("text").toString(), u"warm"_s);
        if (menu == u"intent") {
            clickAt(kit::centreOf(item("intentButton")));
            QTRY_VERIFY(app_->shown("menuRow_clear"));
            if (close == u"pick by mouse") {
                clickAt(kit::centreOf(item("menuRow_clear")));
            } else if (close == u"Escape") {
                QTest::keyClick(window(), Qt::Key_Escape);
            } else {
                clickAt(kit::centreOf(item("promptCapsule")) + QPoint(0, 120));
            }
            QTRY_VERIFY(!summon->conversation().menuOpen());
            QVERIFY(summon->conversation().open());
        } else {
            const QString shown = openBarMenu(menu);
            QTRY_VERIFY(app_->shown(shown));
            if (close == u"Escape") {
                QTest::keyClick(window(), Qt::Key_Escape);
            } else {
                clickAt(kit::centreOf(item("promptCapsule")) + QPoint(0, 120));
            }
            QTRY_VERIFY(!app_->shown(shown));
        }
        QVERIFY(kit::drawFrames(window(), 2));
        const QString before = field->property("text").toString();
        type("er");
        QTRY_COMPARE(field->property("text").toString(), before + u"er"_s);
        QVERIFY(field->hasActiveFocus());
        closeSummon();
    }

    // The start-up error, selected with the pointer, goes to the clipboard
    // with Ctrl+C; the instrument's keys still act from there.
    void startUpErrorCopies() {
        const QString message =
            u"The sound engine could not find a free port on this "
            u"computer. Quit any other copy of Velmorin, then press RELAUNCH."_s;
        kit::ClientSetters(client()).setConnected(false);
        kit::ClientSetters(client()).setPhase(EnginePhase::failed(message));
        QQuickItem* status = nullptr;
        QTRY_VERIFY((status = item("warmingStatus")) != nullptr &&
                    status->property("text").toString() == message);
        QTRY_COMPARE(item("warmingLayer")->opacity(), 1.0);
        QGuiApplication::clipboard()->setText(u"before"_s);

        // A drag from before the first line's start to past the last line's end.
        const QPoint from = status->mapToScene(QPointF(0, 2)).toPoint();
        const QPoint to =
            status->mapToScene(QPointF(status->width(), status->height() - 2)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(window(), from + (to - from) * step / 8);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
        QTRY_COMPARE(status->property("selectedText").toString(), message);

        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), message);

        const qsizetype presses = app_->wire().named(u"press"_s).size();
        QTest::keyClick(window(), Qt::Key_1);
        QTRY_COMPARE(app_->wire().named(u"press"_s).size(), presses + 1);
    }
};

VELMORIN_TEST(tst_shellpointer, ShellPointerTest, Gui)
#include "tst_shellpointer.moc"
