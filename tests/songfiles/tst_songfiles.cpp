// The song files feature over a client whose requests are answered by hand:
// the song step and its pushes, autosave timing, the recover offer, the
// unsaved-changes question before New, Open and quitting, and the
// preferences window's model.
#include "SongFilesRig.h"
#include "TestClass.h"
#include "songfiles/model/PreferencesModel.h"
#include "songfiles/model/QuitFlow.h"
#include "songfiles/model/SongQuestions.h"
#include "songfiles/model/SongReplies.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace songfiles;
using namespace Qt::StringLiterals;
using rig::autosaveBlock;
using rig::Rig;
using rig::snapshotJson;
using rig::songBlock;

namespace {

const QString songFile = u"/Songs/Night Drive/song.velmorin"_s;

// The body comes in by value, so the caller's object stays as it was, and an "ok" already in it is
// overwritten with true. Called with nothing it gives the bare {"ok": true}. Refusals are written
// out by hand in the tests, because they carry their own "error" or "reason".
QJsonObject okBody(QJsonObject body = {}) {
    body.insert(u"ok"_s, true);
    return body;
}

// Desktop calls caught instead of made.
class CatchingDesktop final : public engine::Desktop {
public:
    // The list is borrowed, not owned: it belongs to the test, which reads it after the calls.
    // Nothing here checks it for null.
    explicit CatchingDesktop(QStringList* shown)
        : shown_(shown) {}
    // Both calls append to the same list, so a test sees which path was shown and in what order,
    // but not which of the two calls it came through.
    void openFolder(const QString& folder) override { shown_->append(folder); }
    void showFile(const QString& file) override { shown_->append(file); }

private:
    QStringList* shown_;
};

} // namespace

// Each test builds its own Rig, so no song, request or clock time carries over between tests or
// between the rows of one test. The usual path is: apply() feeds an engine snapshot, sent() lists
// the requests that followed, answer() plays the engine's reply, and the notices and properties
// are then compared. Time moves when a test calls advance(), so waits of minutes cost nothing.
// Where a function has a partner ending in _data, Qt Test runs it once per row, and QFETCH reads
// the columns by name and type.
class SongFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the first test function, so the switch to test locations
    // is made before any Rig is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // ---- The song step ---------------------------------------------------------

    void installsInTheApplyOrder() {
        Rig r;
        QVERIFY(r.client->hasApplier(engine::ApplierSlot::RecoverOffer));
        QVERIFY(r.client->hasApplier(engine::ApplierSlot::Song));
        // As a QObject child the song files object is deleted together with the client, so the
        // pointer in the rig must not be used after the client is gone.
        QCOMPARE(r.files->parent(), r.client.get());
        // Its connection-loss and will-terminate steps: songStepPushesOncePerConnection
        // and the will-terminate tests below.
    }

    // Walks one connection through its first song block, a repeat of it, the answers and a
    // reconnect. The counts are totals since the rig was made, so the reconnect shows as a step
    // from 1 to 2 and not as a fresh 1.
    void songStepPushesOncePerConnection() {
        Rig r;
        r.apply(snapshotJson(0)); // no song block: nothing yet
        // This counts requests of every kind, so a snapshot that has no song block must cause no
        // traffic at all, neither the preferences nor the recent list.
        QCOMPARE(r.requests->size(), 0);
        QVERIFY(!r.files->hasSong());

        r.apply(snapshotJson(0, songBlock()));
        // The identical second snapshot is what proves "once": without a memory of having pushed,
        // the two counts below would be 2.
        r.apply(snapshotJson(0, songBlock()));
        QCOMPARE(r.sent(u"prefs"_s).size(), 1);
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 1);
        const QJsonObject prefs = r.sent(u"prefs"_s).first().value.toObject();
        QCOMPARE(prefs.value(u"out_dir"_s).toString(), r.prefs->outDir());
        // The takes folder goes out in its effective form, so the engine is given a usable folder
        // even while the player has chosen none of their own.
        QCOMPARE(prefs.value(u"takes_dir"_s).toString(), r.prefs->effectiveTakesDir());

        r.answer(u"prefs"_s, {}, okBody({{u"out_dir"_s, u"/Music/V"_s}}));
        QCOMPARE(r.prefs->engineReply(), std::optional<QString>(u"exports go to /Music/V"_s));
        r.answer(u"song"_s, u"recent"_s,
                 okBody({{u"recent"_s, QJsonArray{QJsonObject{{u"path"_s, songFile}}}}}));
        QCOMPARE(r.files->recent().size(), 1);
        // The reply holds a path and no name. The name shown is that of the folder around the song
        // file, so /Songs/Night Drive/song.velmorin is listed as "Night Drive".
        QCOMPARE(r.files->recent().first().name, u"Night Drive"_s);

        // A new connection pushes and asks again.
        r.client->connectionLost();
        r.apply(snapshotJson(0, songBlock()));
        QCOMPARE(r.sent(u"prefs"_s).size(), 2);
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 2);
    }

    // Separates the two signals: songChanged follows the song block, windowTitleChanged follows
    // the text of the title. A listener on the title is therefore not woken by changes that leave
    // the text alone.
    void songChangesTitleOnlyWhenItChanges() {
        Rig r;
        QCOMPARE(r.files->windowTitle(), u"Untitled · Velmorin"_s);
        QSignalSpy song(r.files, &SongFiles::songChanged);
        QSignalSpy title(r.files, &SongFiles::windowTitleChanged);
        r.apply(snapshotJson(0, songBlock(std::nullopt, false)));
        QCOMPARE(song.count(), 1);
        // Going from no song to an unnamed one changes the song but not the title, which reads
        // "Untitled · Velmorin" before and after.
        QCOMPARE(title.count(), 0);
        r.apply(snapshotJson(0, songBlock(std::nullopt, false)));
        QCOMPARE(song.count(), 1);
        r.apply(snapshotJson(1, songBlock(songFile, true, u"Night Drive"_s)));
        QCOMPARE(r.files->windowTitle(), u"Night Drive · Velmorin"_s);
        QCOMPARE(title.count(), 1);
        QCOMPARE(r.files->chipTooltip(), songFile);
        // The block is marked dirty here and saved() is still true, so it tells that the song has
        // a file of its own, not that its changes are on disk. For the latter use
        // hasUnsavedChanges().
        QVERIFY(r.files->saved());
        // A snapshot without a song block: no song.
        r.apply(snapshotJson(1));
        QVERIFY(!r.files->hasSong());
        QCOMPARE(r.files->windowTitle(), u"Untitled · Velmorin"_s);
        // The shortcut is taken from saveShortcutText() and not spelled out, so the expected text
        // follows whatever that function returns.
        QCOMPARE(r.files->chipTooltip(), u"Not saved yet ("_s + saveShortcutText() + u')');
    }

    // The rule behind the rows: changes count as unsaved when the client is connected, the block
    // is dirty and at least one step is committed. Each of the last three rows breaks exactly one
    // of these conditions and expects false.
    void unsavedChanges_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("dirty with a step") << true << true << 1 << true;
        QTest::newRow("dirty without a step") << true << true << 0 << false;
        QTest::newRow("clean") << true << false << 3 << false;
        QTest::newRow("disconnected") << false << true << 3 << false;
    }
    // Checks the property and then its effect on New, so the question and the property cannot
    // drift apart. When the question opens, the "stop" that New sends has to wait for the answer.
    void unsavedChanges() {
        QFETCH(bool, connected);
        QFETCH(bool, dirty);
        QFETCH(int, steps);
        QFETCH(bool, unsaved);
        Rig r;
        r.apply(snapshotJson(steps, songBlock(songFile, dirty)));
        if (!connected) {
            r.client->connectionLost();
        }
        QCOMPARE(r.files->hasUnsavedChanges(), unsaved);
        // Nothing to ask about: New clears at once.
        r.clearRequests();
        r.files->startNewSong();
        QCOMPARE(r.files->questions()->saveChangesOpen(), unsaved);
        QCOMPARE(r.sent(u"stop"_s).size(), unsaved ? 0 : 1);
    }

    // A remembered input is asked for when the snapshot carries the audio block, no input is
    // chosen in it and the remembered name is among those listed. Each row after the first breaks
    // one of these, and the empty last column then means that no request is expected.
    void inputRestore_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QJsonObject>("audio");
        QTest::addColumn<bool>("round2");
        QTest::addColumn<QString>("sent"); // empty: nothing
        const QJsonArray inputs{u"Built-in"_s, u"USB Mic"_s};
        QTest::newRow("restored") << "USB Mic" << QJsonObject{{u"inputs"_s, inputs}} << true
                                  << "USB Mic";
        QTest::newRow("one is chosen already")
            << "USB Mic" << QJsonObject{{u"inputs"_s, inputs}, {u"input"_s, u"Built-in"_s}} << true
            << "";
        QTest::newRow("not among the inputs")
            << "Gone" << QJsonObject{{u"inputs"_s, inputs}} << true << "";
        QTest::newRow("no recording state yet")
            << "USB Mic" << QJsonObject{{u"inputs"_s, inputs}} << false << "";
    }
    void inputRestore() {
        QFETCH(QString, remembered);
        QFETCH(QJsonObject, audio);
        QFETCH(bool, round2);
        QFETCH(QString, sent);
        Rig r;
        // The device list is given in the opposite order to the one in the snapshot ("Built-in",
        // "USB Mic"). The "restored" row therefore also shows that a remembered input is found
        // whatever order the devices are listed in.
        r.prefs->rememberInput(remembered, {u"USB Mic"_s, u"Built-in"_s});
        QStringList shown;
        r.files->hooks().showChosenInput = [&shown](const QString& name) { shown << name; };
        QJsonObject snapshot = snapshotJson(0, songBlock());
        if (round2) {
            snapshot.insert(u"audio"_s, audio);
        } else {
            // An engine without the recording blocks: the inputs are known
            // only to the devices feature.
            const QJsonArray listed = audio.value(u"inputs"_s).toArray();
            // The list is captured by value because the hook is called later, from apply(), when
            // this block and its local variable are gone. Even with the names available through
            // the hook, the row expects no request, since the snapshot has no audio block.
            r.files->hooks().inputs = [listed] {
                QStringList names;
                for (const auto& name : listed) {
                    names << name.toString();
                }
                return names;
            };
        }
        r.apply(snapshot);
        // The second, identical snapshot still shows no chosen input. The request must not be
        // repeated while the engine has yet to report the change, hence at most one below.
        r.apply(snapshot);
        const QList<rig::Request> inputs = r.sent(u"audio_input"_s);
        QCOMPARE(inputs.size(), sent.isEmpty() ? 0 : 1);
        // The hook hears the same name that is sent, and as often, so what the devices feature
        // shows agrees with what the engine was asked for.
        QCOMPARE(shown, sent.isEmpty() ? QStringList() : QStringList{sent});
        if (!sent.isEmpty()) {
            QCOMPARE(inputs.first().value.toString(), sent);
        }
    }

    // The last song is looked up when the preference is on, the song has no steps and it has no
    // file. The last three rows each break one of these conditions, so that a song already under
    // way is not replaced.
    void opensTheLastSongOncePerRun_data() {
        QTest::addColumn<bool>("preference");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("asks");
        QTest::newRow("on, empty song") << true << 0 << false << true;
        QTest::newRow("off") << false << 0 << false << false;
        QTest::newRow("a step already") << true << 1 << false << false;
        QTest::newRow("a song with a file") << true << 0 << true << false;
    }
    void opensTheLastSongOncePerRun() {
        QFETCH(bool, preference);
        QFETCH(int, steps);
        QFETCH(bool, hasPath);
        QFETCH(bool, asks);
        Rig r;
        r.prefs->setOpenLastSong(preference);
        const auto song = songBlock(hasPath ? std::optional<QString>(songFile) : std::nullopt);
        r.apply(snapshotJson(steps, song, false)); // not ready: waits
        // The recent list of the connection is asked for even before the engine is ready. It is
        // the same request as the one that looks for the last song, so the tests below tell the
        // two apart by count alone.
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 1);
        r.apply(snapshotJson(steps, song, true));
        r.apply(snapshotJson(steps, song, true));
        // One list for the connection plus one for finding the last song makes 2. The ready
        // snapshot was applied twice, so a lookup that was not remembered would make it 3.
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), asks ? 2 : 1);
        if (!asks) {
            return;
        }
        // Two list requests are open now and are answered in the order they were sent. The first
        // reply is the plain list; it must not open anything, whatever it holds.
        r.answer(u"song"_s, u"recent"_s, okBody()); // the per-connection list
        // The first entry is marked as not existing and is passed over; the second has no "exists"
        // at all and counts as there. So the song opened is the second one, while both entries
        // stay in the recent list.
        const QJsonArray recent{
            QJsonObject{{u"path"_s, u"/S/Gone/song.velmorin"_s}, {u"exists"_s, false}},
            QJsonObject{{u"path"_s, songFile}}};
        r.answer(u"song"_s, u"recent"_s, okBody({{u"recent"_s, recent}}));
        const QList<rig::Request> opens = r.sent(u"song"_s, u"open"_s);
        QCOMPARE(opens.size(), 1);
        QCOMPARE(opens.first().value.toObject().value(u"path"_s).toString(), songFile);
        QCOMPARE(r.files->recent().size(), 2);
        // Once per run, even after a new connection.
        r.client->connectionLost();
        r.apply(snapshotJson(steps, song, true));
        // The reconnect meets every condition of the first time again: preference on, no steps, no
        // file. The count staying at 1 comes from a mark that losing the connection does not
        // reset.
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 1);
    }

    // A song handed in from outside (the command line, a later start): before
    // the engine is ready it waits and takes the place of the last song;
    // afterwards it opens at once, asking about unsaved changes first.
    void songFromOutside() {
        Rig r;
        r.prefs->setOpenLastSong(true);
        // Called before any snapshot has arrived, so the path has to be kept until the engine
        // reports itself ready.
        r.files->openFromOutside(u"/S/Dawn/song.velmorin"_s);
        r.apply(snapshotJson(0, songBlock(), false));
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 0);
        r.apply(snapshotJson(0, songBlock(), true));
        // With the preference on and an empty song the lookup of the last song would add a second
        // list request. The count of 1 shows that the song from outside replaced that lookup and
        // was not merely opened before it.
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 1); // the connection's list only
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 1);
        QCOMPARE(r.sent(u"song"_s, u"open"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 u"/S/Dawn/song.velmorin"_s);

        r.apply(snapshotJson(2, songBlock(songFile, true)));
        QVERIFY(r.files->hasUnsavedChanges());
        r.files->openFromOutside(u"/S/Night/song.velmorin"_s);
        QVERIFY(r.files->questions()->saveChangesOpen());
        // Don't Save lets the waiting open go through. The path was held while the question was
        // up, which is why the request below is the second one, at index 1.
        r.files->questions()->answerSaveChanges(SongQuestions::DontSave);
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 2);
        QCOMPARE(r.sent(u"song"_s, u"open"_s).at(1).value.toObject().value(u"path"_s).toString(),
                 u"/S/Night/song.velmorin"_s);
    }

    // ---- Autosave -------------------------------------------------------------

    void autosaveScheduling_data() {
        // The first snapshot sets the step count to compare with, and a later change to a count
        // above zero starts a wait of 1 s, which a further change starts anew. With gaps of 0.2
        // and 0.6 the steps fall at 0.2 and 0.8, so the one save comes at 1.8. With gaps of 0.2
        // and 3.0 they fall at 0.2 and 3.2, and the saves come at 1.2 and 4.2.
        QTest::addColumn<QList<int>>("steps");   // step counts of successive snapshots
        QTest::addColumn<QList<double>>("gaps"); // seconds before each snapshot after the first
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<int>("saves");
        QTest::addColumn<double>("firstSaveAfter"); // seconds after the last snapshot; -1 none
        QTest::newRow("first song snapshot: no save")
            << QList<int>{5} << QList<double>{} << true << 0 << -1.0;
        QTest::newRow("a new step saves 1 s later")
            << QList<int>{5, 6} << QList<double>{0.2} << true << 1 << 1.0;
        QTest::newRow("two steps within 1 s save once")
            << QList<int>{5, 6, 7} << QList<double>{0.2, 0.6} << true << 1 << 1.0;
        QTest::newRow("an undo counts")
            << QList<int>{5, 4} << QList<double>{0.2} << true << 1 << 1.0;
        QTest::newRow("back to no steps: no save")
            << QList<int>{1, 0} << QList<double>{0.2} << true << 0 << -1.0;
        QTest::newRow("no path: never")
            << QList<int>{5, 6, 7} << QList<double>{0.2, 2.0} << false << 0 << -1.0;
        QTest::newRow("steps far apart save twice")
            << QList<int>{5, 6, 7} << QList<double>{0.2, 3.0} << true << 2 << 1.0;
    }
    // Replays the snapshots on the hand-driven clock, then probes just before and just after the
    // moment the save is due, and at the end counts all saves to catch late extra ones.
    void autosaveScheduling() {
        QFETCH(QList<int>, steps);
        QFETCH(QList<double>, gaps);
        QFETCH(bool, hasPath);
        QFETCH(int, saves);
        QFETCH(double, firstSaveAfter);
        Rig r;
        const auto song =
            songBlock(hasPath ? std::optional<QString>(songFile) : std::nullopt, true);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (i > 0) {
                // The gap runs first, so a save that falls due within it is sent and can be
                // answered before the next snapshot. Answered earlier, that save would stay in
                // flight and could hold back the one the next step asks for.
                r.time->advance(gaps.at(i - 1));
                r.answerAll(u"song"_s, u"save"_s, okBody()); // none stays in flight
            }
            r.apply(snapshotJson(steps.at(i), song));
        }
        // Saves from earlier gaps are already in the list, one of them in the "far apart" row, so
        // the probe compares with this count and not with zero.
        const qsizetype before = r.sent(u"song"_s, u"save"_s).size();
        if (firstSaveAfter > 0) {
            // The two advances reach 0.99 s and 1.01 s after the last snapshot. Staying off the
            // exact second keeps rounding of the clock's doubles from deciding the result.
            r.time->advance(firstSaveAfter - 0.01);
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), before);
            r.time->advance(0.02);
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), before + 1);
        }
        // The longest row ends near 9.2 s in total, well short of a minute, so the periodic save
        // cannot add to the count.
        r.time->advance(5);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), saves);
        for (const rig::Request& save : r.sent(u"song"_s, u"save"_s)) {
            QCOMPARE(save.value.toObject().value(u"path"_s).toString(), songFile);
        }
    }

    // The periodic save is the second way to an autosave, beside the one after a step. The step
    // count stays at 2 throughout, so no save here can come from a new step.
    void minuteTimerSavesDirtySongsOnly() {
        Rig r;
        r.apply(snapshotJson(2, songBlock(songFile, false)));
        // A full minute passes over a song without changes, so the silence comes from the clean
        // state and not from the timer still running.
        r.time->advance(60.5);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);
        r.apply(snapshotJson(2, songBlock(songFile, true)));
        r.time->advance(60);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        // While it waits for its answer, the next minute does nothing.
        r.time->advance(60);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        // The refusal ends the wait for an answer, so the next minute may try again. The song is
        // still dirty, which makes the retry the third send attempt but only the second request.
        r.answer(u"song"_s, u"save"_s, {{u"ok"_s, false}});
        QVERIFY(r.toastTitles().isEmpty()); // a failed autosave says nothing
        r.time->advance(60);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 2);
        // Disconnected: nothing.
        r.answer(u"song"_s, u"save"_s, okBody());
        r.client->connectionLost();
        // Two minutes pass with the earlier save answered, so it is the lost connection that keeps
        // the count at 2, not a request still in flight.
        r.time->advance(120);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 2);
    }

    // ---- The recover offer ----------------------------------------------------

    void recoverOfferRules_data() {
        // An offer needs a path, a copy with at least one step or one bar, an empty song in the
        // engine, and a reason to think work was lost: the copy is from a previous run, or the
        // engine died in this one. For example, 0 steps with 4 bars is offered, 0 steps with 0
        // bars is not.
        QTest::addColumn<QJsonObject>("autosave"); // empty: none
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("sawEngineDeath");
        QTest::addColumn<bool>("offered");
        const QString path = u"/support/autosave/song.velmorin"_s;
        QTest::newRow("previous run, empty song")
            << autosaveBlock(path, 3, 12, true) << 0 << false << true;
        QTest::newRow("engine died in this run")
            << autosaveBlock(path, 3, 12, false) << 0 << true << true;
        QTest::newRow("this run, engine alive")
            << autosaveBlock(path, 3, 12, false) << 0 << false << false;
        QTest::newRow("song not empty") << autosaveBlock(path, 3, 12, true) << 1 << false << false;
        QTest::newRow("no steps and no bars")
            << autosaveBlock(path, 0, 0, true) << 0 << false << false;
        QTest::newRow("bars only") << autosaveBlock(path, 0, 4, true) << 0 << false << true;
        QTest::newRow("no path") << autosaveBlock(QString(), 3, 12, true) << 0 << false << false;
        QTest::newRow("no autosave") << QJsonObject() << 0 << true << false;
    }
    void recoverOfferRules() {
        QFETCH(QJsonObject, autosave);
        QFETCH(int, steps);
        QFETCH(bool, sawEngineDeath);
        QFETCH(bool, offered);
        Rig r;
        if (sawEngineDeath) {
            // The death is noted before the snapshot arrives, because the offer is decided while
            // the snapshot is applied.
            r.client->noteEngineDeath();
        }
        QJsonObject song = songBlock();
        if (!autosave.isEmpty()) {
            song.insert(u"autosave"_s, autosave);
        }
        QSignalSpy spy(r.files, &SongFiles::recoverOfferChanged);
        r.apply(snapshotJson(steps, song));
        QCOMPARE(r.files->hasRecoverOffer(), offered);
        QCOMPARE(spy.count(), offered ? 1 : 0);
        // The keys are held for exactly as long as there is an offer, so the two are compared with
        // the same expected value.
        QCOMPARE(r.files->keysHeld(), offered);
        if (offered) {
            QVERIFY(r.client->motionWanted());
            // The autosave block carries no name in these rows, so the text falls back to
            // "Untitled".
            QVERIFY(r.files->recoverDetailText().startsWith(u"Untitled · "_s));
        }
    }

    void offerIsWithdrawnAndNotOfferedTwice() {
        Rig r;
        QJsonObject song = songBlock();
        song.insert(u"autosave"_s, autosaveBlock(u"/a/song.velmorin"_s, 2, 8, true));
        r.apply(snapshotJson(0, song));
        QVERIFY(r.files->hasRecoverOffer());
        // A song block with a new copy meanwhile changes nothing.
        QJsonObject changed = songBlock();
        changed.insert(u"autosave"_s, autosaveBlock(u"/a/song.velmorin"_s, 5, 8, true, u"9"_s));
        r.apply(snapshotJson(0, changed));
        // The changed block says 5 steps and has another time, yet the offer keeps its 2. The card
        // on screen must not alter under the player while they decide.
        QCOMPARE(r.files->recoverOffer()->steps, 2);
        // A snapshot without a song block leaves it.
        r.apply(snapshotJson(0));
        QVERIFY(r.files->hasRecoverOffer());
        // A committed step withdraws it, and it is not offered again.
        r.apply(snapshotJson(1, song));
        // This snapshot still carries the autosave block; it is the step count going from 0 to 1
        // that withdraws the card. The snapshot after it is empty again and would meet every rule,
        // so it is the memory of the copy that keeps the card away.
        QVERIFY(!r.files->hasRecoverOffer());
        r.apply(snapshotJson(0, song));
        QVERIFY(!r.files->hasRecoverOffer());
    }

    void keysAreHeldWhileTheCardAsks() {
        Rig r;
        QJsonObject song = songBlock();
        song.insert(u"autosave"_s, autosaveBlock(u"/a/song.velmorin"_s, 2, 8, true));
        r.apply(snapshotJson(0, song));
        r.clearRequests();
        r.link->press(3); // a stray key
        QCOMPARE(r.sent(u"press"_s).size(), 0);
        // The stray key neither closed the card nor reached the engine, and another snapshot with
        // the same copy leaves the card up.
        r.apply(snapshotJson(0, song));
        QVERIFY(r.files->hasRecoverOffer());
        r.files->startFresh();
        r.link->press(3);
        // One request for two presses: the key pressed during the question was dropped, not queued
        // to sound once the card is gone.
        QCOMPARE(r.sent(u"press"_s).size(), 1);
    }

    void startFreshKeepsTheEngineAndDoesNotOfferAgain() {
        Rig r;
        r.client->noteEngineDeath();
        QJsonObject song = songBlock();
        // The copy is not from a previous run, so the noted engine death is the sole ground for
        // the offer. That makes it possible to see below that starting fresh takes the note back.
        song.insert(u"autosave"_s, autosaveBlock(u"/a/song.velmorin"_s, 2, 8, false));
        r.apply(snapshotJson(0, song));
        r.clearRequests();
        r.files->startFresh();
        QVERIFY(!r.files->hasRecoverOffer());
        QVERIFY(!r.client->sawEngineDeath());
        // Declining the offer is a local decision: the engine is neither stopped nor told
        // anything, and its autosaved copy is not touched by a request.
        QCOMPARE(r.requests->size(), 0);
        r.client->noteEngineDeath(); // even after another death, the same copy
        r.apply(snapshotJson(0, song));
        QVERIFY(!r.files->hasRecoverOffer());
    }

    // Follows a recovery from the card to the notice. The card goes and the engine death is
    // forgotten as soon as the request is sent, not when the answer comes, so the card cannot be
    // used twice in between.
    void recoverSucceeds() {
        Rig r;
        r.client->noteEngineDeath();
        QJsonObject song = songBlock();
        QJsonObject copy = autosaveBlock(u"/a/song.velmorin"_s, 1, 8, false);
        copy.insert(u"name"_s, u"Night Drive"_s);
        song.insert(u"autosave"_s, copy);
        r.apply(snapshotJson(0, song));
        r.files->recoverSong();
        QVERIFY(!r.files->hasRecoverOffer());
        QVERIFY(!r.client->sawEngineDeath());
        // The hold is set in two stages: 30 s from sending the request, then 1.5 s from the moment
        // of the answer. The clock does not move between the two checks, so the answer replaces
        // the longer hold with a shorter one and does not add to it.
        QCOMPARE(r.files->recoverHoldUntil(), r.time->now() + 30);
        QCOMPARE(r.sent(u"song"_s, u"recover"_s).size(), 1);
        r.answer(u"song"_s, u"recover"_s, okBody());
        QCOMPARE(r.files->recoverHoldUntil(), r.time->now() + 1.5);
        QCOMPARE(r.toastTitles(), QStringList{u"Recovered Night Drive"_s});
        // The block still lists the same copy after the recovery. It has been dealt with, so it
        // must not be offered a second time.
        r.apply(snapshotJson(0, song));
        QVERIFY(!r.files->hasRecoverOffer());
        r.files->recoverSong(); // no offer: nothing
        QCOMPARE(r.sent(u"song"_s, u"recover"_s).size(), 1);
    }

    // A failed RECOVER leaves the song to be had: the card may come back.
    void failedRecoverMayBeOfferedAgain() {
        Rig r;
        r.client->noteEngineDeath();
        QJsonObject song = songBlock();
        song.insert(u"autosave"_s, autosaveBlock(u"/a/song.velmorin"_s, 3, 8, false));
        r.apply(snapshotJson(0, song));
        r.files->recoverSong();
        r.apply(snapshotJson(0, song)); // while the request is out: not again
        QVERIFY(!r.files->hasRecoverOffer());
        r.answer(u"song"_s, u"recover"_s, {{u"ok"_s, false}, {u"reason"_s, u"busy"_s}});
        // A refusal sets its own hold of 8 s from the answer, in place of the 30 s set on sending.
        QCOMPARE(r.files->recoverHoldUntil(), r.time->now() + 8);
        QCOMPARE(r.toastTitles(), QStringList{u"Could not recover the song"_s});
        // Sending the request cleared the note of the engine's death, and the failure has to put
        // it back. The copy is from this run, so without the note the rules would refuse to offer
        // it again.
        QVERIFY(r.client->sawEngineDeath());
        r.apply(snapshotJson(0, song));
        // The card returns with the very next snapshot. No time has passed, so the hold of 8 s
        // does not stand in its way.
        QVERIFY(r.files->hasRecoverOffer());
    }

    void recoverCardDetail_data() {
        QTest::addColumn<QJsonObject>("autosave");
        QTest::addColumn<QString>("detail");
        // The real time of day is used because the text gives the bare hour and minute for a copy
        // saved today. The block holds the time as text in seconds since the epoch, as the string
        // passed just below.
        const QDateTime today = QDateTime::currentDateTime();
        QJsonObject named =
            autosaveBlock(u"/a"_s, 12, 96, true, QString::number(today.toSecsSinceEpoch()));
        named.insert(u"name"_s, u"Night drive"_s);
        QTest::newRow("named, saved today")
            << named << u"Night drive · 12 steps · 96 bars · saved "_s + today.toString(u"HH:mm"_s);
        // "soon" is no number, so the part about the saved time is left out altogether and the
        // rest of the line stands. One step is written in the singular.
        QTest::newRow("one step, unreadable time")
            << autosaveBlock(u"/a"_s, 1, 8, true, u"soon"_s) << u"Untitled · 1 step · 8 bars"_s;
        QTest::newRow("no steps, one bar")
            << autosaveBlock(u"/a"_s, 0, 1, true, u""_s) << u"Untitled · 0 steps · 1 bars"_s;
    }
    void recoverCardDetail() {
        QFETCH(QJsonObject, autosave);
        QFETCH(QString, detail);
        Rig r;
        QJsonObject song = songBlock();
        song.insert(u"autosave"_s, autosave);
        r.apply(snapshotJson(0, song));
        QCOMPARE(r.files->recoverDetailText(), detail);
        QCOMPARE(r.files->recoverHeadlineText(), u"Recover the song you were playing?"_s);
    }

    // ---- Commands and the unsaved-changes question ---------------------------

    void newWithUnsavedChanges_data() {
        // The question's answer decides, and with Save the outcome of the save does: the song is
        // cleared after Don't Save or a save that went through. Without a file the column saveOk
        // has a second use, since false then means that the file dialog was cancelled and no
        // request is made at all.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("saveOk"); // when a save is asked
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Don't Save") << int(SongQuestions::DontSave) << true << true << true;
        QTest::newRow("Cancel") << int(SongQuestions::Cancel) << true << true << false;
        QTest::newRow("Save, saved") << int(SongQuestions::Save) << true << true << true;
        QTest::newRow("Save, refused") << int(SongQuestions::Save) << true << false << false;
        QTest::newRow("Save without a file, saved as")
            << int(SongQuestions::Save) << false << true << true;
        QTest::newRow("Save without a file, dialog cancelled")
            << int(SongQuestions::Save) << false << false << false;
    }
    void newWithUnsavedChanges() {
        QFETCH(int, choice);
        QFETCH(bool, hasPath);
        QFETCH(bool, saveOk);
        QFETCH(bool, cleared);
        Rig r;
        r.apply(snapshotJson(2, songBlock(hasPath ? std::optional<QString>(songFile) : std::nullopt,
                                          true, u"Night Drive"_s)));
        // Drops the requests the first song block set off, so the counts below belong to New and
        // what follows from it.
        r.clearRequests();
        r.files->startNewSong();
        SongQuestions* q = r.files->questions();
        QVERIFY(q->saveChangesOpen());
        QCOMPARE(q->saveChangesMessage(), u"Do you want to save the changes to “Night Drive”?"_s);
        q->answerSaveChanges(choice);
        QVERIFY(!q->saveChangesOpen());
        if (choice == SongQuestions::Save) {
            if (!hasPath) {
                QVERIFY(q->savePanelOpen());
                // The dialog starts from the song's own name even though the song has no file yet.
                QCOMPARE(q->savePanelName(), u"Night Drive"_s);
                q->answerSavePanel(saveOk ? QVariant(QUrl::fromLocalFile(u"/S/Night.velmorin"_s))
                                          : QVariant());
            }
            // In the remaining case, no file and a cancelled dialog, no save was sent, and there
            // is nothing to answer.
            if (hasPath || saveOk) {
                const auto saves = r.sent(u"song"_s, u"save"_s);
                QCOMPARE(saves.size(), 1);
                // A dialog's choice is sent as it was chosen, extension included; turning it into
                // a song folder is not done in the request.
                QCOMPARE(saves.first().value.toObject().value(u"path"_s).toString(),
                         hasPath ? songFile : u"/S/Night.velmorin"_s);
                r.answer(u"song"_s, u"save"_s,
                         saveOk ? okBody() : QJsonObject{{u"ok"_s, false}, {u"error"_s, u"x"_s}});
            }
        }
        // "stop" and the "New song" notice must agree. After a refused or cancelled save neither
        // may appear, as clearing the song would lose the very changes the player asked to keep.
        QCOMPARE(r.sent(u"stop"_s).size(), cleared ? 1 : 0);
        QCOMPARE(r.toastTitles().contains(u"New song"_s), cleared);
    }

    void openAsksFirstAndChecksFolders() {
        QTemporaryDir dir;
        const QString withSong = dir.filePath(u"With"_s);
        const QString without = dir.filePath(u"Without"_s);
        QDir().mkpath(withSong);
        QDir().mkpath(without);
        // An empty file is enough here, because the check on this side is whether the folder holds
        // a song.velmorin. Its content is for the engine to judge.
        QFile file(QDir(withSong).filePath(u"song.velmorin"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Rig r;
        r.apply(snapshotJson(0, songBlock()));
        r.clearRequests();
        r.files->showOpenPanel();
        QVERIFY(r.files->questions()->openPanelOpen());
        QCOMPARE(r.files->questions()->openPanelFolder(), r.prefs->outDir());
        // A folder without a song is turned down before anything is sent: the player gets a notice
        // and the engine hears nothing.
        r.files->questions()->answerOpenPanel(QUrl::fromLocalFile(without));
        QCOMPARE(r.toastTitles(), QStringList{u"No song in that folder"_s});
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 0);

        r.files->openChosenPath(withSong);
        const auto opens = r.sent(u"song"_s, u"open"_s);
        QCOMPARE(opens.size(), 1);
        // The player picks the folder, but the request names the song file inside it.
        QCOMPARE(opens.first().value.toObject().value(u"path"_s).toString(),
                 QDir(withSong).filePath(u"song.velmorin"_s));
        r.answer(u"song"_s, u"open"_s, okBody({{u"frontier"_s, 7}}));
        // The reply carries no name, so the notice takes it from the folder:
        // .../With/song.velmorin is announced as "Opened With".
        QVERIFY(r.toastTitles().contains(u"Opened With"_s));
        // The list was cleared after the connection's own request, so this one comes from the
        // open. The song just opened belongs in the recent list, which has to be fetched again.
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 1);

        // With unsaved changes Open Recent asks; Cancel sends nothing.
        r.apply(snapshotJson(1, songBlock(songFile, true)));
        r.clearRequests();
        r.files->openSong(u"/S/Other/song.velmorin"_s, true);
        r.files->questions()->answerSaveChanges(SongQuestions::Cancel);
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 0);
        // Without the flag it opens at once.
        r.files->openSong(u"/S/Other/song.velmorin"_s, false);
        QCOMPARE(r.sent(u"song"_s, u"open"_s).size(), 1);
    }

    void saveAndSaveAs() {
        Rig r;
        // Nothing committed: nothing to save.
        r.apply(snapshotJson(0, songBlock(std::nullopt, true)));
        // Starts as true so that the check below fails unless the callback really ran and reported
        // false. It is called at once, without a dialog, so a caller waiting on the save is not
        // left hanging.
        bool heard = true;
        r.files->showSavePanel([&heard](bool ok) { heard = ok; });
        QVERIFY(!heard);
        QCOMPARE(r.toastTitles(), QStringList{u"Nothing to save yet"_s});
        QVERIFY(!r.files->questions()->savePanelOpen());

        // Save on a song never saved asks where; Save on a saved song saves in place.
        r.apply(snapshotJson(1, songBlock(std::nullopt, true)));
        r.files->save();
        QVERIFY(r.files->questions()->savePanelOpen());
        QCOMPARE(r.files->questions()->savePanelFolder(), r.prefs->outDir());
        // The folder proposed to the dialog has to exist by the time the dialog opens.
        QVERIFY(QFileInfo(r.prefs->outDir()).isDir());
        r.files->questions()->answerSavePanel(QVariant());
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);

        r.apply(snapshotJson(1, songBlock(songFile, true)));
        r.files->save();
        QVERIFY(!r.files->questions()->savePanelOpen());
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        // Counting inserted rows shows each posting of a notice, which the list of titles cannot:
        // a replaced notice with the same words looks the same there.
        QSignalSpy posted(r.client->toasts(), &QAbstractItemModel::rowsInserted);
        r.answer(u"song"_s, u"save"_s, okBody({{u"name"_s, u"Night Drive"_s}, {u"steps"_s, 1}}));
        QVERIFY(r.toastTitles().contains(u"Saved Night Drive"_s));
        QCOMPARE(r.sent(u"song"_s, u"recent"_s).size(), 2); // the connection's, then after saving

        // Saved again at once, with the same answer: news all the same, in
        // place of the notice still shown.
        r.files->save();
        r.answer(u"song"_s, u"save"_s, okBody({{u"name"_s, u"Night Drive"_s}, {u"steps"_s, 1}}));
        // Two postings but a single notice on screen. The second save is announced again, and the
        // earlier notice with the same title makes room for it.
        QCOMPARE(posted.size(), 2);
        QCOMPARE(r.toastTitles().count(u"Saved Night Drive"_s), 1);
    }

    // What a file dialog hands back, as the path saved to: a file URL, a plain
    // absolute path, and Qt's own dialog's URL without a scheme (a typed name,
    // "#" and "?" included); nothing for what is no place on this computer.
    void chosenPaths_data() {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QString>("path"); // empty: refused
        QTest::newRow("file URL") << QVariant(QUrl::fromLocalFile(u"/S/Night Drive.velmorin"_s))
                                  << u"/S/Night Drive.velmorin"_s;
        QTest::newRow("file URL text")
            << QVariant(u"file:///S/Night%20Drive.velmorin"_s) << u"/S/Night Drive.velmorin"_s;
        QTest::newRow("URL without scheme")
            << QVariant(QUrl(u"/S/Night Drive.velmorin"_s)) << u"/S/Night Drive.velmorin"_s;
        // QUrl reads this text as the path "/S/Take " and the fragment "2?.velmorin". Using the
        // path alone would save under a cut-off name, so the parts have to be joined again to get
        // the typed one.
        QTest::newRow("URL without scheme, # and ? in the name")
            << QVariant(QUrl(u"/S/Take #2?.velmorin"_s)) << u"/S/Take #2?.velmorin"_s;
        // A lone percent sign is part of the typed name and must come through as it is, whereas in
        // the text of a file URL, as in the row with %20, percent escapes are decoded.
        QTest::newRow("URL without scheme, percent in the name")
            << QVariant(QUrl(u"/S/100%.velmorin"_s)) << u"/S/100%.velmorin"_s;
        QTest::newRow("plain path") << QVariant(u"/S/Dawn.velmorin"_s) << u"/S/Dawn.velmorin"_s;
        QTest::newRow("relative path") << QVariant(u"Dawn.velmorin"_s) << QString();
        QTest::newRow("relative URL") << QVariant(QUrl(u"Dawn.velmorin"_s)) << QString();
        QTest::newRow("web URL") << QVariant(QUrl(u"https://example.org/a.velmorin"_s))
                                 << QString();
        // The leading double slash makes "host" a host name and not a folder. Taken as a plain
        // path it would point to a different place on this computer, so it is refused like the
        // file URL with a host.
        QTest::newRow("URL with a host") << QVariant(QUrl(u"//host/S/a.velmorin"_s)) << QString();
        QTest::newRow("file URL of another machine")
            << QVariant(QUrl(u"file://host/S/a.velmorin"_s)) << QString();
        QTest::newRow("empty URL") << QVariant(QUrl()) << QString();
        QTest::newRow("nothing") << QVariant() << QString();
    }
    void chosenPaths() {
        QFETCH(QVariant, chosen);
        QFETCH(QString, path);
        // An empty expected path stands for "refused", so the missing value is folded into an
        // empty string and one comparison serves all rows.
        QCOMPARE(SongQuestions::chosenPath(chosen).value_or(QString()), path);
    }

    // Save As through the dialog: a chosen place is saved to; a choice that
    // is no place on this computer says so and saves nothing.
    void saveAsTakesWhatTheDialogChose_data() {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QString>("saved"); // empty: nothing saved
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("typed name") << QVariant(QUrl(u"/S/Night Drive.velmorin"_s))
                                    << u"/S/Night Drive.velmorin"_s << QStringList();
        QTest::newRow("web URL") << QVariant(QUrl(u"https://example.org/a.velmorin"_s)) << QString()
                                 << QStringList{u"Could not save the song"_s};
        QTest::newRow("cancelled") << QVariant() << QString() << QStringList();
    }
    void saveAsTakesWhatTheDialogChose() {
        QFETCH(QVariant, chosen);
        QFETCH(QString, saved);
        QFETCH(QStringList, notices);
        Rig r;
        r.apply(snapshotJson(1, songBlock(std::nullopt, true)));
        // Being optional it tells three states apart: not called yet, reported false and reported
        // true. A plain bool would hide a callback that never ran.
        std::optional<bool> heard;
        r.files->showSavePanel([&heard](bool ok) { heard = ok; });
        QVERIFY(r.files->questions()->savePanelOpen());
        r.files->questions()->answerSavePanel(chosen);
        // A web URL and a cancelled dialog both save nothing and report false. The difference is
        // the notice: a refused choice has to be explained, a cancel was the player's own wish.
        QCOMPARE(r.toastTitles(), notices);
        if (saved.isEmpty()) {
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);
            QCOMPARE(heard, std::optional<bool>(false));
            return;
        }
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 saved);
        r.answer(u"song"_s, u"save"_s, okBody({{u"name"_s, u"Night Drive"_s}, {u"steps"_s, 1}}));
        QCOMPARE(heard, std::optional<bool>(true));
    }

    // A save into a song folder that is already there asks first, whichever
    // way it came (Save As, the Save of the unsaved-changes question on
    // quitting); Cancel saves nothing and the song stays unsaved. The song's
    // own folder and a new one are saved without a question.
    void saveIntoAnExistingSongAsks_data() {
        // The chosen name without its extension is the song's folder, so "Keep me.velmorin" and
        // "Keep me/song.velmorin" both lead to the folder "Keep me" and both ask. In the last row
        // that folder does not exist, and the save goes ahead without a question.
        QTest::addColumn<QString>("existing"); // a folder made beforehand, or none
        QTest::addColumn<QString>("chosen");   // in the scratch folder
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("asked");
        QTest::newRow("Save As, Cancel")
            << u"Keep me"_s << u"Keep me.velmorin"_s << false << false << true;
        QTest::newRow("Save As, Replace")
            << u"Keep me"_s << u"Keep me.velmorin"_s << false << true << true;
        QTest::newRow("into the folder's own song file")
            << u"Keep me"_s << u"Keep me/song.velmorin"_s << false << false << true;
        QTest::newRow("quitting, Cancel")
            << u"Keep me"_s << u"Keep me.velmorin"_s << true << false << true;
        QTest::newRow("quitting, Replace")
            << u"Keep me"_s << u"Keep me.velmorin"_s << true << true << true;
        QTest::newRow("a new folder")
            << QString() << u"Keep me.velmorin"_s << false << true << false;
    }
    void saveIntoAnExistingSongAsks() {
        QFETCH(QString, existing);
        QFETCH(QString, chosen);
        QFETCH(bool, quitting);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        if (!existing.isEmpty()) {
            // The folder is made but left empty. That it exists is enough to ask, whether or not a
            // song file lies in it.
            QVERIFY(QDir(scratch.path()).mkpath(existing));
        }
        const QString path = scratch.filePath(chosen);
        Rig r;
        r.apply(snapshotJson(3, songBlock(std::nullopt, true)));
        SongQuestions* q = r.files->questions();
        QList<bool> answers;
        if (quitting) {
            r.files->unsavedChangesStep([&answers](bool go) { answers << go; });
            // The song has no file, so Save in the quitting question opens the same dialog that
            // Save As opens directly. From here on both ways are handled by the same lines.
            q->answerSaveChanges(SongQuestions::Save);
        } else {
            r.files->showSavePanel([&answers](bool ok) { answers << ok; });
        }
        q->answerSavePanel(path);
        QCOMPARE(q->replaceOpen(), asked);
        if (asked) {
            QCOMPARE(q->replaceMessage(), u"“Keep me” already exists. Replace it?"_s);
            // Nothing may be sent while the question is open, since the engine would write over
            // the folder before the player has agreed.
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);
            q->answerReplace(replace);
            QVERIFY(!q->replaceOpen());
        }
        if (!replace) {
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);
            // A list and not a flag, so that a second call of the callback would show. Cancel
            // reports false exactly once, and when quitting that keeps the application open.
            QCOMPARE(answers, QList<bool>{false});
            QVERIFY(r.files->hasUnsavedChanges());
            return;
        }
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        QCOMPARE(r.sent(u"song"_s, u"save"_s).at(0).value.toObject().value(u"path"_s).toString(),
                 path);
        r.answer(u"song"_s, u"save"_s, okBody());
        QCOMPARE(answers, QList<bool>{true});
    }

    // Saving a song in place, or as itself, asks nothing.
    void saveIntoTheSongsOwnFolderAsksNothing() {
        QTemporaryDir scratch;
        QVERIFY(QDir(scratch.path()).mkpath(u"Mine"_s));
        const QString own = scratch.filePath(u"Mine/song.velmorin"_s);
        Rig r;
        r.apply(snapshotJson(3, songBlock(own, true)));
        r.files->save();
        // The song's folder exists, as it must for a saved song, and yet no question comes up:
        // saving in place skips it.
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 1);
        r.files->showSavePanel();
        r.files->questions()->answerSavePanel(scratch.filePath(u"Mine.velmorin"_s));
        QVERIFY(!r.files->questions()->replaceOpen());
        // "Mine.velmorin" leads to the folder Mine, which is the song's own, so Save As goes
        // through as well. The first save has not been answered yet, which shows that a save asked
        // for by the player does not wait for one in flight, as an autosave does.
        QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 2);
    }

    // The unsaved mark (the title's "*", the chip's dot) outlives the engine
    // that held the changes, until the song is saved, recovered, started
    // afresh or replaced; the unsaved-changes question, though, follows the
    // live engine only.
    void unsavedMarkOutlivesTheEngine_data() {
        // Each row names one way in which the mark finally goes out. Before that, all rows run
        // through the same loss of the engine.
        QTest::addColumn<QString>("then");
        QTest::newRow("the engine is back with the song") << u"back"_s;
        QTest::newRow("recovered") << u"recover"_s;
        QTest::newRow("started afresh") << u"fresh"_s;
        QTest::newRow("New") << u"new"_s;
    }
    void unsavedMarkOutlivesTheEngine() {
        QFETCH(QString, then);
        Rig r;
        r.apply(snapshotJson(3, songBlock(songFile, true)));
        QVERIFY(r.files->unsavedMark());
        // Created after the first snapshot, so the signal that set the mark is not counted and the
        // list stays empty until the mark changes again.
        QSignalSpy marks(r.files, &SongFiles::unsavedMarkChanged);
        r.client->connectionLost();
        // The property and the mark part ways here: with no engine there is nothing left that
        // could be saved, so nothing is asked, but the player is still shown that work is at
        // stake.
        QVERIFY(!r.files->hasUnsavedChanges());
        QVERIFY(r.files->unsavedMark());
        QCOMPARE(marks.size(), 0);
        // A new engine: a fresh song, and the old one offered back.
        r.client->noteEngineDeath();
        QJsonObject fresh = songBlock(std::nullopt, false);
        fresh.insert(u"autosave"_s, autosaveBlock(u"/auto/song.velmorin"_s, 3, 12, false));
        r.apply(snapshotJson(0, fresh));
        // The new engine's song is clean and has no steps. Taking the mark from it would hide the
        // loss while the old song is still on offer.
        QVERIFY(r.files->unsavedMark());
        if (then == u"back") {
            r.apply(snapshotJson(3, songBlock(songFile, true)));
            QVERIFY(r.files->unsavedMark());
            // The first snapshot with the old song is dirty and keeps the mark. It is the clean
            // one, as after a save, that clears it.
            r.apply(snapshotJson(3, songBlock(songFile, false)));
        } else if (then == u"recover") {
            QVERIFY(r.files->hasRecoverOffer());
            r.files->recoverSong();
            // Sending the request is not enough to clear the mark, since the recovery may still
            // fail; it goes when the engine has confirmed.
            QVERIFY(r.files->unsavedMark());
            r.answer(u"song"_s, u"recover"_s, okBody());
        } else if (then == u"fresh") {
            r.files->startFresh();
        } else {
            r.files->startNewSong();
        }
        QVERIFY(!r.files->unsavedMark());
        QVERIFY(!marks.isEmpty());
    }

    // ---- Quitting ---------------------------------------------------------------

    void quitWarningPrecedence_data() {
        // A take in progress outranks an export, because its loss cannot be made good by running
        // it again. Counting in and finishing are treated like recording, while an armed track
        // holds nothing yet and gives no warning.
        QTest::addColumn<QString>("rec");
        QTest::addColumn<bool>("rendering");
        QTest::addColumn<QString>("warning");
        const QString take =
            u"A take is being recorded. Quitting now stops it and the take is lost."_s;
        const QString render =
            u"An export is still rendering. Quitting now stops it and leaves no file."_s;
        QTest::newRow("counting") << "counting" << false << take;
        QTest::newRow("recording") << "recording" << false << take;
        QTest::newRow("finishing") << "finishing" << false << take;
        QTest::newRow("take wins over export") << "recording" << true << take;
        QTest::newRow("export") << "idle" << true << render;
        QTest::newRow("armed is no take yet") << "armed" << false << "";
        QTest::newRow("nothing") << "idle" << false << "";
    }
    void quitWarningPrecedence() {
        QFETCH(QString, rec);
        QFETCH(bool, rendering);
        QFETCH(QString, warning);
        QCOMPARE(quitWarning(rec, rendering).value_or(QString()), warning);
    }

    void quitDecisions() {
        // Reads the order of the checks from top to bottom. When the first argument is true or the
        // second false, the application ends at once whatever the rest says. Otherwise the third
        // argument, a warning, goes before the fourth, unsaved changes, so that the player is
        // asked one thing at a time.
        QCOMPARE(quitStep(true, true, true, true), QuitStep::TerminateNow);
        QCOMPARE(quitStep(false, false, true, true), QuitStep::TerminateNow);
        QCOMPARE(quitStep(false, true, true, true), QuitStep::AskWarning);
        QCOMPARE(quitStep(false, true, false, true), QuitStep::AskSaveChanges);
        QCOMPARE(quitStep(false, true, false, false), QuitStep::TerminateNow);
        QCOMPARE(afterQuitWarning(false, true, true), AfterWarning::Stay);
        // Agreeing to the warning does not settle the unsaved changes: with true as the last
        // argument the second question still follows.
        QCOMPARE(afterQuitWarning(true, true, true), AfterWarning::AskSaveChanges);
        QCOMPARE(afterQuitWarning(true, true, false), AfterWarning::Terminate);
        QCOMPARE(afterSaveChoice(SongQuestions::DontSave), AfterSaveChoice::Terminate);
        QCOMPARE(afterSaveChoice(SongQuestions::Cancel), AfterSaveChoice::Stay);
        QCOMPARE(afterSaveChoice(SongQuestions::Save), AfterSaveChoice::SaveThenTerminate);
    }

    // The unsaved-changes step of quitting: a save that fails or is cancelled
    // keeps the application, and the song, open.
    void unsavedChangesStepOfQuitting_data() {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("saveOk");
        QTest::addColumn<bool>("proceed");
        // With nothing unsaved no question is put, so the choice is never read and -1 merely fills
        // the column.
        QTest::newRow("nothing unsaved") << false << -1 << true << true << true;
        QTest::newRow("Don't Save") << true << int(SongQuestions::DontSave) << true << true << true;
        QTest::newRow("Cancel") << true << int(SongQuestions::Cancel) << true << true << false;
        QTest::newRow("Save succeeded") << true << int(SongQuestions::Save) << true << true << true;
        QTest::newRow("Save failed") << true << int(SongQuestions::Save) << true << false << false;
        QTest::newRow("Save As cancelled")
            << true << int(SongQuestions::Save) << false << false << false;
        QTest::newRow("Save As succeeded")
            << true << int(SongQuestions::Save) << false << true << true;
    }
    void unsavedChangesStepOfQuitting() {
        QFETCH(bool, unsaved);
        QFETCH(int, choice);
        QFETCH(bool, hasPath);
        QFETCH(bool, saveOk);
        QFETCH(bool, proceed);
        Rig r;
        r.apply(snapshotJson(
            3, songBlock(hasPath ? std::optional<QString>(songFile) : std::nullopt, unsaved)));
        QList<bool> answers;
        // The callback gets true to go on quitting and false to stay. With nothing to ask it is
        // called before this line returns; otherwise it waits for the answers.
        r.files->unsavedChangesStep([&answers](bool go) { answers << go; });
        SongQuestions* q = r.files->questions();
        QCOMPARE(q->saveChangesOpen(), unsaved);
        if (unsaved) {
            QVERIFY(answers.isEmpty());
            q->answerSaveChanges(choice);
            if (choice == SongQuestions::Save && !hasPath) {
                q->answerSavePanel(saveOk ? QVariant(u"/S/Keep.velmorin"_s) : QVariant());
            }
            if (choice == SongQuestions::Save && (hasPath || saveOk)) {
                // Quitting on the strength of a request just sent would end the engine while the
                // save could still fail.
                QVERIFY(answers.isEmpty()); // not before the engine answered
                r.answer(u"song"_s, u"save"_s, saveOk ? okBody() : QJsonObject{{u"ok"_s, false}});
            }
        }
        QCOMPARE(answers, QList<bool>{proceed});
        // This singles out a save the engine refused. Without a file, saveOk being false means a
        // cancelled dialog, for which no failure is announced.
        if (choice == SongQuestions::Save && !saveOk && hasPath) {
            QVERIFY(r.toastTitles().contains(u"Could not save the song"_s));
        }
        // The end that follows an answered question saves nothing more.
        if (proceed) {
            r.clearRequests();
            // In the Don't Save row the song is still dirty and has a file, so it would qualify
            // for the save at the end. That it is not saved shows that the player's answer is
            // remembered and respected.
            QVERIFY(!r.files->saveBeforeTerminate());
            QCOMPARE(r.sent(u"song"_s, u"save"_s).size(), 0);
        }
    }

    // Ended by the system (a signal) without the question: a song with its
    // own file is saved there before the engine goes; one without a file is
    // left to the engine's autosaved copy.
    void willTerminateSavesWhatWasNotAsked_data() {
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("saves");
        QTest::newRow("a file and changes") << true << true << 1;
        QTest::newRow("a file, no changes") << true << false << 0;
        QTest::newRow("no file") << false << true << 0;
    }
    void willTerminateSavesWhatWasNotAsked() {
        QFETCH(bool, hasPath);
        QFETCH(bool, dirty);
        QFETCH(int, saves);
        Rig r;
        r.apply(snapshotJson(
            2, songBlock(hasPath ? std::optional<QString>(songFile) : std::nullopt, dirty)));
        r.clearRequests();
        r.link->handleWillTerminate();
        // The end may be announced more than once. The first save has not been marked as done by
        // any new snapshot, so the song still looks dirty, and it takes a mark of its own to keep
        // the count at 1.
        r.link->handleWillTerminate(); // once
        const auto sent = r.sent(u"song"_s, u"save"_s);
        QCOMPARE(sent.size(), saves);
        if (saves > 0) {
            // The save has to be synchronous because the process is ending: no event loop will be
            // left to deliver an answer later.
            QVERIFY(sent.first().synchronous);
            QCOMPARE(sent.first().value.toObject().value(u"path"_s).toString(), songFile);
            // Before the engine is asked to shut down.
            QCOMPARE(r.requests->first().name, u"song"_s);
        }
    }

    // ---- Preferences ------------------------------------------------------------

    void preferencesFolders() {
        Rig r;
        PreferencesModel* p = r.files->preferences();
        QVERIFY(!p->takesDirChosen());
        QCOMPARE(p->takesDirNote(), u"inside the Output folder"_s);
        // As long as nothing is chosen, the takes folder is derived from the output folder as its
        // subfolder "Takes", so it moves along when the output folder is changed.
        QCOMPARE(p->takesDir(), QDir(r.prefs->outDir()).filePath(u"Takes"_s));
        QVERIFY(p->outDirShown().startsWith(u"~/"_s));

        p->chooseTakesFolder(QVariant()); // cancelled
        QCOMPARE(r.sent(u"prefs"_s).size(), 0);
        // Choosing even the default folder makes it the player's choice.
        p->chooseTakesFolder(QUrl::fromLocalFile(p->takesDir()));
        QVERIFY(p->takesDirChosen());
        QCOMPARE(p->takesDirNote(), u"your choice"_s);
        QCOMPARE(r.sent(u"prefs"_s).size(), 1);
        p->useDefaultTakesFolder();
        QVERIFY(!p->takesDirChosen());
        // Going back to the default removes the stored key and does not write the default path
        // into it. A stored path would count as a choice, as the step before shows, and would no
        // longer follow the output folder.
        QVERIFY(!platform::userDefault(platform::keys::takesDir).isValid());
        QCOMPARE(r.sent(u"prefs"_s).size(), 2);

        QSignalSpy reply(p, &PreferencesModel::engineReplyChanged);
        p->chooseOutputFolder(u"/Exports"_s);
        QCOMPARE(r.prefs->outDir(), u"/Exports"_s);
        // Three pushes are waiting, from choosing the takes folder, dropping that choice and
        // setting the output folder. They are answered in that order, and the text of the last
        // refusal is the one shown.
        r.answer(u"prefs"_s, {}, {{u"ok"_s, false}});
        r.answer(u"prefs"_s, {}, {{u"ok"_s, false}});
        r.answer(u"prefs"_s, {}, {{u"ok"_s, false}, {u"error"_s, u"read-only"_s}});
        QCOMPARE(p->engineReplyValue().toString(), u"read-only"_s);
        QVERIFY(reply.count() >= 1);
        QVERIFY(r.toastTitles().contains(u"Output folder refused"_s));
    }

    void preferencesRememberedInputs() {
        Rig r;
        PreferencesModel* p = r.files->preferences();
        QCOMPARE(p->rememberedInputDetail(), u"none yet · choose one in the YOU popover"_s);
        QVERIFY(!p->canForgetInputs());
        r.prefs->rememberInput(u"USB Mic"_s, {u"B"_s, u"A"_s});
        r.prefs->rememberInput(u"Mic"_s, {u"C"_s});
        // Without an audio block no devices are known, so neither memory can be matched, and both
        // are counted as belonging to other lists.
        QCOMPARE(p->rememberedInputDetail(), u"2 remembered for other device lists"_s);
        QSignalSpy spy(p, &PreferencesModel::inputsChanged);
        QJsonObject snapshot = snapshotJson(0, songBlock());
        snapshot.insert(u"audio"_s, QJsonObject{{u"inputs"_s, QJsonArray{u"A"_s, u"B"_s}}});
        r.apply(snapshot);
        QCOMPARE(spy.count(), 1);
        // The snapshot lists A and B, while the memory was made for B and A. The order does not
        // matter, so "USB Mic" is found, and the one remembered for C is left out of the text.
        QCOMPARE(p->rememberedInputDetail(), u"USB Mic · for the devices connected now"_s);
        QVERIFY(p->canForgetInputs());
        p->forgetRememberedInputs();
        // Forgetting covers every device list, not just the one connected now: the input
        // remembered for C goes too.
        QVERIFY(r.prefs->inputMemory().isEmpty());
        QCOMPARE(p->rememberedInputDetail(), u"none yet · choose one in the YOU popover"_s);
    }

    void preferencesSwitchesAndReveal() {
        Rig r;
        PreferencesModel* p = r.files->preferences();
        p->setQuitEngineWithApp(false);
        // A newly made Prefs reads the stored value, so this shows that the switch was written to
        // the store and not merely kept in the model.
        QVERIFY(!songfiles::Prefs().quitEngineWithApp());
        // The link asks the store at each launch and quit.
        QVERIFY(!engine::storedQuitEngineWithApp());
        p->setOpenLastSong(true);
        QVERIFY(songfiles::Prefs().openLastSong());

        QTemporaryDir dir;
        QStringList shown;
        p->setDesktop(std::make_unique<CatchingDesktop>(&shown));
        const QString missing = dir.filePath(u"a/b"_s);
        p->revealFolder(missing);
        // Neither "a" nor "b" existed, so the whole chain of folders is made before the folder is
        // shown; a desktop cannot open what is not there.
        QVERIFY(QFileInfo(missing).isDir());
        QCOMPARE(shown, QStringList{missing});
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated
// meta-object code has to be included at the end, after the full definition, for the slots to be
// found and run.
VELMORIN_TEST(tst_songfiles, SongFilesTest, Core)
#include "tst_songfiles.moc"
