// The speech worker: every device operation on its own thread in the order
// asked, a source opened for a session already stopped closed at once, the
// notes of a missing microphone; the spoken words as typed text; and a
// sentence said by a speech synthesiser, heard by the real recogniser and
// read into the draft.

#include "SummonRig.h"
#include "TestClass.h"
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
#include <mutex>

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
        // Two pieces of audio, each with one level, then the end.
        for (int i = 0; i < 2 && samples_ > 0; ++i) {
            SpeechChunk chunk;
            chunk.samples.assign(static_cast<std::size_t>(samples_), qint16(100));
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
    void aSpokenSentenceReachesTheDraft();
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

void SummonSpeechWorkerTest::aSpokenSentenceReachesTheDraft() {
#if VELMORIN_TEST_HAS_SPEECH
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
    // As a microphone would give it: 16 kHz, with a little quiet around and
    // the faint noise of a room (the recogniser mistakes digital silence).
    const QString padded = dir.filePath(QStringLiteral("padded.wav"));
    QCOMPARE(QProcess::execute(sox, {QStringLiteral("-R"), said, QStringLiteral("-r"),
                                     QStringLiteral("16000"), QStringLiteral("-c"),
                                     QStringLiteral("1"), QStringLiteral("-b"),
                                     QStringLiteral("16"), padded, QStringLiteral("pad"),
                                     QStringLiteral("0.3"), QStringLiteral("0.2")}),
             0);
    QCOMPARE(QProcess::execute(sox, {QStringLiteral("-R"), QStringLiteral("-m"), padded,
                                     QStringLiteral("|sox -R ") + padded +
                                         QStringLiteral(" -p synth whitenoise vol 0.002"),
                                     fed}),
             0);

    rig::Summon s;
    auto levels = std::make_shared<summon::SpeechLevels>();
    auto* worker = new SpeechWorker(summon::systemRecogniserMissing,
                                    summon::recordingSourceFactory(fed, false),
                                    summon::systemRecogniserFactory(), levels);
    auto* input = new summon::SpeechInput(*s.model, *s.time, worker,
                                          std::make_unique<summon::OpenSpeechPermission>(), levels);
    s.model->startMockSummon(); // the in-app reader reads the transcript
    input->beginSpeech();
    QTRY_VERIFY_WITH_TIMEOUT(!s.model->conversation().listening(), 30000);
    const QString transcript = s.model->conversation().transcript();
    qInfo("heard: \"%s\"", qPrintable(transcript));
    QCOMPARE(s.model->conversation().speechNote(), std::nullopt);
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

VELMORIN_TEST(tst_summon_speechworker, SummonSpeechWorkerTest, Core)
#include "tst_summon_speechworker.moc"
