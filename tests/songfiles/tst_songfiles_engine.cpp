// The song files feature against the simulated engine: a song saved, a new
// song, the saved one opened again; an autosaved song brought back after the
// engine died; the song saved at an end nobody was asked about.
#include "LinkRig.h"
#include "TestClass.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/SongFiles.h"
#include "songfiles/model/SongFilesInstall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using songfiles::SongFiles;

namespace {

constexpr int kWaitMs = 15000;

QStringList stepLabels(const engine::EngineClient& client) {
    QStringList labels;
    for (const engine::PathStep& step : client.map().path) {
        labels << step.label;
    }
    return labels;
}

QStringList toastTexts(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.title + u" / "_s + t.detail;
    }
    for (const auto& q : client.toasts()->queue()) {
        out << q.toast.title + u" / "_s + q.toast.detail;
    }
    return out;
}

bool hasToast(const engine::EngineClient& client, const QString& title) {
    for (const QString& text : toastTexts(client)) {
        if (text.startsWith(title + u" / "_s)) {
            return true;
        }
    }
    return false;
}

QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A client with the song files feature, live against the engine on `port`.
struct SongClient {
    explicit SongClient(int port, const QString& outDir)
        : c(port) {
        prefs.setOutDir(outDir);
        files = songfiles::installSongFiles(c.client, c.link, prefs);
        c.link.start();
    }
    songfiles::Prefs prefs; // outlives the client and its feature
    rig::Client c;
    SongFiles* files = nullptr;
};

} // namespace

class SongFilesEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;

    int startEngine(const QStringList& flags = {}) {
        const int port = rig::freePort();
        engines_.start(port, QStringList{u"--stopped"_s, u"--interval-ms"_s, u"50"_s} + flags);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port), kWaitMs); }();
        return port;
    }

    // Presses keys one after another until the song has `steps` steps.
    static void compose(SongClient& s, int steps) {
        for (int i = static_cast<int>(s.c.client.map().path.size()); i < steps; ++i) {
            s.c.link.press(i % 8);
            QTRY_COMPARE_WITH_TIMEOUT(s.c.client.map().path.size(), i + 1, kWaitMs);
        }
    }

private slots:
    void initTestCase() { platform::userDefaults()->clear(); }
    void init() { rig::clearSupportFolder(); }
    void cleanup() { engines_.stopAll(); }

    void saveNewAndOpenAgain() {
        const int port = startEngine();
        SongClient s(port, scratch_.filePath(u"Out"_s));
        SongFiles& files = *s.files;
        QTRY_VERIFY_WITH_TIMEOUT(files.hasSong(), kWaitMs);
        QCOMPARE(files.windowTitle(), u"Untitled · Velmorin"_s);
        QTRY_COMPARE_WITH_TIMEOUT(s.prefs.engineReply().value_or(QString()),
                                  u"exports go to "_s + scratch_.filePath(u"Out"_s), kWaitMs);

        compose(s, 3);
        const QStringList steps = stepLabels(s.c.client);
        QTRY_VERIFY_WITH_TIMEOUT(files.hasUnsavedChanges(), kWaitMs);

        // Save: the song has no file yet, so it asks where.
        files.save();
        QVERIFY(files.questions()->savePanelOpen());
        QCOMPARE(files.questions()->savePanelFolder(), s.prefs.outDir());
        const QString chosen = scratch_.filePath(u"Songs/Night Drive.velmorin"_s);
        files.questions()->answerSavePanel(QUrl::fromLocalFile(chosen));
        const QString songFile = scratch_.filePath(u"Songs/Night Drive/song.velmorin"_s);
        QTRY_COMPARE_WITH_TIMEOUT(files.songPath(), songFile, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hasToast(s.c.client, u"Saved Night Drive"_s), kWaitMs);
        QCOMPARE(files.windowTitle(), u"Night Drive · Velmorin"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!files.hasUnsavedChanges(), kWaitMs);
        QCOMPARE(readJson(songFile).value(u"steps"_s).toArray().size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(files.recent().size(), 1, kWaitMs);
        QCOMPARE(files.recent().first().name, u"Night Drive"_s);

        // New: nothing unsaved, so no question.
        files.startNewSong();
        QVERIFY(!files.questions()->saveChangesOpen());
        QTRY_VERIFY_WITH_TIMEOUT(s.c.client.map().path.isEmpty(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(files.windowTitle(), u"Untitled · Velmorin"_s, kWaitMs);
        QVERIFY(!files.saved());

        // Open it again, from its folder: the steps and the title come back.
        files.showOpenPanel();
        files.questions()->answerOpenPanel(
            QUrl::fromLocalFile(scratch_.filePath(u"Songs/Night Drive"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(stepLabels(s.c.client), steps, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(files.windowTitle(), u"Night Drive · Velmorin"_s, kWaitMs);
        QCOMPARE(files.songPath(), songFile);
        QVERIFY(!files.hasUnsavedChanges());
        QTRY_VERIFY_WITH_TIMEOUT(hasToast(s.c.client, u"Opened Night Drive"_s), kWaitMs);
        QCOMPARE(s.c.client.transport(), u"paused"_s);
    }

    void openReportsDroppedTakes() {
        const int port = startEngine();
        SongClient s(port, scratch_.filePath(u"Out"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.files->hasSong(), kWaitMs);
        compose(s, 2);
        const QString folder = scratch_.filePath(u"Takes Song"_s);
        bool saved = false;
        s.files->saveSong(folder, false, [&saved](bool ok) { saved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(saved, kWaitMs);

        // One take is still there, one is gone.
        const QString songFile = QDir(folder).filePath(u"song.velmorin"_s);
        QJsonObject state = readJson(songFile);
        state.insert(u"takes"_s,
                     QJsonArray{QJsonObject{{u"role"_s, u"you"_s}, {u"file"_s, u"you.wav"_s}},
                                QJsonObject{{u"role"_s, u"you2"_s}, {u"file"_s, u"gone.wav"_s}}});
        rig::writeFile(songFile, QJsonDocument(state).toJson());
        rig::writeFile(QDir(folder).filePath(u"you.wav"_s), "RIFF");

        // Once the engine reports the song saved, opening asks nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!s.files->hasUnsavedChanges(), kWaitMs);
        s.files->openSong(songFile, true);
        QVERIFY(!s.files->questions()->saveChangesOpen());
        QTRY_VERIFY_WITH_TIMEOUT(hasToast(s.c.client, u"Opened Takes Song"_s), kWaitMs);
        bool dropped = false;
        for (const QString& text : toastTexts(s.c.client)) {
            dropped = dropped || text.endsWith(u" · dropped 1 take whose file is gone"_s);
        }
        QVERIFY2(dropped, qPrintable(toastTexts(s.c.client).join(u'\n')));
    }

    // The engine is killed while an untitled song is played; the next engine
    // holds its autosaved copy, which is offered and brought back.
    void recoverAfterTheEngineDied() {
        {
            const int port = startEngine();
            SongClient s(port, scratch_.filePath(u"Out"_s));
            QTRY_VERIFY_WITH_TIMEOUT(s.files->hasSong(), kWaitMs);
            compose(s, 2);
            QTRY_VERIFY_WITH_TIMEOUT(s.files->song() && s.files->song()->autosave &&
                                         s.files->song()->autosave->steps == 2,
                                     kWaitMs);
            QVERIFY(!s.files->hasRecoverOffer()); // the song is not empty
            engines_.stopAll();                   // SIGKILL: no clean end
        }
        const int port = startEngine();
        SongClient s(port, scratch_.filePath(u"Out"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.files->hasRecoverOffer(), kWaitMs);
        QVERIFY(s.files->recoverOffer()->previous);
        QVERIFY2(s.files->recoverDetailText().startsWith(u"Untitled · 2 steps · "_s),
                 qPrintable(s.files->recoverDetailText()));
        // A stray key does not throw the copy away: it is held, not sent (a
        // press would commit at once on this stopped engine and withdraw the
        // offer, so the recovery below could not happen).
        s.c.link.press(0);
        QVERIFY(s.files->hasRecoverOffer());

        s.files->recoverSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.c.client.map().path.size(), 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hasToast(s.c.client, u"Recovered the song"_s), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(s.files->hasUnsavedChanges(), kWaitMs); // still to be saved
        QVERIFY(!s.files->hasRecoverOffer());
    }

    // The application ends without the unsaved-changes question (a signal):
    // the song is saved to its file before the engine is shut down. The
    // change is a knob turn, which no after-step autosave saves.
    void willTerminateSavesTheSong() {
        const int port = startEngine();
        SongClient s(port, scratch_.filePath(u"Out"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.files->hasSong(), kWaitMs);
        compose(s, 2);
        const QString folder = scratch_.filePath(u"Kept"_s);
        bool saved = false;
        s.files->saveSong(folder, false, [&saved](bool ok) { saved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(saved, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(s.files->saved() && !s.files->song()->dirty, kWaitMs);
        s.c.link.setKnob(u"energy"_s, 0.9);
        QTRY_VERIFY_WITH_TIMEOUT(s.files->hasUnsavedChanges(), kWaitMs);

        const QString songFile = QDir(folder).filePath(u"song.velmorin"_s);
        const auto knob = [&songFile] {
            return readJson(songFile).value(u"knobs"_s).toObject().value(u"energy"_s).toDouble();
        };
        QCOMPARE(knob(), 0.5);
        s.c.link.handleWillTerminate();
        QCOMPARE(knob(), 0.9);
    }
};

VELMORIN_TEST(tst_songfiles_engine, SongFilesEngineTest, Core)
#include "tst_songfiles_engine.moc"
