// Every hook of both sets over the real client, its link and its installed
// features, with the window's hands and the application's actions faked:
// each of the 138 names resolves and runs for any state, and each family
// drives the operation a player's gesture drives.

#include "FakeSender.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "app/features/Features.h"
#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "diagnostics/model/TestHooks.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "songmap/model/MapDrafts.h"
#include "summon/model/SummonDraft.h"
#include "summon/model/SummonModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The 138 hook paths, by family.
const QStringList& allPaths() {
    // The list is built by the lambda on the first call and shared by reference after that. The
    // families add up to 27 keys, 4 knobs times 2 directions, and 103 others: 138. A new hook
    // needs its path here and the count raised wherever a test states 138.
    static const QStringList paths = [] {
        QStringList p;
        for (const char* k :
             {"1",      "2",         "3",      "4",      "5",      "6",      "7",
              "8",      "z",         "x",      "c",      "v",      "space",  "delete",
              "l",      "r",         "escape", "return", "shift1", "shift2", "shift3",
              "shift4", "cmddelete", "cmdk",   "cmdl",   "a",      "alta"}) {
            p << QStringLiteral("key.") + QLatin1String(k);
        }
        for (const char* knob : {"energy", "wander", "length", "tone"}) {
            p << QStringLiteral("knob.%1.up").arg(QLatin1String(knob))
              << QStringLiteral("knob.%1.down").arg(QLatin1String(knob));
        }
        for (const char* h :
             {"hover", "seek.node", "ghost.click", "review.bar", "review.alt", "review.node.alt",
              "review.confirm.branch", "review.confirm.cancel", "map.click", "map.altclick",
              "map.confirm.branch", "map.confirm.cancel", "map.draghint", "transport.rewind",
              "transport.forward", "loop.drag", "loop.drag.release", "loop.request",
              // lanes, mix, takes and export
              "track.gain", "track.mute", "track.solo", "track.reset", "take.remove",
              "take.remove.hold", "clear.hold", "fader.click", "fader.altclick", "fader.drag",
              "fader.shiftdrag", "latency.trim", "export", "export.mix", "export.stems",
              "export.menu", "input.panel",
              // ATMOS, vocal space, toasts and window
              "atmos", "atmos.confirm.branch", "atmos.confirm.cancel", "atmos.mock", "vocal_space",
              "vocal_space.mock", "toast.reveal", "window.default",
              // SUMMON
              "summon.toggle", "summon.text", "summon.mood", "summon.key", "summon.bpm",
              "summon.tap", "summon.arc", "summon.seed", "summon.seed.rec", "summon.layer",
              "summon.go", "summon.maparc",
              // Library
              "library.toggle", "library.mock", "library.add", "library.rescan", "library.cancel",
              "library.audition", "library.picker", "library.select", "library.relabel",
              "library.batch", "library.editkey", "library.editbpm", "library.settext",
              "library.commit", "library.revert", "library.apply", "library.filter",
              "library.escape",
              // the application's
              "r9.addroot", "r9.help", "r9.licence", "r9.privacy", "r9.help.link", "r9.help.probe",
              "r9.about", "r8.prefs", "r8.filemenu", "r8.window", "r8.saveto", "r8.save",
              "r8.openpath", "r8.recent", "r8.new", "r8.quit", "r8.close", "r8.relaunch",
              "window.frame", "window.render", "recover.yes", "recover.no", "quality.mock",
              "quality.score", "quality.stop", "quality.auto", "quality.about", "quality.welcome",
              "prefs.render", "toast.burst"}) {
            p << QLatin1String(h);
        }
        return p;
    }();
    return paths;
}

// The window as the hooks see it, recording what they do to it.
class FakeWindow final : public diagnostics::HookWindow {
public:
    QList<diagnostics::HookKey> keys;
    QList<diagnostics::HookMouseGesture> gestures;
    QList<QSize> resized;
    QList<QString> renders;
    // A node without a step number is a legal entry, written as nullopt, and mapHooks covers that
    // case as well as the numbered one.
    QList<std::pair<qint64, std::optional<qint64>>> steps; // bar, step number
    QList<int> ghosts;
    // Keyed by lane role. It starts empty, so a fader hook finds a pill to aim at only after the
    // test has put one here.
    QHash<QString, QRectF> pills;

    bool visible() const override { return true; }
    void postKey(const diagnostics::HookKey& key) override { keys << key; }
    std::optional<QRectF> faderPillFrame(const QString& role) const override {
        // The lookup asks contains first because value() on a missing key gives a default
        // rectangle, which would pass for a real pill at the origin. The QRectF is wrapped in an
        // optional because the conditional needs a type that nullopt converts to.
        return pills.contains(role) ? std::optional<QRectF>(pills.value(role)) : std::nullopt;
    }
    QString hitItem(const QPointF&) const override { return QStringLiteral("FaderPill"); }
    bool isActive() const override { return true; }
    void activate() override {}
    // The whole gesture is kept, so a test can check where it began and how far it went. The
    // number returned depends on dx alone, and no test here reads it.
    int postGesture(const diagnostics::HookMouseGesture& gesture) override {
        gestures << gesture;
        return gesture.dx != 0 ? 12 : 2;
    }
    int mapStepCount() const override { return static_cast<int>(steps.size()); }
    // The list's at() requires a valid index, here and in mapStepBar, so a hook has to check its
    // state against mapStepCount first. mapHooks posts index 0 on an empty list and index 2 on a
    // list of two to hold it to that.
    std::optional<qint64> mapStepNumber(int index) const override { return steps.at(index).second; }
    std::optional<qint64> mapStepBar(int index) const override { return steps.at(index).first; }
    bool clickGhost(int n) override {
        ghosts << n;
        return true;
    }
    // Both ways of resizing record into the same list, so a test sees the size asked for but not
    // which of the two was called.
    void resizeCentred(int width, int height) override { resized << QSize(width, height); }
    void resizeKeepingTop(int width, int height) override { resized << QSize(width, height); }
    // Fixed, and not changed by a resize. appHooks relies on it for the exact text of the window
    // file, and on contentSize for the 1440x900 in the render's file name.
    QRectF frame() const override { return QRectF(100, 17, 1440, 900); }
    QSizeF contentSize() const override { return QSizeF(1440, 900); }
    // Only the path is recorded and success reported; no picture is written, so tests look at the
    // name and not at a file.
    bool renderTo(const QString& path) override {
        renders << path;
        return true;
    }
};

// The real client, its link (offline) and every feature installed, as the
// application's client factory makes them; the hooks over them.
struct Rig {
    // Members are built in the order they are declared, and that order is needed: the link takes
    // the client, the features take both, and the fake sender goes onto the client after them.
    // Destruction runs the other way, so the registry goes first, before the window and the client
    // its hooks act on.
    engine::EngineClient client;
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    app::Features* features = app::installFeatures(client, *link);
    std::shared_ptr<kit::Wire> wire = kit::installFakeSender(client);
    FakeWindow window;
    QStringList appCalls;
    diagnostics::HookRegistry registry{QString()};

    Rig() {
        // Set before the hooks are installed, so any post a test makes meets a link that is
        // already offline.
        link->setOffline(true);
        diagnostics::HookTargets t;
        t.client = &client;
        t.link = link;
        t.mixer = features->mixer();
        t.recorder = features->recorder();
        t.vocalSpace = features->vocalSpace();
        t.review = features->review();
        t.drafts = features->drafts();
        t.atmos = features->atmos();
        t.library = features->library();
        t.summon = features->summon();
        t.songFiles = features->songFiles();
        // The targets and the closures below point into this Rig, so it must stay where it was
        // built. Each test makes it as a local and does not copy or move it.
        t.window = &window;
        // Makes a callback that logs a fixed word. The inner lambda takes the name by value
        // because the outer parameter is a reference to a temporary that is gone by the time a
        // hook runs.
        const auto record = [this](const QString& name) {
            return [this, name] { appCalls << name; };
        };
        t.app.showHelp = [this](const QString& page) { appCalls << "help " + page; };
        t.app.showAbout = record("about");
        t.app.openPreferences = record("preferences");
        t.app.quit = record("quit");
        t.app.requestQuit = record("close");
        t.app.relaunch = record("relaunch");
        t.app.toggleExportMenu = record("export menu");
        t.app.popFileMenu = [this] {
            appCalls << "file menu";
            return true;
        };
        // Logs the file name without its folder, because the logs folder lies under a temporary
        // directory whose path differs from run to run.
        t.app.renderPreferences = [this](const QString& path) {
            appCalls << "prefs render " + QFileInfo(path).fileName();
            return true;
        };
        // Both sets go into one registry, so the count of 138 covers the two together.
        diagnostics::installHooks(registry, t);
        diagnostics::installAppHooks(registry, t);
    }

    // Takes the path without the fixed head. A failed QVERIFY returns from this helper only: the
    // failure is recorded, but the calling test carries on with its next line.
    void post(const QString& path, qint64 n = 0) { QVERIFY(registry.deliverPath(path, n)); }
};

} // namespace

// Every test builds its own Rig, so no client, draft or window state passes between them. What
// they do share is the temporary home, which is removed with this object.
class HookTableTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Has to come before the first Rig, so that files written by the hooks land under the
        // temporary home; appHooks reads the window file back from state/Velmorin/logs there.
        qputenv("XDG_STATE_HOME", home_.filePath(QStringLiteral("state")).toUtf8());
    }

    // Both sets register exactly the 138 names, in the table's order, and
    // each name's handler runs for a plain, a negative, a small and a huge
    // state without harm.
    void everyNameResolvesAndRuns() {
        Rig rig;
        QStringList expected;
        for (const QString& path : allPaths()) {
            expected << QStringLiteral("com.quillfen.velmorin.") + path;
        }
        // Checked apart from the set comparison below, because a set drops duplicates and would
        // hide a name that was registered twice.
        QCOMPARE(rig.registry.names().size(), 138);
        QCOMPARE(QSet<QString>(rig.registry.names().begin(), rig.registry.names().end()),
                 QSet<QString>(expected.begin(), expected.end()));
        QSignalSpy ran(&rig.registry, &diagnostics::HookRegistry::delivered);
        // The two extremes are meant for handlers that do arithmetic on the state before checking
        // its range: neither the negated minimum nor the maximum plus one fits a qint64.
        const QList<qint64> states{
            0, -1, 1, 2600, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
        // All the handlers run on the same Rig, so each one also meets whatever the earlier ones
        // left behind: open drafts, edits, filters and toasts.
        for (const QString& name : rig.registry.names()) {
            for (const qint64 n : states) {
                QVERIFY2(rig.registry.deliver(name, n), qPrintable(name));
            }
        }
        // 138 names times 6 states gives 828 signals, one for each delivery.
        QCOMPARE(ran.size(), 138 * states.size());
        // The knob steps (twenty, 5 ms apart) have run once a timer due after
        // the last of them has.
        bool stepped = false;
        // The wait below spins the event loop, so the steps still pending fire while the Rig is
        // alive. With the client as context, the timer is dropped if the client goes first.
        QTimer::singleShot(100, &rig.client, [&stepped] { stepped = true; });
        QTRY_VERIFY(stepped);
    }

    // The key hooks type their key into the window: the digit's position,
    // Shift's symbols by position, ⌘ as Control, ⌥ as Alt.
    void keysTypeIntoTheWindow() {
        Rig rig;
        for (const QString& path :
             {QStringLiteral("key.1"), QStringLiteral("key.shift3"), QStringLiteral("key.cmdl"),
              QStringLiteral("key.alta"), QStringLiteral("key.delete")}) {
            rig.post(path);
        }
        QCOMPARE(rig.window.keys.size(), 5);
        QCOMPARE(rig.window.keys.at(0), (diagnostics::HookKey{Qt::Key_1, 10, {}, "1"}));
        // The key is the symbol that Shift produces, not the digit: shift3 gives NumberSign, and
        // the text agrees with it.
        QCOMPARE(rig.window.keys.at(1),
                 (diagnostics::HookKey{Qt::Key_NumberSign, 12, Qt::ShiftModifier, "#"}));
        // The text stays a plain "l" even with Control held; it does not become a control
        // character.
        QCOMPARE(rig.window.keys.at(2),
                 (diagnostics::HookKey{Qt::Key_L, 46, Qt::ControlModifier, "l"}));
        // Here key and text part ways: the key is still A, while the text is U+00E5, the letter å.
        QCOMPARE(rig.window.keys.at(3),
                 (diagnostics::HookKey{Qt::Key_A, 38, Qt::AltModifier, QString(QChar(0xe5))}));
        // The hook called delete sends Backspace, not Qt::Key_Delete. The cast is there because
        // QCOMPARE wants both sides to have the same type.
        QCOMPARE(rig.window.keys.at(4).key, int(Qt::Key_Backspace));
    }

    // A knob hook takes twenty steps from the value the last left, raised to
    // the lowest and capped at the highest; the link sends at most one knob
    // action per 50 ms and flushes the last value.
    void knobsStepWithinTheirLimits_data() {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("to");
        QTest::newRow("energy up stops at 1") << "energy" << 0.9 << true << 1.0;
        // The row that meets no limit, and so the one that fixes the step size: 0.5 over twenty
        // steps is 0.025 each.
        QTest::newRow("energy up by half") << "energy" << 0.25 << true << 0.75;
        QTest::newRow("length down to 16") << "length" << 64.0 << false << 16.0;
        QTest::newRow("tone up at once") << "tone" << 0.0 << true << 12.0;
        QTest::newRow("wander down to 0") << "wander" << 0.3 << false << 0.0;
    }
    void knobsStepWithinTheirLimits() {
        QFETCH(QString, knob);
        QFETCH(double, from);
        QFETCH(bool, up);
        QFETCH(double, to);
        Rig rig;
        // Sets the value the steps start from. It counts as a turn of the knob too, so it may
        // account for one of the sends counted at the end.
        rig.client.knobTurned(knob, from);
        rig.post(QStringLiteral("knob.%1.%2").arg(knob, up ? "up" : "down"));
        // QCOMPARE allows doubles a small relative error, which covers rounding over the twenty
        // steps. Against 0 that leaves no room, so the wander row needs the limit to give exactly
        // 0.
        QTRY_COMPARE(rig.client.knobsValue().value(knob).toDouble(), to);
        QTRY_VERIFY(!rig.wire->named("knob").isEmpty());
        // Waited for separately, because the client's own value is up to date before the throttled
        // link has sent the last one.
        QTRY_COMPARE(rig.wire->named("knob").last().value.toObject().value("value").toDouble(), to);
        // The steps span about 100 ms, so one send per 50 ms gives about three, and four leaves
        // room for the starting turn. Unthrottled, up to 21 values could go out.
        QVERIFY(rig.wire->named("knob").size() <= 4);
    }

    // The song map's hooks call the map's operations; their arguments are
    // taken from the state as the table decodes it.
    void mapHooks() {
        Rig rig;
        rig.post("hover", 12);
        QCOMPARE(rig.client.feedback()->debugHover(), std::optional<qint64>(12));
        // A negative state clears the hover; it is not taken for a bar.
        rig.post("hover", -1);
        QCOMPARE(rig.client.feedback()->debugHover(), std::nullopt);

        rig.post("seek.node", 0); // nothing drawn yet
        QVERIFY(rig.wire->named("seek").isEmpty());
        // One node at bar 4 with step number 7, one at bar 8 without a number. Posts 0 and 1 send
        // steps 7 and 1, while 2 is past the end and sends nothing, so two seeks are expected from
        // three posts.
        rig.window.steps = {{4, 7}, {8, std::nullopt}};
        rig.post("seek.node", 0);
        rig.post("seek.node", 1);
        rig.post("seek.node", 2);
        QCOMPARE(rig.wire->sentNamed("seek"),
                 (QStringList{R"(seek {"step":7})", R"(seek {"step":1})"}));

        rig.post("ghost.click", 2);
        rig.post("ghost.click", -1);
        QCOMPARE(rig.window.ghosts, QList<int>{2});

        // The state splits at the hundreds into start bar and length: 801 is bar 8 for 1 bar, and
        // 1204 has a length of 4.
        rig.post("loop.drag", 801);
        QCOMPARE(rig.features->drafts()->loopDraft()->span.start, 8);
        QCOMPARE(rig.features->drafts()->loopDraft()->span.bars, 1);
        QVERIFY(rig.features->drafts()->loopDraft()->live);
        rig.post("loop.drag", 1204);
        QCOMPARE(rig.features->drafts()->loopDraft()->span.bars, 4);
        rig.post("loop.drag.release");
        // Exactly one send in all, so the two drags before the release changed only the draft and
        // sent nothing.
        QCOMPARE(rig.wire->named("loop").size(), 1);
        // A length of 0 bars makes no loop, so the drag leaves no draft at all.
        rig.post("loop.drag", 0);
        QVERIFY(!rig.features->drafts()->loopDraft());
    }

    // The lanes' hooks address lanes in shown order; out of range does
    // nothing.
    void laneHooks() {
        Rig rig;
        kit::applySnapshot(rig.client, kit::lanesSnapshot({"drums", "bass", "pads"}));
        // Forgets whatever the snapshot caused to be sent, so the counts below cover only the
        // hooks.
        rig.wire->clearSent();
        // The thousands pick the lane, counted from 0, and the rest is the value: 2600 addresses
        // pads, the third lane, and 9600 a lane that does not exist.
        rig.post("track.gain", 2600);
        rig.post("track.gain", 9600);
        rig.post("track.mute", 0);
        rig.post("track.mute", 3);
        rig.post("track.solo", -1);
        QTRY_VERIFY(!rig.wire->named("track").isEmpty());
        const QStringList tracks = rig.wire->sentNamed("track");
        QVERIFY2(tracks.filter("gain").size() == 1 && tracks.filter("\"pads\"").size() >= 1,
                 qPrintable(tracks.join(" | ")));
        // The single "drums" entry is the mute of lane 0. It also covers the solo of -1, which
        // would add a second one if it fell back to the first lane.
        QVERIFY2(tracks.filter("mute").size() == 1 && tracks.filter("\"drums\"").size() == 1,
                 qPrintable(tracks.join(" | ")));

        // The state is a percentage of the hold: 40 gives 0.4, 250 is capped at 1.0, and 0 means
        // no hold rather than a hold of 0.0.
        rig.post("clear.hold", 40);
        QCOMPARE(rig.client.feedback()->debugClearHold(), std::optional<double>(0.4));
        rig.post("clear.hold", 250);
        QCOMPARE(rig.client.feedback()->debugClearHold(), std::optional<double>(1.0));
        rig.post("clear.hold", 0);
        QCOMPARE(rig.client.feedback()->debugClearHold(), std::nullopt);

        rig.window.pills.insert("bass", QRectF(100, 500, 120, 20));
        // Lane 1 is bass, and the drag is the rest less 500, so a state above 0 can still move
        // left: 380 - 500 = -120. The gesture starts at the pill's centre, 100 + 120/2 = 160 and
        // 500 + 20/2 = 510.
        rig.post("fader.drag", 1380);
        rig.post("fader.drag", 1500); // a click without drag events
        // For a click the rest is a percentage along the pill: 25 of a width of 120 is 30, so x is
        // 100 + 30 = 130.
        rig.post("fader.click", 1025);
        rig.post("fader.drag", 5500); // no such lane
        QCOMPARE(rig.window.gestures.size(), 3);
        QCOMPARE(rig.window.gestures.at(0).from, QPointF(160, 510));
        QCOMPARE(rig.window.gestures.at(0).dx, -120.0);
        QCOMPARE(rig.window.gestures.at(1).dx, 0.0);
        QCOMPARE(rig.window.gestures.at(2).from, QPointF(130, 510));

        rig.post("export.stems"); // through the link's own sender
        QCOMPARE(rig.client.exportState().state, engine::ExportUI::State::Rendering);
        rig.post("export.menu");
        QCOMPARE(rig.appCalls, QStringList{"export menu"});
    }

    // SUMMON's hooks edit the draft within the accepted ranges.
    void summonHooks() {
        Rig rig;
        summon::SummonDraft& draft = rig.features->summon()->draft();
        // Tempos out of range are refused, not clamped: after 49 and 201 the draft still has its
        // 90. The next post shows that 50 itself is accepted.
        rig.post("summon.bpm", 49);
        rig.post("summon.bpm", 201);
        QCOMPARE(draft.intent().bpm, 90.0);
        rig.post("summon.bpm", 50);
        QCOMPARE(draft.intent().bpm, 50.0);
        // The hundreds carry the mode and the rest the tonic: 109 is tonic 9 in minor, while 4 is
        // tonic 4 and clears minor again.
        rig.post("summon.key", 109);
        QCOMPARE(draft.intent().tonic, 9);
        QVERIFY(draft.intent().minor);
        rig.post("summon.key", 4);
        QCOMPARE(draft.intent().tonic, 4);
        QVERIFY(!draft.intent().minor);
        // Two percentages in one state, split at the thousands: 70030 is 70 and 30, so bright is
        // 0.70 and intense 0.30.
        rig.post("summon.mood", 70030);
        QCOMPARE(draft.intent().bright, 0.70);
        QCOMPARE(draft.intent().intense, 0.30);
        QVERIFY(draft.touched().contains("mood"));
        QVERIFY(draft.touched().contains("tempo"));
        rig.post("summon.text", 2);
        QCOMPARE(draft.intent().text, diagnostics::summonExampleTexts().at(2));
    }

    // The Library's filter hook: a role from 1 to 15, anything else none, and
    // page 0; an unchanged filter asks for nothing.
    void libraryFilter() {
        Rig rig;
        library::LibraryModel* library = rig.features->library();
        rig.post("library.filter", 6);
        QCOMPARE(library->panel().filter().role, std::optional<QString>("bass"));
        // The count is taken here instead of being fixed in advance, since all the next post has
        // to show is that it adds nothing to it.
        const int browses = rig.wire->sent().filter("browse").size();
        QVERIFY(browses >= 1);
        rig.post("library.filter", 6);
        QCOMPARE(rig.wire->sent().filter("browse").size(), browses);
        rig.post("library.filter", 0);
        QCOMPARE(library->panel().filter().role, std::nullopt);
        QCOMPARE(library->panel().filter().page, 0);
        rig.post("library.relabel", 3); // no rows on this page
        QCOMPARE(rig.wire->sent().filter("relabel").size(), 0);
    }

    // The edit hooks open a row's edit as a tap on its key or tempo does:
    // the tempo in the cell's own text, an open role menu closed.
    void libraryEditHooks() {
        Rig rig;
        library::LibraryModel* library = rig.features->library();
        engine::LibRow row;
        // Unlike the row's index, which is 0, so a hook that took its state for an id would not
        // find the row.
        row.id = 41;
        row.bpm = 92.25;
        row.key = QStringLiteral("F#m");
        library->requests().setRows({row});
        // Each field is first edited by the call a tap makes, and the result kept as the expected
        // value. The edit is then cleared and the role menu opened again, so that neither the edit
        // nor the closed menu can be left over from the tap.
        for (const QString& field : {QStringLiteral("bpm"), QStringLiteral("key")}) {
            library->panel().setPickerFor(row.id);
            library->beginCellEdit(row.id, field);
            const std::optional<library::LibEdit> tapped = library->panel().edit();
            QVERIFY(tapped.has_value());
            library->panel().setEdit(std::nullopt);
            library->panel().setPickerFor(row.id);

            rig.post("library.edit" + field, 0);
            QCOMPARE(library->panel().edit(), tapped);
            QCOMPARE(library->panel().pickerFor(), std::nullopt);
        }
        QCOMPARE(library->panel().edit()->text, QStringLiteral("F#m"));
        rig.post("library.editbpm", 0);
        // 92.25 is exact in binary and so a true tie at one decimal; the cell's text resolves it
        // to 92.2, not 92.3.
        QCOMPARE(library->panel().edit()->text, QStringLiteral("92.2"));
    }

    // The application's hooks: the window file and size codes, renders,
    // deferred quitting and the toast burst.
    void appHooks() {
        Rig rig;
        // The state is width times 10000 plus height. 5990800 is 599 by 800 and 8000399 is 800 by
        // 399; both are refused, one for its width and one for its height. 14400900 is 1440 by 900
        // and goes through.
        rig.post("window.frame", 5990800);
        rig.post("window.frame", 8000399);
        QVERIFY(rig.window.resized.isEmpty());
        rig.post("window.frame", 14400900);
        QCOMPARE(rig.window.resized, QList<QSize>{QSize(1440, 900)});
        QFile frame(home_.filePath("state/Velmorin/logs/r8-window.txt"));
        QVERIFY(frame.open(QIODevice::ReadOnly));
        QCOMPARE(frame.readAll(), QByteArray("100,17,1440,900\n"));

        rig.post("window.render");
        QCOMPARE(rig.window.renders.size(), 1);
        QVERIFY(rig.window.renders.first().endsWith("/Velmorin/logs/render-1440x900.png"));
        rig.post("prefs.render");
        rig.post("r9.help");
        rig.post("r8.quit");
        // Compared with no event loop run since the post, so this shows that quit has not happened
        // yet; the next line spins the loop until it has.
        QCOMPARE(rig.appCalls, (QStringList{"prefs render render-prefs.png", "help help"}));
        QTRY_COMPARE(rig.appCalls.last(), QStringLiteral("quit"));

        rig.post("toast.burst");
        const QList<engine::Toast>& shown = rig.client.toasts()->visible();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).title, QStringLiteral("Toast 1 of 5"));
        QCOMPARE(shown.at(1).kind, engine::Toast::Kind::Failed);
        QCOMPARE(shown.at(2).detail, QStringLiteral("shown at once"));
        // The id is copied into the optional before the call, so it does not depend on the list
        // entry that the dismissal removes.
        rig.client.dismissToast(std::optional<QUuid>(shown.at(0).id));
        QTRY_COMPARE(rig.client.toasts()->visible().size(), 3);
        // Dismissing the first toast lets the fourth move up from the queue and take the last
        // place, while the fifth still waits.
        QCOMPARE(rig.client.toasts()->visible().last().title, QStringLiteral("Toast 4 of 5"));
    }
};

VELMORIN_TEST(tst_hooktable, HookTableTest, Core)
#include "tst_hooktable.moc"
