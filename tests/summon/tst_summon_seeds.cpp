// The seed: the engine's analysis and recording and what their answers do,
// the file-name fallback, the layer switch, playback, and the small waveform
// read off the main thread.

#include "AudioFiles.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/IntentVariant.h"
#include "summon/model/SeedPeaks.h"
#include "summon/model/SeedPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

using engine::SeedDetected;
using rig::Summon;

namespace {

const QString seedName = QStringLiteral("seed");

// A player that sounds only in the test's imagination.
class FakePlayer final : public summon::SeedPlayer {
public:
    using SeedPlayer::SeedPlayer;
    void play() override { ++plays; }
    void stop() override { ++stops; }
    void end() { emit finished(); }
    int plays = 0;
    int stops = 0;
};

struct Players {
    QList<QPointer<FakePlayer>> made;
    bool fail = false;

    summon::SeedPlayerFactory factory() {
        return [this](const QString&, QObject* parent) -> summon::SeedPlayer* {
            if (fail) {
                return nullptr;
            }
            auto* player = new FakePlayer(parent);
            made.append(player);
            return player;
        };
    }
};

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

double sine(qint64 frame) {
    return 0.8 * std::sin(static_cast<double>(frame) * 0.05);
}

} // namespace

class SummonSeedsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const QString& name,
                 const QByteArray& bytes = audio::wav(1, 8000, 800,
                                                      [](qint64 f, int) { return sine(f); })) {
        const QString path = dir_.filePath(name);
        audio::write(path, bytes);
        return path;
    }

private slots:
    void initTestCase() {
        // One reader at a time, so results come back in the order asked.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    // A case ends with the waveform reads it started: a read still going
    // when the next case writes its file again would meet half a file.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void analysisAnswers_data();
    void analysisAnswers();
    void analysisKeepsTheLayer();
    void aDroppedFileKeepsItsName();
    void recording_data();
    void recording();
    void recordingWaitsLongEnoughForEightSlowBars();
    void stoppingARecording();
    void aSeedRecordedAgainToItsFileShowsTheNewWaveform();
    void layerAndRemoval();
    void peaks_data();
    void peaks();
    void everySecondFrameOfASlice();
    void peaksOfAnotherPathAreDropped();
    void playbackEndsWithThePlayer();
    void playbackIsStoppedAtTheCap();
    void aNewPlaybackReplacesTheOld();
    void playbackNeedsASeedFileAndAPlayer();
    void closingThePanelStopsPlayback();
    void theBuildsPlayerNeedsAFile();
};

// ---- Analysis ---------------------------------------------------------------------

void SummonSeedsTest::analysisAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("path");      // the seed's path afterwards ("" for the file)
    QTest::addColumn<QVariant>("detected"); // tonic, minor, bpm, confidence; null: none
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<QVariant>("busy");
    QTest::addColumn<QString>("toast");

    const QVariant analysing = QStringLiteral("analysing\u2026");
    const auto values = [](QVariant tonic, QVariant minor, QVariant bpm, QVariant confidence) {
        return QVariant(QVariantList{tonic, minor, bpm, confidence});
    };

    QTest::newRow("seed object, tonic as a name")
        << 200
        << json({{"seed",
                  QJsonObject{
                      {"path", "/engine/copy.wav"},
                      {"detected", QJsonObject{{"tonic", "F#"}, {"minor", true}, {"bpm", 92}}}}}})
        << "/engine/copy.wav" << values(6, true, 92.0, QVariant()) << QVariant() << QVariant()
        << "";
    QTest::newRow("detected at the top level")
        << 200 << json({{"ok", true}, {"detected", QJsonObject{{"tonic", 3}, {"confidence", 0.7}}}})
        << "" << values(3, QVariant(), QVariant(), 0.7) << QVariant() << QVariant() << "";
    QTest::newRow("values outside their ranges are clamped")
        << 200
        << json({{"detected",
                  QJsonObject{{"tonic", 14}, {"bpm", 500}, {"confidence", 3}, {"minor", false}}}})
        << "" << values(2, false, QVariant(), 1.0) << QVariant() << QVariant() << "";
    QTest::newRow("no detected values: the snapshot brings them")
        << 200 << R"({"ok":true})"
        << "" << QVariant() << QVariant() << analysing << "";
    QTest::newRow("too old: from the file name")
        << 404 << ""
        << "" << values(9, true, 120.0, 0.8)
        << QVariant("from the file name \u00b7 needs a newer sound engine") << QVariant() << "";
    QTest::newRow("unknown action: from the file name")
        << 200 << R"({"ok":false,"error":"unknown action seed"})"
        << "" << values(9, true, 120.0, 0.8)
        << QVariant("from the file name \u00b7 needs a newer sound engine") << QVariant() << "";
    QTest::newRow("no answer: from the file name, saying so")
        << 0 << ""
        << "" << values(9, true, 120.0, 0.8)
        << QVariant("from the file name \u00b7 the sound engine did not answer") << QVariant()
        << "";
    QTest::newRow("refused") << 200 << R"({"ok":false,"error":"not audio"})"
                             << "" << QVariant() << QVariant() << QVariant() << "Seed|not audio";
    QTest::newRow("server error") << 500 << "boom"
                                  << "" << QVariant() << QVariant() << QVariant()
                                  << "Seed|HTTP 500";
}

void SummonSeedsTest::analysisAnswers() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, path);
    QFETCH(QVariant, detected);
    QFETCH(QVariant, note);
    QFETCH(QVariant, busy);
    QFETCH(QString, toast);

    Summon s;
    const QString seedFile = file(QStringLiteral("Loop_Am_120bpm.wav"));
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(seedFile));
    QCOMPARE(s.model->seed().busyValue(), QVariant(QStringLiteral("analysing\u2026")));
    QVERIFY(s.model->draft().touched().contains(seedName));
    QCOMPARE(s.model->seed().peaksPath().value(), seedFile);
    QCOMPARE(s.last(seedName)->value.toObject(), (QJsonObject{{"path", seedFile}}));

    QVERIFY(s.answer(seedName, status, body));
    QCOMPARE(s.model->seed().busyValue(), busy);
    const engine::SeedInfo& seed = s.model->draft().intent().seed.value();
    QCOMPARE(seed.path, path.isEmpty() ? seedFile : path);
    QCOMPARE(summon::optionalToVariant(seed.note), note);
    if (detected.isNull()) {
        QVERIFY(!seed.detected);
    } else {
        const QVariantList want = detected.toList();
        const SeedDetected& got = seed.detected.value();
        QCOMPARE(summon::optionalToVariant(got.tonic),
                 want.at(0).isNull() ? QVariant() : QVariant(want.at(0).toLongLong()));
        QCOMPARE(summon::optionalToVariant(got.minor), want.at(1));
        QCOMPARE(summon::optionalToVariant(got.bpm), want.at(2));
        QCOMPARE(summon::optionalToVariant(got.confidence), want.at(3));
    }
    if (toast.isEmpty()) {
        QVERIFY(s.toastTitles().isEmpty());
    } else {
        const QStringList parts = toast.split(u'|');
        QCOMPARE(s.toastTitles(), QStringList{parts.at(0)});
        QCOMPARE(s.toast(parts.at(0))->detail, parts.at(1));
    }
}

void SummonSeedsTest::analysisKeepsTheLayer() {
    Summon s;
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("one.wav"))));
    s.model->seedRequests().toggleSeedLayer();
    QVERIFY(s.model->draft().intent().seed->useAsLayer);
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("two.wav"))));
    QVERIFY(s.model->draft().intent().seed->useAsLayer);
    QVERIFY(!s.model->draft().intent().seed->detected);
}

void SummonSeedsTest::aDroppedFileKeepsItsName() {
    Summon s;
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("vox take.wav"))));
    s.answer(seedName, 200,
             json({{"seed", QJsonObject{{"path", "/engine/cache/123.wav"},
                                        {"detected", QJsonObject{{"bpm", 100}}}}}}));
    QCOMPARE(s.model->draft().intent().seed->label.value(), QStringLiteral("vox take.wav"));
    QCOMPARE(engine::seedDisplayLabel(*s.model->draft().intent().seed),
             QStringLiteral("vox take.wav"));
}

// ---- Recording ----------------------------------------------------------------------

void SummonSeedsTest::recording_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<QString>("toast");

    QTest::newRow("recorded")
        << 200
        << json({{"ok", true},
                 {"seed", QJsonObject{{"path", "/takes/seed-001.wav"},
                                      {"detected",
                                       QJsonObject{{"tonic", 9}, {"minor", true}, {"bpm", 96}}}}}})
        << true << "";
    QTest::newRow("too old") << 404 << "" << false
                             << "Seed REC needs a newer sound engine|This needs a newer sound "
                                "engine. Please reinstall Velmorin.";
    QTest::newRow("no answer") << 0 << "" << false << "Seed REC|The sound engine did not answer.";
    QTest::newRow("refused") << 200 << R"({"ok":false,"error":"no input"})" << false
                             << "Seed|no input";
}

void SummonSeedsTest::recording() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, seeded);
    QFETCH(QString, toast);

    Summon s;
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("old.wav"))));
    s.answer(seedName, 200, QStringLiteral(R"({"ok":true})"));
    s.model->seedRequests().toggleSeedRecording();
    QVERIFY(s.model->seed().recording());
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 8 bars max \u00b7 REC again to stop"));
    QCOMPARE(s.last(seedName)->value.toString(), QStringLiteral("record"));

    QVERIFY(s.answer(seedName, status, body));
    QVERIFY(!s.model->seed().recording());
    QVERIFY(!s.model->seed().busy());
    const engine::SeedInfo& seed = s.model->draft().intent().seed.value();
    QCOMPARE(seed.recorded, seeded);
    if (seeded) {
        QCOMPARE(seed.path, QStringLiteral("/takes/seed-001.wav"));
        QVERIFY(!seed.label);
        QCOMPARE(seed.detected->bpm.value(), 96.0);
        QCOMPARE(engine::seedDisplayLabel(seed), QStringLiteral("RECORDED SEED"));
    } else {
        QVERIFY(seed.path.endsWith(QStringLiteral("old.wav")));
    }
    if (toast.isEmpty()) {
        QVERIFY(s.toastTitles().isEmpty());
    } else {
        const QStringList parts = toast.split(u'|');
        QCOMPARE(s.toastTitles(), QStringList{parts.at(0)});
        QCOMPARE(s.toast(parts.at(0))->detail, parts.at(1));
    }
}

void SummonSeedsTest::recordingWaitsLongEnoughForEightSlowBars() {
    Summon s;
    s.model->seedRequests().toggleSeedRecording();
    const rig::Sent* record = s.last(seedName);
    QVERIFY(record && record->timeout);
    // 8 bars of 4 beats at 20 BPM take 96 s; the usual 60 s would cut them.
    QVERIFY2(*record->timeout > 96, qPrintable(QString::number(*record->timeout)));
    QVERIFY(*record->timeout < 600);
}

void SummonSeedsTest::stoppingARecording() {
    Summon s;
    s.model->seedRequests().toggleSeedRecording();
    s.model->seedRequests().toggleSeedRecording();
    QVERIFY(!s.model->seed().recording());
    const rig::Sent* stop = s.last(QStringLiteral("rec"));
    QVERIFY(stop && !stop->withReply);
    QCOMPARE(stop->value.toString(), QStringLiteral("stop"));
    // The recording's answer still brings the seed.
    s.answer(seedName, 200,
             json({{"seed", QJsonObject{{"path", "/t/s.wav"}, {"detected", QJsonObject{}}}}}));
    QVERIFY(s.model->draft().intent().seed->recorded);
}

// An engine may record each seed into the one file: the new take's waveform
// shows, not the last one's.
void SummonSeedsTest::aSeedRecordedAgainToItsFileShowsTheNewWaveform() {
    Summon s;
    const QString take = file(QStringLiteral("seed.wav"));
    const QString answer =
        json({{"seed", QJsonObject{{"path", take}, {"detected", QJsonObject{{"bpm", 90}}}}}});
    s.model->seedRequests().toggleSeedRecording();
    s.answer(seedName, 200, answer);
    QTRY_COMPARE(s.model->seed().peaks().size(), summon::seedPeakCount);
    const QList<double> first = s.model->seed().peaks();

    file(QStringLiteral("seed.wav"), audio::wav(1, 8000, 800, [](qint64, int) { return 0.3; }));
    s.model->seedRequests().toggleSeedRecording();
    s.answer(seedName, 200, answer);
    QTRY_COMPARE(s.model->seed().peaks(), QList<double>(summon::seedPeakCount, 1.0));
    QVERIFY(s.model->seed().peaks() != first);
}

void SummonSeedsTest::layerAndRemoval() {
    Summon s;
    s.model->seedRequests().toggleSeedLayer();
    QVERIFY(!s.model->draft().intent().seed);
    QVERIFY(!s.model->draft().touched().contains(seedName));

    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("l.wav"))));
    s.model->seedRequests().toggleSeedLayer();
    QVERIFY(s.model->draft().intent().seed->useAsLayer);
    QTRY_COMPARE(s.model->seed().peaks().size(), summon::seedPeakCount);

    s.model->seedRequests().clearSeed();
    QVERIFY(!s.model->draft().intent().seed);
    QVERIFY(s.model->seed().peaks().isEmpty());
    QVERIFY(!s.model->seed().peaksPath() && !s.model->seed().busy());
}

// ---- The waveform ----------------------------------------------------------------------

void SummonSeedsTest::peaks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");   // values given
    QTest::addColumn<int>("nonZero"); // values above 0
    QTest::addColumn<bool>("flat");   // every value 1

    const auto constant = [](double v) { return [v](qint64, int) { return v; }; };
    const auto ramp = [](qint64 frames) {
        return [frames](qint64 f, int) { return static_cast<double>(f + 1) / frames; };
    };

    QTest::newRow("one second, mono")
        << audio::wav(1, 44100, 44100, ramp(44100)) << 180 << 180 << false;
    QTest::newRow("shorter than 180 frames")
        << audio::wav(1, 8000, 100, constant(0.5)) << 180 << 100 << false;
    QTest::newRow("silent") << audio::wav(1, 8000, 8000, constant(0)) << 180 << 0 << false;
    QTest::newRow("stereo: each channel counts") << audio::wav(2, 8000, 3600, [](qint64 f, int c) {
        return (f < 1800) == (c == 0) ? 0.6 : 0.0;
    }) << 180 << 180 << true;
    QTest::newRow("longer than 40 s: the rest is not read")
        << audio::wav(1, 1000, 45000, [](qint64 f, int) { return f < 40000 ? 0.25 : 1.0; }) << 180
        << 180 << true;
    QTest::newRow("24-bit") << audio::wav(1, 8000, 1800, constant(0.5), audio::Sample::Int24) << 180
                            << 180 << true;
    QTest::newRow("32-bit float") << audio::wav(2, 8000, 1800, constant(-0.5),
                                                audio::Sample::Float32)
                                  << 180 << 180 << true;
    QTest::newRow("AIFF") << audio::aiff(2, 22050, 1800, constant(0.5)) << 180 << 180 << true;
    QTest::newRow("data size claims 2 GB")
        << audio::wav(1, 8000, 360, constant(0.5), audio::Sample::Int16, 0x7FFFFFFEu) << 180 << 180
        << true;
    QTest::newRow("truncated header")
        << audio::wav(1, 8000, 100, constant(0.5)).left(30) << 0 << 0 << false;
    QTest::newRow("no frames") << audio::wav(1, 8000, 0, constant(0.5)) << 0 << 0 << false;
    QTest::newRow("not audio") << QByteArray("hello, this is text") << 0 << 0 << false;
    QTest::newRow("sample rate 0") << audio::wav(1, 0, 100, constant(0.5)) << 0 << 0 << false;
}

void SummonSeedsTest::peaks() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(int, nonZero);
    QFETCH(bool, flat);

    const QList<double> peaks = summon::readSeedPeaks(file(QStringLiteral("p.wav"), bytes), 180);
    QCOMPARE(peaks.size(), count);
    QCOMPARE(std::count_if(peaks.cbegin(), peaks.cend(), [](double v) { return v > 0; }),
             qsizetype(nonZero));
    for (const double v : peaks) {
        QVERIFY(v >= 0 && v <= 1);
        if (flat) {
            QVERIFY2(std::fabs(v - 1) < 1e-6, qPrintable(QString::number(v)));
        }
    }
    if (nonZero > 0) {
        QCOMPARE(*std::max_element(peaks.cbegin(), peaks.cend()), 1.0);
    }
    QVERIFY(summon::readSeedPeaks(dir_.filePath(QStringLiteral("missing.wav")), 180).isEmpty());
}

void SummonSeedsTest::everySecondFrameOfASlice() {
    // 360 frames: slices of two frames; only each slice's second frame sounds,
    // so the waveform is flat zero.
    const QByteArray odd =
        audio::wav(1, 8000, 360, [](qint64 f, int) { return f % 2 == 1 ? 0.9 : 0.0; });
    const QList<double> peaks = summon::readSeedPeaks(file(QStringLiteral("odd.wav"), odd), 180);
    QCOMPARE(peaks, QList<double>(180, 0.0));
}

void SummonSeedsTest::peaksOfAnotherPathAreDropped() {
    Summon s;
    const QString first = file(QStringLiteral("first.wav"));
    const QString second = file(QStringLiteral("second.wav"),
                                audio::wav(1, 8000, 90, [](qint64, int) { return 0.3; }));
    s.model->seed().setPeaksPath(second);
    s.model->seed().loadPeaks(first); // no longer wanted when it arrives
    s.model->seed().loadPeaks(second);
    QTRY_VERIFY(!s.model->seed().peaks().isEmpty());
    QCOMPARE(s.model->seed().peaks(), summon::readSeedPeaks(second, 180));
}

// ---- Playback ----------------------------------------------------------------------------

void SummonSeedsTest::playbackEndsWithThePlayer() {
    Summon s;
    Players players;
    s.model->seed().setPlayerFactory(players.factory());
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("play.wav"))));
    s.model->seedRequests().toggleSeedPlayback();
    QVERIFY(s.model->seed().playing());
    QCOMPARE(players.made.size(), 1);
    QCOMPARE(players.made.at(0)->plays, 1);

    // However long the file: playing until the player itself says it ended.
    s.time->advance(30);
    QVERIFY(s.model->seed().playing());
    players.made.at(0)->end();
    QVERIFY(!s.model->seed().playing());
    QCOMPARE(s.time->pendingCount(), 0);

    // Again, stopped by the user this time.
    s.model->seedRequests().toggleSeedPlayback();
    QVERIFY(s.model->seed().playing());
    s.model->seedRequests().toggleSeedPlayback();
    QVERIFY(!s.model->seed().playing());
    QCOMPARE(players.made.at(1)->stops, 1);
}

void SummonSeedsTest::playbackIsStoppedAtTheCap() {
    Summon s;
    Players players;
    s.model->seed().setPlayerFactory(players.factory());
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("long.wav"))));
    s.model->seedRequests().toggleSeedPlayback();
    s.time->advance(59.9);
    QVERIFY(s.model->seed().playing());
    QCOMPARE(players.made.at(0)->stops, 0);
    s.time->advance(0.2);
    // Marked as stopped only together with the player being stopped.
    QVERIFY(!s.model->seed().playing());
    QCOMPARE(players.made.at(0)->stops, 1);
}

void SummonSeedsTest::aNewPlaybackReplacesTheOld() {
    Summon s;
    Players players;
    s.model->seed().setPlayerFactory(players.factory());
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("a.wav"))));
    s.model->seedRequests().toggleSeedPlayback();
    FakePlayer* first = players.made.at(0);
    s.model->seedRequests().toggleSeedPlayback(); // stop
    s.model->seedRequests().toggleSeedPlayback(); // play again: a new player
    QCOMPARE(players.made.size(), 2);
    QCOMPARE(first->stops, 1);
    if (first) {
        first->end(); // late end of the old one
    }
    QVERIFY(s.model->seed().playing());
    QTRY_VERIFY(players.made.at(0).isNull()); // the old player is released
}

void SummonSeedsTest::playbackNeedsASeedFileAndAPlayer() {
    Summon s;
    Players players;
    s.model->seed().setPlayerFactory(players.factory());
    s.model->seedRequests().toggleSeedPlayback(); // no seed
    QVERIFY(!s.model->seed().playing());

    s.model->seedRequests().analyseSeed(
        QUrl::fromLocalFile(dir_.filePath(QStringLiteral("gone.wav"))));
    s.model->seedRequests().toggleSeedPlayback(); // no file
    QVERIFY(!s.model->seed().playing());

    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("here.wav"))));
    players.fail = true; // no audio output
    s.model->seedRequests().toggleSeedPlayback();
    QVERIFY(!s.model->seed().playing());
    QVERIFY(players.made.isEmpty());
    QVERIFY(s.toastTitles().isEmpty());
}

void SummonSeedsTest::closingThePanelStopsPlayback() {
    Summon s;
    Players players;
    s.model->seed().setPlayerFactory(players.factory());
    s.model->openSummon();
    s.model->seedRequests().analyseSeed(QUrl::fromLocalFile(file(QStringLiteral("c.wav"))));
    s.model->seedRequests().toggleSeedPlayback();
    s.model->closeSummon();
    QVERIFY(!s.model->seed().playing());
    QCOMPARE(players.made.at(0)->stops, 1);
    QCOMPARE(s.time->pendingCount(), 0);
}

void SummonSeedsTest::theBuildsPlayerNeedsAFile() {
    const summon::SeedPlayerFactory factory = summon::systemSeedPlayerFactory();
    QObject parent;
    QVERIFY(!factory(dir_.filePath(QStringLiteral("nothing-here.wav")), &parent));
}

VELMORIN_TEST(tst_summon_seeds, SummonSeedsTest, Core)
#include "tst_summon_seeds.moc"
