// The simulated engine's song files, driven through the song directly: save
// and open song folders, the recent list, new songs, and the engine's own
// autosaved copy across runs.
#include "Song.h"
#include "TestClass.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace enginesim;
using namespace Qt::StringLiterals;

namespace {

// An empty path leaves the key out altogether instead of sending an empty string. "recent" and
// "recover" are sent that way, and refusals_data() uses it to test an "open" with no path.
QJsonObject songOp(const char* op, const QString& path = {}) {
    QJsonObject value{{u"op"_s, QLatin1String(op)}};
    if (!path.isEmpty()) {
        value.insert(u"path"_s, path);
    }
    return value;
}

// The optional is dereferenced directly, so this is for songs that answer the "song" action. The
// whole reply is returned, not just its body, because refusals() also compares the status.
ActionReply act(Song& song, const QJsonObject& value) {
    return *song.act(u"song"_s, value);
}

// Taking the snapshot does more than read: it also brings the engine's autosaved copy up to date.
// Some tests therefore call this and ignore the result, and those calls must stay.
QJsonObject songBlock(const Song& song) {
    return song.snapshot().value(u"song"_s).toObject();
}

// A song stopped at bar 0 with `steps` steps.
void compose(Song& song, int steps) {
    // With the transport stopped, a press is committed at once, so no advance is needed and the
    // song stays on bar 0. The remainder keeps the key within 0 to 7: a ninth step would press key
    // 0 again.
    song.stopTransport();
    for (int i = 0; i < steps; ++i) {
        song.act(u"press"_s, i % 8);
    }
}

// Labels in path order identify the composition, so two equal lists mean the same choices in the
// same order, which a count of steps would not show.
QStringList labels(const Song& song) {
    QStringList out;
    for (const QJsonValue& step :
         song.snapshot().value(u"map"_s).toObject().value(u"path"_s).toArray()) {
        out << step.toObject().value(u"label"_s).toString();
    }
    return out;
}

} // namespace

// QtTest runs all the functions on one object, so the temporary folder is shared between them and
// removed with it. Each test saves under a folder name of its own; reusing one could let a test
// find another's files.
class SongFilesSimTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Whatever form the path takes, the song ends up as song.velmorin inside a folder, and the
    // folder gives the song its name.
    void saveFolders_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // The suffix is taken off and the rest becomes the folder, so the name asked for is not
        // the name of the file written.
        QTest::newRow("a named file") << "Songs/Night Drive.velmorin"
                                      << "Songs/Night Drive/song.velmorin"
                                      << "Night Drive";
        QTest::newRow("a folder") << "Songs/Loop"
                                  << "Songs/Loop/song.velmorin"
                                  << "Loop";
        // A path that already names the song file is used as it is, with no further folder made
        // from "song".
        QTest::newRow("the song file") << "Songs/Deep/song.velmorin"
                                       << "Songs/Deep/song.velmorin"
                                       << "Deep";
    }
    void saveFolders() {
        QFETCH(QString, asked);
        QFETCH(QString, file);
        QFETCH(QString, name);
        Song song(7);
        compose(song, 2);
        // Two steps have been composed and never saved, so the song starts out dirty; only then
        // does the check after the save prove that saving cleared it.
        QVERIFY(songBlock(song).value(u"dirty"_s).toBool());
        const ActionReply reply = act(song, songOp("save", dir_.filePath(asked)));
        QCOMPARE(reply.body.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(reply.body.value(u"path"_s).toString(), dir_.filePath(file));
        QCOMPARE(reply.body.value(u"name"_s).toString(), name);
        QCOMPARE(reply.body.value(u"steps"_s).toInt(), 2);
        QVERIFY(QFileInfo(dir_.filePath(file)).isFile());
        const QJsonObject block = songBlock(song);
        QCOMPARE(block.value(u"path"_s).toString(), dir_.filePath(file));
        QCOMPARE(block.value(u"name"_s).toString(), name);
        QVERIFY(!block.value(u"dirty"_s).toBool());
        // Playing on changes nothing; composing does.
        song.act(u"start"_s, QJsonValue());
        song.advance(5);
        QVERIFY(!songBlock(song).value(u"dirty"_s).toBool());
        // The song is playing now, so the key becomes a step at a coming bar line rather than at
        // once. The advance gives it time to land before "dirty" is read.
        song.act(u"press"_s, 3);
        song.advance(5);
        QVERIFY(songBlock(song).value(u"dirty"_s).toBool());
    }

    void saveNewOpen() {
        Song song(9);
        compose(song, 3);
        // Remembered before the song is cleared, to be compared with what comes back from the
        // folder.
        const QStringList steps = labels(song);
        const QString folder = dir_.filePath(u"Round/Trip"_s);
        QVERIFY(act(song, songOp("save", folder)).body.value(u"ok"_s).toBool());

        song.act(u"stop"_s, QJsonValue()); // CLEAR: a new song
        QVERIFY(labels(song).isEmpty());
        // The new song has forgotten where the old one was saved: "path" is absent, not empty.
        // With no steps there is also nothing unsaved.
        QVERIFY(!songBlock(song).contains(u"path"_s));
        QVERIFY(!songBlock(song).value(u"dirty"_s).toBool());

        const ActionReply opened = act(song, songOp("open", folder));
        QCOMPARE(opened.body.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(opened.body.value(u"name"_s).toString(), u"Trip"_s);
        QCOMPARE(opened.body.value(u"dropped"_s).toArray().size(), 0);
        QCOMPARE(labels(song), steps);
        // An opened song does not start by itself. It waits at bar 0, and since it is not playing,
        // the press further down is committed at once and takes the count from 3 to 4.
        QCOMPARE(song.transport(), u"paused"_s);
        QCOMPARE(song.bar(), 0);
        QVERIFY(songBlock(song).value(u"opened"_s).toBool());
        QVERIFY(!songBlock(song).value(u"dirty"_s).toBool());
        // It composes on from where it was.
        QCOMPARE(song.act(u"press"_s, 0)->body.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(song.steps(), 4);
    }

    void openReportsDroppedTakes() {
        Song song(3);
        compose(song, 1);
        const QString folder = dir_.filePath(u"WithTakes"_s);
        act(song, songOp("save", folder));
        const QString file = QDir(folder).filePath(u"song.velmorin"_s);
        QFile f(file);
        // The saved file is read back and extended, so everything but the list of takes stays just
        // as the engine wrote it and "open" accepts the rest.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject state = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        // Two takes are listed, but only a.wav is created below, next to the song file. That
        // leaves b.wav as the one that cannot be found.
        state.insert(u"takes"_s,
                     QJsonArray{QJsonObject{{u"role"_s, u"you"_s}, {u"file"_s, u"a.wav"_s}},
                                QJsonObject{{u"role"_s, u"you2"_s}, {u"file"_s, u"b.wav"_s}}});
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(state).toJson());
        f.close();
        // Opening for writing creates the file, and an empty one is enough: the take counts as
        // present without any sound in it.
        QFile take(QDir(folder).filePath(u"a.wav"_s));
        QVERIFY(take.open(QIODevice::WriteOnly));
        take.close();

        const ActionReply opened = act(song, songOp("open", file));
        // A missing take does not stop the song from opening; it is reported by its role, so
        // "you2" is listed and "you" is not.
        const QJsonArray dropped = opened.body.value(u"dropped"_s).toArray();
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).toObject().value(u"role"_s).toString(), u"you2"_s);
    }

    // A malformed request is answered with 400. One that is well formed but cannot be carried out
    // gets 200 with "ok" false, so a caller has to look at both.
    void refusals_data() {
        QTest::addColumn<QJsonObject>("value");
        QTest::addColumn<int>("status");
        QTest::newRow("relative path") << songOp("save", u"Songs/X"_s) << 400;
        QTest::newRow("no path") << songOp("open") << 400;
        QTest::newRow("unknown op") << songOp("burn") << 400;
        // The path is absolute, so it passes the check that refuses the relative one, and the
        // request fails only when the file is looked for.
        QTest::newRow("nothing there") << songOp("open", u"/nonexistent/x/song.velmorin"_s) << 200;
    }
    void refusals() {
        QFETCH(QJsonObject, value);
        QFETCH(int, status);
        Song song(1);
        const ActionReply reply = act(song, value);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body.value(u"ok"_s), QJsonValue(false));
        QVERIFY(!reply.body.value(u"error"_s).toString().isEmpty());
    }

    void openRefusesADamagedFile() {
        const QString folder = dir_.filePath(u"Damaged"_s);
        // QFile does not create missing folders, so the folder has to be there before the file is
        // opened for writing.
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(u"song.velmorin"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This is valid JSON, so reading it as a document succeeds and the refusal has to come
        // from what the fields hold.
        f.write(R"({"format": "velmorin-song", "seed": "x", "lanes": 3})");
        f.close();
        Song song(1);
        compose(song, 2);
        const ActionReply reply = act(song, songOp("open", folder));
        QCOMPARE(reply.body.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(song.steps(), 2); // the song playing is untouched
    }

    void recentNewestFirstAndMissing() {
        QTemporaryDir support;
        Song song(2);
        song.files().setSupportFolder(support.path());
        compose(song, 1);
        // One is saved, Two is saved, then One is opened again. That moves One to the front
        // instead of listing it twice, so the list holds two entries, not three.
        act(song, songOp("save", dir_.filePath(u"R/One"_s)));
        act(song, songOp("save", dir_.filePath(u"R/Two"_s)));
        act(song, songOp("open", dir_.filePath(u"R/One"_s)));
        // Removed before the list is asked for: a song whose folder is gone stays in the list and
        // is marked as not existing.
        QVERIFY(QDir(dir_.filePath(u"R/Two"_s)).removeRecursively());
        const QJsonArray recent = act(song, songOp("recent")).body.value(u"recent"_s).toArray();
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent.at(0).toObject().value(u"name"_s).toString(), u"One"_s);
        QVERIFY(recent.at(0).toObject().value(u"exists"_s).toBool());
        QCOMPARE(recent.at(1).toObject().value(u"name"_s).toString(), u"Two"_s);
        QVERIFY(!recent.at(1).toObject().value(u"exists"_s).toBool());
        // Kept for the next run of the engine.
        Song later(2);
        later.files().setSupportFolder(support.path());
        QCOMPARE(act(later, songOp("recent")).body.value(u"recent"_s).toArray(), recent);
    }

    // The copy of an unclean run is offered by the next one ("previous") and
    // can be recovered; a clean end with nothing unsaved leaves no copy.
    void autosaveAcrossRuns() {
        QTemporaryDir support;
        {
            // The inner scope ends this run before the next song is made, while the support folder
            // outlives both. It stands for the part of the disk that one run leaves to the next.
            Song first(4);
            first.files().setSupportFolder(support.path());
            QVERIFY(!songBlock(first).contains(u"autosave"_s)); // no step: no copy
            compose(first, 2);
            const QJsonObject copy = songBlock(first).value(u"autosave"_s).toObject();
            QCOMPARE(copy.value(u"steps"_s).toInt(), 2);
            // "previous" is false because the copy belongs to the run that is still going. The
            // same copy is marked true once another song finds it in the support folder.
            QVERIFY(!copy.value(u"previous"_s).toBool());
            QVERIFY(copy.value(u"saved_at"_s).isDouble());
            QVERIFY(QFileInfo::exists(copy.value(u"path"_s).toString()));
            // Ended without engineEnding: the engine died.
        }
        Song second(5);
        second.files().setSupportFolder(support.path());
        const QJsonObject offered = songBlock(second).value(u"autosave"_s).toObject();
        QVERIFY(offered.value(u"previous"_s).toBool());
        QCOMPARE(offered.value(u"steps"_s).toInt(), 2);
        // Recovering brings back the steps but does not count as a save, so the song is dirty
        // until the player saves it somewhere.
        const ActionReply recovered = act(second, songOp("recover"));
        QCOMPARE(recovered.body.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(recovered.body.value(u"steps"_s).toInt(), 2);
        QCOMPARE(second.steps(), 2);
        QVERIFY(songBlock(second).value(u"dirty"_s).toBool()); // to be saved by the player

        // Saved and clean at a clean end: the copy goes.
        act(second, songOp("save", dir_.filePath(u"Kept"_s)));
        // The order matters: the press adds unsaved work, the snapshot writes a copy of it, and
        // the second save settles it. The clean end then has a copy of this run to remove and no
        // unsaved work to keep it for.
        second.act(u"press"_s, 1);
        songBlock(second); // this run's copy replaces the previous one
        act(second, songOp("save", dir_.filePath(u"Kept"_s)));
        second.files().engineEnding(second);
        // With the copy gone, the next run has nothing to offer, and asking to recover is refused.
        Song third(6);
        third.files().setSupportFolder(support.path());
        QVERIFY(!songBlock(third).contains(u"autosave"_s));
        QCOMPARE(act(third, songOp("recover")).body.value(u"ok"_s), QJsonValue(false));
    }

    void cleanEndKeepsUnsavedWork() {
        QTemporaryDir support;
        {
            Song song(8);
            song.files().setSupportFolder(support.path());
            compose(song, 3);
            // Makes the copy exist before the run ends; engineEnding then has to leave it in place
            // because three steps were never saved.
            songBlock(song);
            song.files().engineEnding(song); // clean, but nothing was saved
        }
        Song next(8);
        // The same support folder is what links the two runs. After a clean end, a copy marked
        // "previous" means unsaved work, not only a crash.
        next.files().setSupportFolder(support.path());
        QVERIFY(songBlock(next).value(u"autosave"_s).toObject().value(u"previous"_s).toBool());
    }

    void prefsAreKept() {
        Song song(1);
        // One action sets two folders that are kept in different places: the song holds the output
        // folder and its files object holds the one for takes. Both are checked there as well as
        // in the reply.
        const ActionReply reply =
            *song.act(u"prefs"_s, QJsonObject{{u"out_dir"_s, u"/Music/V"_s},
                                              {u"takes_dir"_s, u"/Music/V/Takes"_s}});
        QCOMPARE(reply.body.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(reply.body.value(u"out_dir"_s).toString(), u"/Music/V"_s);
        QCOMPARE(reply.body.value(u"takes_dir"_s).toString(), u"/Music/V/Takes"_s);
        QCOMPARE(song.outDir(), u"/Music/V"_s);
        QCOMPARE(song.files().takesDir(), u"/Music/V/Takes"_s);
    }
};

VELMORIN_TEST(tst_songfilessim, SongFilesSimTest, Core)
#include "tst_songfilessim.moc"
