// The speech worker: every device operation on its own thread in the order
// asked, a source opened for a session already stopped closed at once, the
// notes of a missing microphone; the spoken words as typed text; the gate
// that lets only a voice through to the recogniser; a sentence said by a
// speech synthesiser, in a quiet room and over a room's noise, heard by the
// real recogniser and read into the draft; and a room's noise alone, which is
// heard as nothing.

#include "AudioFiles.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/SpeechGate.h"
#include "summon/model/SpeechInput.h"
#include "summon/model/SpeechSources.h"
#include "summon/model/SpeechWorker.h"
#include "summon/model/SpokenWords.h"
#include "summon/model/SummonParser.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <random>

#if VELMORIN_TEST_HAS_SPEECH
#include "summon/model/SphinxRecogniser.h"

#include <QAudioDevice>
#include <QMediaDevices>
#endif

using summon::SpeechAudioSource;
using summon::SpeechChunk;
using summon::SpeechRecogniser;
using summon::SpeechWorker;

namespace {

// What happened on the worker, in order, with the thread it happened on.
struct Log {
    std::mutex lock;
    QStringList events;
    QList<QThread*> threads;
    void add(const QString& event) {
        const std::lock_guard<std::mutex> hold(lock);
        events << event;
        threads << QThread::currentThread();
    }
    QStringList all() {
        const std::lock_guard<std::mutex> hold(lock);
        return events;
    }
};

class FakeSource final : public SpeechAudioSource {
public:
    FakeSource(Log& log, std::optional<QString> note, QSemaphore* entered, QSemaphore* gate,
               int samples)
        : log_(log)
        , note_(std::move(note))
        , entered_(entered)
        , gate_(gate)
        , samples_(samples) {}
    std::optional<QString> open(Sink sink, Ended ended) override {
        log_.add(QStringLiteral("open"));
        if (entered_) {
            entered_->release();
        }
        if (gate_) {
            gate_->acquire();
        }
        if (note_) {
            return note_;
        }
        // Two pieces of audio, each with one level, then the end: a short
        // pause, then a buzz loud enough for the voice gate, which lets the
        // pause through too as the buzz's lead-in.
        const qsizetype pause = summon::SpeechGate::frameSamples * summon::SpeechGate::leadFrames;
        for (int i = 0; i < 2 && samples_ > 0; ++i) {
            SpeechChunk chunk;
            for (qsizetype k = 0; k < samples_; ++k) {
                const bool quiet = i == 0 && k < pause;
                chunk.samples.push_back(quiet ? qint16(0) : qint16(k % 2 ? 1000 : -1000));
            }
            chunk.levels = {0.25 * (i + 1)};
            sink(chunk);
        }
        ended_ = std::move(ended);
        return std::nullopt;
    }
    void close() override { log_.add(QStringLiteral("close")); }

private:
    Log& log_;
    std::optional<QString> note_;
    QSemaphore* entered_;
    QSemaphore* gate_;
    int samples_;
    Ended ended_;
};

// Hears one word per 8000 samples fed.
class FakeRecogniser final : public SpeechRecogniser {
public:
    explicit FakeRecogniser(Log& log)
        : log_(log) {}
    bool begin() override {
        log_.add(QStringLiteral("begin"));
        fed_ = 0;
        return true;
    }
    bool feed(const qint16*, qsizetype count) override {
        fed_ += count;
        return true;
    }
    QString hypothesis() override {
        QStringList words;
        for (qsizetype i = 0; i < fed_ / 8000; ++i) {
            words << QStringLiteral("trap");
        }
        return words.join(QLatin1Char(' '));
    }
    QString end() override {
        log_.add(QStringLiteral("end"));
        return hypothesis() + QStringLiteral(" 140");
    }

private:
    Log& log_;
    qsizetype fed_ = 0;
};

struct WorkerRig {
    explicit WorkerRig(std::optional<QString> note = std::nullopt, int samples = 0,
                       bool gated = false) {
        levels = std::make_shared<summon::SpeechLevels>();
        worker = std::make_unique<SpeechWorker>(
            [] { return std::optional<QString>(); },
            [this, note, samples, gated] {
                return std::make_unique<FakeSource>(log, note, gated ? &entered : nullptr,
                                                    gated ? &gate : nullptr, samples);
            },
            [this] { return std::make_unique<FakeRecogniser>(log); }, levels);
    }
    Log log;
    QSemaphore entered;
    QSemaphore gate;
    std::shared_ptr<summon::SpeechLevels> levels;
    std::unique_ptr<SpeechWorker> worker;
};

enum class Noise { White, Pink, Brown };

// A room's noise at an RMS level in dB of full scale, the same on every run:
// hiss (white), a room (pink: 3 dB less an octave up) or a fan's hum (brown
// above 60 Hz: 6 dB less an octave up).
std::vector<double> roomNoise(Noise kind, double seconds, int rate, double dbfs) {
    std::mt19937 random(85);
    std::normal_distribution<double> normal;
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    const double hum = std::exp(-2 * std::numbers::pi * 60 / rate);
    double b0 = 0;
    double b1 = 0;
    double b2 = 0;
    for (double& v : out) {
        const double w = normal(random);
        switch (kind) {
        case Noise::White:
            v = w;
            break;
        case Noise::Pink:
            b0 = 0.99765 * b0 + w * 0.0990460;
            b1 = 0.96300 * b1 + w * 0.2965164;
            b2 = 0.57000 * b2 + w * 1.0526913;
            v = b0 + b1 + b2 + w * 0.1848;
            break;
        case Noise::Brown:
            b0 = hum * b0 + w;
            v = b0;
            break;
        }
    }
    double sum = 0;
    for (const double v : out) {
        sum += v * v;
    }
    const double gain =
        std::pow(10.0, dbfs / 20.0) / std::sqrt(sum / static_cast<double>(out.size()));
    for (double& v : out) {
        v *= gain;
    }
    return out;
}

// A voice as the gate measures it: a buzz of ten harmonics on 140 Hz, at
// -21 dBFS.
double buzz(qint64 sample) {
    const double t = static_cast<double>(sample) / summon::speechSampleRate;
    double v = 0;
    for (int k = 1; k <= 10; ++k) {
        v += std::sin(2 * std::numbers::pi * 140 * k * t) / k;
    }
    return 0.1 * v;
}

// What the gate is given in `gateKeepsOnlyTheVoice`, 3 s at the recogniser's
// rate, named by its row.
std::vector<qint16> gateInput(const QString& name) {
    const int rate = summon::speechSampleRate;
    const Noise kind = name == QLatin1String("hiss")  ? Noise::White
                       : name == QLatin1String("fan") ? Noise::Brown
                                                      : Noise::Pink;
    std::vector<double> in = roomNoise(kind, 3, rate, name == QLatin1String("fan") ? -40 : -46);
    for (qint64 i = 0; i < static_cast<qint64>(in.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        if (name == QLatin1String("clicks") && std::fmod(t, 0.15) < 0.008) {
            in[static_cast<std::size_t>(i)] += i % 2 ? 0.5 : -0.5;
        } else if (name == QLatin1String("a word after a pause") && t >= 1.0 && t < 1.3) {
            in[static_cast<std::size_t>(i)] += buzz(i);
        } else if (name == QLatin1String("syllables from the first sample") && t < 0.92 &&
                   std::fmod(t, 0.24) < 0.2) {
            in[static_cast<std::size_t>(i)] += buzz(i);
        }
    }
    std::vector<qint16> out;
    for (const double v : in) {
        out.push_back(static_cast<qint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
    }
    return out;
}

#if VELMORIN_TEST_HAS_SPEECH
// Writes `samples` as a mono WAVE file.
bool writeWav(const QString& path, int rate, const std::vector<double>& samples) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(audio::wav(
               1, static_cast<quint32>(rate), static_cast<qint64>(samples.size()),
               [&](qint64 frame, int) { return samples[static_cast<std::size_t>(frame)]; })) > 0;
}

// Listens to the recording at `path` as if it were the microphone, with the
// real recogniser, fed as fast as it takes it; the recording's end finishes.
summon::SpeechInput* listenTo(rig::Summon& s, const QString& path) {
    auto levels = std::make_shared<summon::SpeechLevels>();
    auto* worker = new SpeechWorker(summon::systemRecogniserMissing,
                                    summon::recordingSourceFactory(path, false),
                                    summon::systemRecogniserFactory(), levels);
    auto* input = new summon::SpeechInput(*s.model, *s.time, worker,
                                          std::make_unique<summon::OpenSpeechPermission>(), levels);
    input->beginSpeech();
    return input;
}
#endif

} // namespace

class SummonSpeechWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void devicesRunOnTheWorkerInOrder();
    void aLateOpenClosesItsSource();
    void aSessionStoppedBeforeItsTurnNeverOpens();
    void aSourceThatCannotOpenSaysWhy();
    void theRecogniserHearsAndFinishes();
    void noInputDevice();
    void aMissingModelSaysSo();
    void spokenToTyped_data();
    void spokenToTyped();
    void theVocabularyIsTheReaders();
    void theGateKeepsOnlyTheVoice_data();
    void theGateKeepsOnlyTheVoice();
    void aSpokenSentenceReachesTheDraft_data();
    void aSpokenSentenceReachesTheDraft();
    void aRoomsNoiseAloneIsNotHeard_data();
    void aRoomsNoiseAloneIsNotHeard();
};

void SummonSpeechWorkerTest::devicesRunOnTheWorkerInOrder() {
    WorkerRig r;
    QSignalSpy opened(r.worker.get(), &SpeechWorker::opened);
    r.worker->open(1);
    r.worker->drain();
    r.worker->stop(1);
    r.worker->open(2);
    r.worker->drain();
    r.worker->finish(2);
    r.worker->drain();
    QCOMPARE(r.log.all(),
             (QStringList{"begin", "open", "close", "end", "begin", "open", "close", "end"}));
    for (QThread* thread : std::as_const(r.log.threads)) {
        QVERIFY(thread != QThread::currentThread());
    }
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).at(0).toInt(), 1);
    QCOMPARE(opened.at(1).at(0).toInt(), 2);
}

void SummonSpeechWorkerTest::aLateOpenClosesItsSource() {
    WorkerRig r(std::nullopt, 0, true);
    QSignalSpy opened(r.worker.get(), &SpeechWorker::opened);
    r.worker->open(1);
    QVERIFY(r.entered.tryAcquire(1, 5000)); // the device is opening
    r.worker->stop(1);                      // and the player gave up meanwhile
    r.gate.release();
    r.worker->drain();
    QCOMPARE(r.log.all(), (QStringList{"begin", "open", "close", "end"}));
    QCoreApplication::processEvents();
    QCOMPARE(opened.size(), 0);
}

void SummonSpeechWorkerTest::aSessionStoppedBeforeItsTurnNeverOpens() {
    WorkerRig r(std::nullopt, 0, true);
    QSignalSpy opened(r.worker.get(), &SpeechWorker::opened);
    r.worker->open(1);
    QVERIFY(r.entered.tryAcquire(1, 5000));
    // Session 2 comes and goes, then 3 starts while 1 still opens.
    r.worker->stop(1);
    r.worker->open(2);
    r.worker->stop(2);
    r.worker->open(3);
    r.gate.release(2);
    QVERIFY(r.entered.tryAcquire(1, 5000));
    r.worker->drain();
    QCOMPARE(r.log.all(), (QStringList{"begin", "open", "close", "end", "begin", "open"}));
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toInt(), 3);
}

void SummonSpeechWorkerTest::aSourceThatCannotOpenSaysWhy() {
    WorkerRig r(QStringLiteral("No microphone input is available."));
    QSignalSpy opened(r.worker.get(), &SpeechWorker::opened);
    r.worker->open(4);
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(1).value<std::optional<QString>>(),
             std::optional<QString>(QStringLiteral("No microphone input is available.")));
    // Nothing stays open: a finish afterwards has nothing to end.
    r.worker->finish(4);
    r.worker->drain();
    QCOMPARE(r.log.all(), (QStringList{"begin", "open", "end"}));
}

void SummonSpeechWorkerTest::theRecogniserHearsAndFinishes() {
    WorkerRig r(std::nullopt, 8000);
    QSignalSpy results(r.worker.get(), &SpeechWorker::result);
    r.worker->open(5);
    r.worker->finish(5);
    QTRY_COMPARE(results.size(), 3);
    QCOMPARE(results.at(0).at(1).toString(), QStringLiteral("trap"));
    QCOMPARE(results.at(1).at(1).toString(), QStringLiteral("trap trap"));
    QCOMPARE(results.at(2).at(1).toString(), QStringLiteral("trap trap 140"));
    QVERIFY(results.at(2).at(2).toBool()); // final
    QCOMPARE(r.levels->copy(), (QList<double>{0.25, 0.5}));
}

void SummonSpeechWorkerTest::noInputDevice() {
#if VELMORIN_TEST_HAS_SPEECH
    // The computer's own microphone source on a machine without one.
    if (!QMediaDevices::audioInputs().isEmpty()) {
        QSKIP("this machine has an audio input");
    }
    const auto source = summon::microphoneSourceFactory()();
    QCOMPARE(source->open([](const SpeechChunk&) {}, [] {}),
             std::optional<QString>(QStringLiteral("No microphone input is available.")));
#else
    QSKIP("speech is not part of this build");
#endif
}

void SummonSpeechWorkerTest::aMissingModelSaysSo() {
#if VELMORIN_TEST_HAS_SPEECH
    QTemporaryDir empty;
    qputenv("VELMORIN_SPEECH_MODEL", empty.path().toUtf8());
    const std::optional<QString> note = summon::SphinxRecogniser::missing();
    QVERIFY(!summon::SphinxRecogniser::load());
    // The installed input says so when asked to listen, and opens nothing.
    rig::Summon s;
    s.model->speech()->beginSpeech();
    qunsetenv("VELMORIN_SPEECH_MODEL");
    QCOMPARE(note, std::optional<QString>(QStringLiteral(
                       "Speech recognition isn\u2019t available on this computer (its English "
                       "model, pocketsphinx-en-us, is missing): type instead.")));
    QCOMPARE(s.model->conversation().speechNote(), note);
    QVERIFY(!s.model->conversation().listening());
    QVERIFY(!summon::SphinxRecogniser::missing());
#else
    QSKIP("speech is not part of this build");
#endif
}

void SummonSpeechWorkerTest::spokenToTyped_data() {
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("typed");
    QTest::newRow("tens") << "ninety b p m"
                          << "90 bpm";
    QTest::newRow("bpm heard as be") << "ninety be p m"
                                     << "90 bpm";
    QTest::newRow("tens and units") << "house one twenty eight"
                                    << "house 128";
    QTest::newRow("tempo said as one twenty") << "one twenty beats per minute"
                                              << "120 bpm";
    QTest::newRow("hundreds") << "one hundred and forty"
                              << "140";
    QTest::newRow("hundred alone") << "hundred bars"
                                   << "100 bars";
    QTest::newRow("two hundred") << "two hundred"
                                 << "200";
    QTest::newRow("units") << "three minutes"
                           << "3 minutes";
    QTest::newRow("teens") << "sixteen bars"
                           << "16 bars";
    QTest::newRow("key words stay") << "f sharp minor"
                                    << "f sharp minor";
    QTest::newRow("half time stays") << "half time"
                                     << "half time";
    QTest::newRow("variants lose their mark") << "dark(2) trap"
                                              << "dark trap";
    QTest::newRow("nothing") << ""
                             << "";
}

void SummonSpeechWorkerTest::spokenToTyped() {
    QFETCH(QString, heard);
    QFETCH(QString, typed);
    QCOMPARE(summon::spokenToTyped(heard), typed);
}

void SummonSpeechWorkerTest::theVocabularyIsTheReaders() {
    const QStringList spoken = summon::spokenVocabulary();
    // Every letter word the reader knows can be said.
    for (const QString& word : summon::SummonParser::vocabulary()) {
        if (word.contains(QRegularExpression(QStringLiteral("^[a-z]+$")))) {
            QVERIFY2(spoken.contains(word), qPrintable(word));
        }
    }
    for (const char* word : {"cinematic", "minor", "sharp", "drums", "ninety", "hundred", "swing",
                             "bars", "half", "time", "dark", "lo", "fi", "and"}) {
        QVERIFY2(spoken.contains(QString::fromLatin1(word)), word);
    }
    QCOMPARE(spoken.size(), QSet<QString>(spoken.cbegin(), spoken.cend()).size());
    const QString grammar = summon::spokenGrammar({"dark", "trap"});
    QVERIFY(grammar.startsWith(QStringLiteral("#JSGF V1.0;")));
    QVERIFY(grammar.contains(QStringLiteral("public <said> = <word>+;")));
    QVERIFY(grammar.contains(QStringLiteral("<word> = dark | trap;")));
}

void SummonSpeechWorkerTest::theGateKeepsOnlyTheVoice_data() {
    // What passes, in seconds of the input; nothing when `from` is negative.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("hiss") << -1.0 << -1.0;
    QTest::newRow("room") << -1.0 << -1.0;
    QTest::newRow("fan") << -1.0 << -1.0;
    QTest::newRow("clicks") << -1.0 << -1.0;
    // The word with 60 ms before it and 0.1 s of quiet after it.
    QTest::newRow("a word after a pause") << 0.94 << 1.4;
    // The voice before the room was heard comes through whole, and so do
    // the short pauses between syllables.
    QTest::newRow("syllables from the first sample") << 0.0 << 1.02;
}

void SummonSpeechWorkerTest::theGateKeepsOnlyTheVoice() {
    QFETCH(double, from);
    QFETCH(double, to);
    const std::vector<qint16> in = gateInput(QString::fromLatin1(QTest::currentDataTag()));
    summon::SpeechGate gate;
    gate.reset();
    std::vector<qint16> passed;
    // In pieces as a 48 kHz microphone's 1024 frames give them.
    for (std::size_t at = 0; at < in.size(); at += 341) {
        gate.add(in.data() + at, static_cast<qsizetype>(std::min<std::size_t>(341, in.size() - at)),
                 passed);
    }
    if (from < 0) {
        QCOMPARE(passed.size(), std::size_t(0));
        return;
    }
    // One stretch of the input, unchanged; where the voice stops may spill
    // into the next frame.
    const auto start = static_cast<std::ptrdiff_t>(from * summon::speechSampleRate);
    const auto end = static_cast<std::ptrdiff_t>(to * summon::speechSampleRate);
    const auto length = static_cast<std::ptrdiff_t>(passed.size());
    QVERIFY2(length >= end - start && length <= end - start + summon::SpeechGate::frameSamples,
             qPrintable(QString::number(static_cast<double>(length) / summon::speechSampleRate)));
    QVERIFY(std::equal(passed.cbegin(), passed.cend(), in.cbegin() + start));
}

void SummonSpeechWorkerTest::aSpokenSentenceReachesTheDraft_data() {
    // The room's noise under the sentence (none: the faint hiss of a quiet
    // room), and the seconds of it before the sentence starts.
    QTest::addColumn<int>("noise");
    QTest::addColumn<double>("pause");
    QTest::newRow("a quiet room") << -1 << 0.3;
    QTest::newRow("a room at -46 dBFS") << int(Noise::Pink) << 1.0;
    QTest::newRow("a fan at -46 dBFS") << int(Noise::Brown) << 1.0;
}

void SummonSpeechWorkerTest::aSpokenSentenceReachesTheDraft() {
#if VELMORIN_TEST_HAS_SPEECH
    QFETCH(int, noise);
    QFETCH(double, pause);
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (espeak.isEmpty() || sox.isEmpty()) {
        QSKIP("espeak-ng and sox make the spoken sentence (scripts/install-deps)");
    }
    if (summon::SphinxRecogniser::missing()) {
        QSKIP("the recogniser's English model is not installed");
    }
    QTemporaryDir dir;
    const QString said = dir.filePath(QStringLiteral("said.wav"));
    const QString fed = dir.filePath(QStringLiteral("fed.wav"));
    QCOMPARE(QProcess::execute(espeak,
                               {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"),
                                QStringLiteral("150"), QStringLiteral("-w"), said,
                                QStringLiteral("dark cinematic, half time")}),
             0);
    // As a microphone would give it: 16 kHz, with a pause before and a little
    // quiet after.
    const QString padded = dir.filePath(QStringLiteral("padded.wav"));
    QCOMPARE(QProcess::execute(sox, {QStringLiteral("-R"), said, QStringLiteral("-r"),
                                     QStringLiteral("16000"), QStringLiteral("-c"),
                                     QStringLiteral("1"), QStringLiteral("-b"),
                                     QStringLiteral("16"), padded, QStringLiteral("pad"),
                                     QString::number(pause), QStringLiteral("0.2")}),
             0);
    if (noise < 0) {
        // The faint noise of a room (the recogniser mistakes digital
        // silence).
        QCOMPARE(QProcess::execute(sox, {QStringLiteral("-R"), QStringLiteral("-m"), padded,
                                         QStringLiteral("|sox -R ") + padded +
                                             QStringLiteral(" -p synth whitenoise vol 0.002"),
                                         fed}),
                 0);
    } else {
        // The sentence at half its level over the room's noise at its own.
        const QString room = dir.filePath(QStringLiteral("room.wav"));
        QVERIFY(writeWav(room, 16000, roomNoise(static_cast<Noise>(noise), 5, 16000, -46)));
        QCOMPARE(QProcess::execute(sox, {QStringLiteral("-R"), QStringLiteral("-m"),
                                         QStringLiteral("-v"), QStringLiteral("0.5"), padded,
                                         QStringLiteral("-v"), QStringLiteral("1"), room, fed}),
                 0);
    }

    rig::Summon s;
    s.model->startMockSummon(); // the in-app reader reads the transcript
    listenTo(s, fed);
    QTRY_VERIFY_WITH_TIMEOUT(!s.model->conversation().listening(), 30000);
    const QString transcript = s.model->conversation().transcript();
    qInfo("heard: \"%s\"", qPrintable(transcript));
    QCOMPARE(s.model->conversation().speechNote(), std::nullopt);
    // Nothing of the room before the sentence was taken for a word.
    QVERIFY2(transcript.startsWith(QLatin1String("dark")), qPrintable(transcript));
    QTRY_COMPARE(s.model->conversation().lastParsedText(), transcript);
    s.time->advance(5); // the in-app reading takes its time
    QVERIFY(!s.model->conversation().parsing());
    const engine::Intent& draft = s.model->draft().intent();
    // The synthetic voice is heard nearly whole ("dark cinematic halftime
    // like"): the genre, the half-time feel and the dark mood come through.
    QVERIFY2(draft.genre == QLatin1String("cinematic"), qPrintable(transcript));
    QVERIFY2(draft.halfTime, qPrintable(transcript));
    QVERIFY(!s.model->conversation().spokenPeaks().isEmpty());
#else
    QSKIP("speech is not part of this build");
#endif
}

void SummonSpeechWorkerTest::aRoomsNoiseAloneIsNotHeard_data() {
    QTest::addColumn<int>("noise");
    QTest::newRow("hiss") << int(Noise::White);
    QTest::newRow("room") << int(Noise::Pink);
    QTest::newRow("fan") << int(Noise::Brown);
}

void SummonSpeechWorkerTest::aRoomsNoiseAloneIsNotHeard() {
#if VELMORIN_TEST_HAS_SPEECH
    QFETCH(int, noise);
    if (summon::SphinxRecogniser::missing()) {
        QSKIP("the recogniser's English model is not installed");
    }
    // 12 s of the room at -46 dBFS from a 48 kHz microphone, the first
    // listening since the recogniser was loaded.
    QTemporaryDir dir;
    const QString room = dir.filePath(QStringLiteral("room.wav"));
    QVERIFY(writeWav(room, 48000, roomNoise(static_cast<Noise>(noise), 12, 48000, -46)));

    rig::Summon s;
    s.model->draft().setText(QStringLiteral("dark trap"));
    summon::SummonConversation& talk = s.model->conversation();
    QSignalSpy transcripts(&talk, &summon::SummonConversation::transcriptChanged);
    listenTo(s, room);
    QVERIFY(talk.listening());
    // The recording's end stops listening; until then nothing was heard: no
    // words, so no silence check, the draft as it was and nothing read.
    QTRY_VERIFY_WITH_TIMEOUT(!talk.listening(), 60000);
    QCOMPARE(transcripts.size(), 0);
    QCOMPARE(talk.transcript(), QString());
    QCOMPARE(s.model->draft().intent().text, QStringLiteral("dark trap"));
    QCOMPARE(talk.speechNote(), std::nullopt);
    QCOMPARE(talk.lastParsedText(), QString());
    QVERIFY(s.requests(QStringLiteral("summon")).isEmpty());
    // The wave still shows the room's level.
    QVERIFY(!talk.spokenPeaks().isEmpty());
#else
    QSKIP("speech is not part of this build");
#endif
}

VELMORIN_TEST(tst_summon_speechworker, SummonSpeechWorkerTest, Core)
#include "tst_summon_speechworker.moc"
