// SUMMON against the simulated engine: words typed, read by the engine and
// summoned, and the song's intent follows; the mid-song landing; an older
// engine's fallbacks; a seed analysed and recorded.

#include "AudioFiles.h"
#include "LinkRig.h"
#include "TestClass.h"
#include "summon/model/SeedPeaks.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QTemporaryDir>

namespace {

// Titles must match exactly, and only the toasts on show at the moment of the call are seen, so
// callers poll this through QTRY_VERIFY.
bool hasToast(const engine::EngineClient& client, const QString& title) {
    for (const engine::Toast& toast : client.toasts()->visible()) {
        if (toast.title == title) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each case starts an engine with its own flags, builds a client on that port, installs the model
// on the client and its link, and only then starts the link. From there the checks follow a
// request both ways: what the model holds, and what comes back in the client's status, toasts and
// the engine's request log.
class SummonEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // Declared after scratch_, so it is destroyed first and the folder with the logs and output
    // files outlives it.
    rig::Engines engines_;
    QString log_;
    // Stays 0 until startEngine picks a port, so a client has to be built after that call.
    int port_ = 0;

    void startEngine(const QStringList& flags) {
        port_ = rig::freePort();
        log_ = scratch_.filePath(QStringLiteral("requests-%1.log").arg(port_));
        // A port can come round again in a later case: a fresh request log.
        QFile::remove(log_);
        // Sending output to the scratch folder lets recordings vanish with it; the log path is the
        // one rig::actionLines reads later.
        engines_.start(port_, QStringList{QStringLiteral("--request-log"), log_,
                                          QStringLiteral("--interval-ms"), QStringLiteral("50"),
                                          QStringLiteral("--out-dir"), scratch_.path()} +
                                  flags);
        QTRY_VERIFY(rig::listening(port_));
    }

private slots:
    void init() { rig::clearSupportFolder(); }
    // Qt Test runs this after every case, also when a failed check has returned early, so the
    // engines are stopped here and not at the end of the cases.
    void cleanup() { engines_.stopAll(); }

    void wordsReadAndSummonedOnAFreshSong() {
        startEngine({QStringLiteral("--stopped")});
        rig::Client c(port_);
        summon::SummonModel* model = summon::installSummon(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QTRY_VERIFY(model->conversation().supported());
        // A fresh, ready song opens the panel by itself and tells the engine.
        QTRY_VERIFY(model->conversation().open());
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("summon")).value(0),
                     QStringLiteral(R"({"value":{"open":true}})"));

        model->words().parseSummonText(QStringLiteral("dark house in C minor at 124 bpm, 32 bars"));
        QTRY_VERIFY(!model->conversation().parsing());
        const engine::Intent& draft = model->draft().intent();
        QCOMPARE(draft.genre, QStringLiteral("house"));
        QCOMPARE(draft.bpm, 124.0);
        // The tonic counts semitones up from C: C is 0 here, and the A of the seed case below is
        // 9.
        QCOMPARE(draft.tonic, qint64(0));
        QVERIFY(draft.minor);
        QCOMPARE(draft.lengthBars, qint64(32));
        QVERIFY(model->draft().captions().contains(QStringLiteral("genre")));
        // No note means the words were read by the engine; the older engine's case gets a note
        // saying they were read in the app.
        QVERIFY(!model->conversation().parseNote());

        model->landing().summonNow();
        // Checked without waiting: on a stopped song the panel is closed by the time summonNow
        // returns, while a song under way closes it later.
        QVERIFY(!model->conversation().open());
        // The engine's intent is optional and arrives after the request, so its presence is tested
        // before the genre is read.
        QTRY_VERIFY(model->conversation().serverIntent() &&
                    model->conversation().serverIntent()->genre == u"house");
        QCOMPARE(model->conversation().serverIntent()->bpm, 124.0);
        QCOMPARE(model->conversation().serverIntent()->lengthBars, qint64(32));
        QCOMPARE(model->conversation().serverIntent()->text,
                 QStringLiteral("dark house in C minor at 124 bpm, 32 bars"));
        QTRY_COMPARE(c.client.status().cfg.bpm, 124.0);
        QCOMPARE(c.client.status().cfg.key, QStringLiteral("C"));
        QCOMPARE(c.client.status().cfg.profile, QStringLiteral("house"));
        QTRY_VERIFY(hasToast(c.client, QStringLiteral("Summoned \u00b7 House \u00b7 C minor \u00b7 "
                                                      "124 BPM \u00b7 32 bars")));
    }

    void midSongSummonLandsOnTheNextBar() {
        // At 240 BPM a bar of four beats lasts one second, so the next bar comes soon.
        startEngine({QStringLiteral("--bpm"), QStringLiteral("240")});
        rig::Client c(port_);
        summon::SummonModel* model = summon::installSummon(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        // One step played, so the song is under way.
        c.link.press(0);
        QTRY_VERIFY(!c.client.map().path.isEmpty());
        QTRY_VERIFY(model->conversation().supported());
        QVERIFY(!model->isTransportStopped());

        model->openSummon();
        model->words().parseSummonText(QStringLiteral("ambient at 90 bpm"));
        QTRY_VERIFY(!model->conversation().parsing());
        model->landing().summonNow();
        // The request is marked as pending inside summonNow itself, hence no wait on this check.
        QVERIFY(model->conversation().pendingSince().has_value());
        QTRY_VERIFY(model->conversation().serverIntent() &&
                    model->conversation().serverIntent()->genre == u"ambient");
        QTRY_VERIFY(!model->conversation().open());
        bool announced = false;
        // The bar number depends on when the request fell, so only the start of the title is
        // compared and hasToast cannot be used.
        for (const engine::Toast& toast : c.client.toasts()->visible()) {
            announced = announced || toast.title.startsWith(QStringLiteral("Summoned on bar "));
        }
        QVERIFY(announced);
        QTRY_COMPARE(c.client.status().cfg.bpm, 90.0);
    }

    void olderEngineFallsBack() {
        startEngine(
            {QStringLiteral("--stopped"), QStringLiteral("--no-summon"), QStringLiteral("404")});
        rig::Client c(port_);
        summon::SummonModel* model = summon::installSummon(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(!model->conversation().supported());

        model->words().parseSummonText(QStringLiteral("trap at 140 bpm"));
        QTRY_VERIFY(!model->conversation().parsing());
        QCOMPARE(model->conversation().parseNote().value(),
                 QStringLiteral("read in the app: needs a newer sound engine"));
        QCOMPARE(model->draft().intent().bpm, 140.0);

        // The same call as in the other cases ends in a configure action here. The tempo reaches
        // the engine, yet the draft stays dirty.
        model->landing().summonNow();
        QTRY_VERIFY(hasToast(c.client, QStringLiteral("Set key, tempo and length")));
        QTRY_COMPARE(c.client.status().cfg.bpm, 140.0);
        QVERIFY(model->draft().dirty());
        // Counted after the new tempo has come back, so the request is already logged; a size of 1
        // also rules out a repeat.
        QCOMPARE(rig::actionLines(log_, QStringLiteral("configure")).size(), 1);
    }

    void seedAnalysedAndRecorded() {
        startEngine({QStringLiteral("--bpm"), QStringLiteral("400")});
        rig::Client c(port_);
        summon::SummonModel* model = summon::installSummon(c.client, c.link);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);

        // The file name carries the key and tempo expected back, 120 and 9 for A, while the sound
        // itself is a steady tone with no beat.
        const QString loop = scratch_.filePath(QStringLiteral("Loop_Am_120bpm.wav"));
        QVERIFY(audio::write(loop, audio::wav(1, 8000, 4000, [](qint64 f, int) {
                                 return 0.5 * std::sin(static_cast<double>(f) * 0.1);
                             })));
        model->seedRequests().analyseSeed(QUrl::fromLocalFile(loop));
        // The seed and its detected values are separate optionals, so both are waited for before
        // either is read.
        QTRY_VERIFY(model->draft().intent().seed && model->draft().intent().seed->detected);
        QCOMPARE(model->draft().intent().seed->detected->bpm.value(), 120.0);
        QCOMPARE(model->draft().intent().seed->detected->tonic.value(), qint64(9));
        QTRY_COMPARE(model->seed().peaks().size(), summon::seedPeakCount);

        // 8 bars at 400 BPM take 4.8 s; the engine answers when they are over.
        model->seedRequests().toggleSeedRecording();
        QTRY_VERIFY_WITH_TIMEOUT(model->draft().intent().seed->recorded, 20000);
        QVERIFY(!model->seed().recording());
        // Read only once recorded is true, because until then the seed can still be the loop.
        const QString recorded = model->draft().intent().seed->path;
        QVERIFY2(QFileInfo(recorded).isFile(), qPrintable(recorded));
        // The loop's peaks had the same count, so the size alone could not show that they were
        // replaced; the path settles whose peaks these are.
        QTRY_COMPARE(model->seed().peaksPath().value_or(QString()), recorded);
        QTRY_COMPARE(model->seed().peaks().size(), summon::seedPeakCount);
    }
};

VELMORIN_TEST(tst_summon_engine, SummonEngineTest, Core)
#include "tst_summon_engine.moc"
