// The speech input's session rules on hand-moved time: results of an older
// session are dropped, 1.4 s without a new word finishes, the finish falls
// back after 2 s, a microphone that never reports is given up after 3 s,
// and the notes for what stands in the way. The backend is a fake that the
// test answers for the microphone and the recogniser.

#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/SpeechInput.h"

#include <QSignalSpy>

using rig::Summon;
using summon::SpeechBackend;
using summon::SpeechInput;
using summon::SpeechLevels;

namespace {

// Records what the input asked of the machine; the test answers.
class FakeBackend final : public SpeechBackend {
public:
    // Empty means the recogniser can be used. A text here is what unavailable() hands back as the
    // reason it cannot, so a test sets it before beginSpeech().
    std::optional<QString> missing;
    QStringList calls; // "open 1", "finish 1", "stop 1"

    std::optional<QString> unavailable() const override { return missing; }
    void open(int s) override { calls << QStringLiteral("open %1").arg(s); }
    void finish(int s) override { calls << QStringLiteral("finish %1").arg(s); }
    void stop(int s) override { calls << QStringLiteral("stop %1").arg(s); }

    // Without a note the microphone of session `s` opened; with one it failed, and the note says
    // why. The tests check the outcome straight after this call, so the input has to handle the
    // signal before the emit returns.
    void answerOpen(int s, const std::optional<QString>& note = std::nullopt) {
        emit opened(s, note);
    }
    // An interim result by default. `final` marks the recogniser's last word on the session,
    // `error` a recognition that failed, which the tests send with an empty text.
    void hear(int s, const QString& text, bool final = false, bool error = false) {
        emit result(s, text, final, error);
    }
};

// Answers when the test says so.
class HeldPermission final : public summon::SpeechPermission {
public:
    // Holds the newest request only: a second beginSpeech() replaces the callback of the first.
    // Calling it before any request would throw, since the function is still empty.
    std::function<void(bool, std::optional<QString>)> pending;
    void request(std::function<void(bool, std::optional<QString>)> answer) override {
        pending = std::move(answer);
    }
};

// One speech input wired to a model, a clock moved by hand and the fake backend. `s` is a member,
// so it is built before the constructor body takes its model and time.
struct Rig {
    explicit Rig(std::unique_ptr<summon::SpeechPermission> permission =
                     std::make_unique<summon::OpenSpeechPermission>()) {
        backend = new FakeBackend;
        // The input and the test share this one object, so a level appended by the test is a level
        // the input finds when it makes the peaks.
        levels = std::make_shared<SpeechLevels>();
        input = new SpeechInput(*s.model, *s.time, backend, std::move(permission), levels);
        // The model reaches the input only through this hook, and `false` means that what was
        // heard is not read. The lambda keeps `this`, so a Rig must stay where it was built and
        // not be copied or moved.
        s.model->neighbours().stopSpeech = [this] { input->stopSpeech(false); };
    }
    summon::SummonConversation& talk() { return s.model->conversation(); }
    std::optional<QString> note() { return talk().speechNote(); }
    // Starts listening with the microphone open; the session's number.
    int listen() {
        input->beginSpeech();
        // Read after beginSpeech(), which gives the session its number; an answer carrying an
        // older number would not count for this one.
        const int session = input->session();
        backend->answerOpen(session);
        return session;
    }
    // Counts the requests since the Rig was built, not since the last check. The cast gives
    // QCOMPARE the same type as the plain numbers it is compared with.
    int readings() { return static_cast<int>(s.requests(QStringLiteral("summon")).size()); }

    Summon s;
    FakeBackend* backend;
    std::shared_ptr<SpeechLevels> levels;
    SpeechInput* input;
};

// The notes are compared word for word, so a change to the input's wording has to be made here
// too.
const QString busy = QStringLiteral(
    "The microphone did not open within 3 s (the audio device is busy): type instead.");
const QString missed = QStringLiteral("Didn\u2019t catch that. Try again, or type.");
const QString noMicrophone = QStringLiteral("No microphone input is available.");

} // namespace

class SummonSpeechTest : public QObject {
    Q_OBJECT

private slots:
    void listeningStartsASession();
    void aResultOfAnOlderSessionIsDropped();
    void silenceFinishesAndTheFinalResultIsRead();
    void theSameTextDoesNotRestartTheSilence();
    void theFinishFallsBackAfterTwoSeconds();
    void aMicrophoneThatNeverOpensIsGivenUp();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must change together.
    void openNotes_data();
    void openNotes();
    void recognitionErrors_data();
    void recognitionErrors();
    void theOrbStopsWithoutReadingWhenNothingWasHeard();
    void aNewSessionStopsTheOneBefore();
    void permissionComesFirst();
    void aMissingRecogniserSaysSo();
    void theModelStopsWithoutReading();
    void peaksOfTheLevels_data();
    void peaksOfTheLevels();
    void levelsKeepTheNewest();
};

// Leaves a note, peaks and a level behind as an earlier session would, then checks that beginning
// clears all three. The input already counts as listening here, although the microphone has not
// answered yet.
void SummonSpeechTest::listeningStartsASession() {
    Rig r;
    r.talk().setSpeechNote(QStringLiteral("old note"));
    r.talk().setSpokenPeaks({0.5});
    r.levels->append(0.9);
    r.input->beginSpeech();
    QCOMPARE(r.backend->calls, QStringList{"open 1"});
    QVERIFY(r.talk().listening());
    QCOMPARE(r.note(), std::nullopt);
    QCOMPARE(r.talk().spokenPeaks(), QList<double>{});
    QCOMPARE(r.levels->copy(), QList<double>{});
    QCOMPARE(r.talk().transcript(), QString());
}

void SummonSpeechTest::aResultOfAnOlderSessionIsDropped() {
    Rig r;
    const int first = r.listen();
    r.input->stopSpeech(false);
    const int second = r.listen();
    QVERIFY(second > first);
    // Sent as a final result on purpose: if it were taken for the current session, it would end
    // the listening and be read, which the next three checks would show.
    r.backend->hear(first, QStringLiteral("trap"), true);
    QCOMPARE(r.talk().transcript(), QString());
    QVERIFY(r.talk().listening());
    QCOMPARE(r.readings(), 0);
    r.backend->hear(second, QStringLiteral("house"));
    QCOMPARE(r.talk().transcript(), QStringLiteral("house"));
    // An interim result goes into the draft's text as well as the transcript, without a reading
    // being asked for.
    QCOMPARE(r.s.model->draft().intent().text, QStringLiteral("house"));
}

void SummonSpeechTest::silenceFinishesAndTheFinalResultIsRead() {
    Rig r;
    const int s = r.listen();
    r.backend->hear(s, QStringLiteral("dark cinematic"));
    // Stops 0.01 s short of the limit, and the next step lands on it, so the 1.4 s are pinned from
    // both sides.
    r.s.time->advance(1.39);
    QVERIFY(!r.backend->calls.contains(QStringLiteral("finish %1").arg(s)));
    r.s.time->advance(0.01);
    QVERIFY(r.backend->calls.contains(QStringLiteral("finish %1").arg(s)));
    // Asking the backend to finish does not end the session: it goes on listening until the final
    // result comes or the fallback runs out.
    QVERIFY(r.input->ending());
    QVERIFY(r.talk().listening());
    r.backend->hear(s, QStringLiteral("dark cinematic bass"), true);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.readings(), 1);
    // The final text replaces the interim one before the reading, so the added word is read too.
    QCOMPARE(r.talk().lastParsedText(), QStringLiteral("dark cinematic bass"));
    // The fallback that was waiting finds its session over.
    r.s.time->advance(3);
    QCOMPARE(r.readings(), 1);
}

void SummonSpeechTest::theSameTextDoesNotRestartTheSilence() {
    Rig r;
    const int s = r.listen();
    r.backend->hear(s, QStringLiteral("lofi"));
    r.s.time->advance(1.0);
    // The repeat comes at 1.0 s, and the finish is expected at 1.4 s. Had it restarted the
    // silence, only 0.4 s would have counted by then and the finish would come at 2.4 s.
    r.backend->hear(s, QStringLiteral("lofi"));
    r.s.time->advance(0.4);
    QVERIFY(r.backend->calls.contains(QStringLiteral("finish %1").arg(s)));
    // Nothing said at all starts no silence check.
    Rig quiet;
    const int q = quiet.listen();
    // Far beyond both the 1.4 s of silence and the 3 s given to the microphone, which did open
    // here.
    quiet.s.time->advance(30);
    QVERIFY(!quiet.backend->calls.contains(QStringLiteral("finish %1").arg(q)));
    QVERIFY(quiet.talk().listening());
}

void SummonSpeechTest::theFinishFallsBackAfterTwoSeconds() {
    Rig r;
    const int s = r.listen();
    r.backend->hear(s, QStringLiteral("house 124"));
    // With words heard, the orb's stop asks for a finish and waits for the final result; with none
    // heard it sends a stop at once.
    r.input->endListening(true);
    QCOMPARE(r.backend->calls.last(), QStringLiteral("finish %1").arg(s));
    r.s.time->advance(1.99);
    QVERIFY(r.talk().listening());
    r.s.time->advance(0.01);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.readings(), 1);
    // The fallback reads the transcript as it stands, here the interim "house 124", and stops the
    // backend so that the session is closed there too.
    QCOMPARE(r.backend->calls.last(), QStringLiteral("stop %1").arg(s));
    // The final result after the fallback is dropped: read once.
    r.backend->hear(s, QStringLiteral("house 124 bpm"), true);
    QCOMPARE(r.readings(), 1);
    QCOMPARE(r.talk().transcript(), QStringLiteral("house 124"));
}

void SummonSpeechTest::aMicrophoneThatNeverOpensIsGivenUp() {
    Rig r;
    r.input->beginSpeech();
    const int s = r.input->session();
    // The microphone is left unanswered, so only the watchdog can end this session, at 3 s and not
    // before.
    r.s.time->advance(2.99);
    QVERIFY(r.talk().listening());
    r.s.time->advance(0.01);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.note(), busy);
    QCOMPARE(r.backend->calls,
             (QStringList{QStringLiteral("open %1").arg(s), QStringLiteral("stop %1").arg(s)}));
    // A late report only says which session reported.
    r.backend->answerOpen(s, noMicrophone);
    // The opened session is recorded even for one already given up, but the late note must not
    // replace the one on show.
    QCOMPARE(r.input->openedSession(), s);
    QCOMPARE(r.note(), busy);
    // A microphone that opened in time is not given up.
    Rig fine;
    fine.listen();
    // Well past the 3 s, and with no word heard there is no silence check to end the session
    // either.
    fine.s.time->advance(10);
    QVERIFY(fine.talk().listening());
    QCOMPARE(fine.note(), std::nullopt);
}

void SummonSpeechTest::openNotes_data() {
    QTest::addColumn<QString>("note");
    QTest::newRow("no input device") << noMicrophone;
    QTest::newRow("device failed")
        << QStringLiteral("The microphone did not open: the device could not be opened");
}

// The device's reason is shown unchanged, and the backend is told to stop although the opening
// failed.
void SummonSpeechTest::openNotes() {
    QFETCH(QString, note);
    Rig r;
    r.input->beginSpeech();
    const int s = r.input->session();
    r.backend->answerOpen(s, note);
    QCOMPARE(r.note(), note);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.backend->calls.last(), QStringLiteral("stop %1").arg(s));
    QCOMPARE(r.readings(), 0);
    // The watchdog finds the session over.
    r.s.time->advance(5);
    // If the watchdog still acted on this session, its busy note would have taken the place of
    // this one at 3 s.
    QCOMPARE(r.note(), note);
    // Listening again clears the note.
    r.input->beginSpeech();
    QCOMPARE(r.note(), std::nullopt);
}

void SummonSpeechTest::recognitionErrors_data() {
    QTest::addColumn<QString>("heard"); // before the error
    QTest::addColumn<bool>("finishing");
    // An invalid QVariant stands for no note at all, which is different from an empty one.
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<int>("readings");
    QTest::newRow("nothing heard") << "" << false << QVariant(missed) << 0;
    // An error while finishing with no words is a quiet end: the player is not told that nothing
    // was caught.
    QTest::newRow("nothing heard, finishing") << "" << true << QVariant() << 0;
    QTest::newRow("words heard") << "ambient" << false << QVariant() << 1;
}

void SummonSpeechTest::recognitionErrors() {
    QFETCH(QString, heard);
    QFETCH(bool, finishing);
    QFETCH(QVariant, note);
    QFETCH(int, readings);
    Rig r;
    const int s = r.listen();
    if (!heard.isEmpty()) {
        r.backend->hear(s, heard);
    }
    if (finishing) {
        // The orb's stop with nothing heard stops at once, so finishing
        // here comes from a transcript heard and then taken back.
        r.backend->hear(s, QStringLiteral("x"));
        // At 1.4 s the silence check has asked for the finish, and the 2 s fallback is still to
        // come, so the error meets a session that is finishing but not over.
        r.s.time->advance(1.4);
        r.talk().setTranscript(QString());
    }
    // The error alone ends the session, as `final` is false. Its empty text does not wipe what was
    // heard: in the last row "ambient" is still read once.
    r.backend->hear(s, QString(), false, true);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.note() ? QVariant(*r.note()) : QVariant(), note);
    QCOMPARE(r.readings(), readings);
}

void SummonSpeechTest::theOrbStopsWithoutReadingWhenNothingWasHeard() {
    Rig r;
    const int s = r.listen();
    for (const double level : {0.1, 0.4, 0.2}) {
        r.levels->append(level);
    }
    r.input->endListening(true);
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.backend->calls.last(), QStringLiteral("stop %1").arg(s));
    QCOMPARE(r.note(), std::nullopt);
    QCOMPARE(r.readings(), 0);
    // Three levels are too few to be paired, so the peaks are the levels themselves in the order
    // they came.
    QCOMPARE(r.talk().spokenPeaks(), (QList<double>{0.1, 0.4, 0.2}));
    // Not listening: the orb's stop does nothing.
    r.input->endListening(true);
    // Still one stop after the second call, so a stop outside a session does not reach the
    // backend.
    QCOMPARE(r.backend->calls.count(QStringLiteral("stop %1").arg(s)), 1);
}

void SummonSpeechTest::aNewSessionStopsTheOneBefore() {
    Rig r;
    const int first = r.listen();
    r.input->beginSpeech();
    const int second = r.input->session();
    // The old session's stop has to come before the new one's open, so that the two do not hold
    // the microphone together.
    QCOMPARE(r.backend->calls, (QStringList{QStringLiteral("open %1").arg(first),
                                            QStringLiteral("stop %1").arg(first),
                                            QStringLiteral("open %1").arg(second)}));
    QVERIFY(r.talk().listening());
}

void SummonSpeechTest::permissionComesFirst() {
    auto held = std::make_unique<HeldPermission>();
    // Kept before the move, because the Rig takes the permission over and `held` is null
    // afterwards.
    HeldPermission* permission = held.get();
    Rig r(std::move(held));
    r.input->beginSpeech();
    // Until the permission answers, nothing is opened and the input does not count as listening.
    QVERIFY(r.backend->calls.isEmpty());
    QVERIFY(!r.talk().listening());
    permission->pending(true, std::nullopt);
    QCOMPARE(r.backend->calls, QStringList{"open 1"});
    QVERIFY(r.talk().listening());
    r.input->stopSpeech(false);

    r.input->beginSpeech();
    permission->pending(false, QStringLiteral("Velmorin may not use the microphone here."));
    QCOMPARE(r.note(), QStringLiteral("Velmorin may not use the microphone here."));
    QVERIFY(!r.talk().listening());
    // The two calls are the open and the stop of the session that was allowed; the refused one
    // adds none.
    QCOMPARE(r.backend->calls.size(), 2);
}

void SummonSpeechTest::aMissingRecogniserSaysSo() {
    Rig r;
    r.backend->missing = QStringLiteral("the model is missing");
    r.input->beginSpeech();
    QCOMPARE(r.note(), QStringLiteral("the model is missing"));
    QVERIFY(r.backend->calls.isEmpty());
    QVERIFY(!r.talk().listening());
}

void SummonSpeechTest::theModelStopsWithoutReading() {
    Rig r;
    // Opened first so that the last check means something: the escape ends the speech but leaves
    // the conversation open.
    r.s.model->openSummon();
    const int s = r.listen();
    r.backend->hear(s, QStringLiteral("trap"));
    r.s.model->summonEscape();
    QVERIFY(!r.talk().listening());
    QCOMPARE(r.backend->calls.last(), QStringLiteral("stop %1").arg(s));
    QCOMPARE(r.readings(), 0);
    QVERIFY(r.s.model->conversation().open());
}

void SummonSpeechTest::peaksOfTheLevels_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("peaks");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("119") << 119 << 119;
    QTest::newRow("120") << 120 << 120;
    QTest::newRow("239") << 239 << 239;
    // Levels are paired only from 240 on, giving 240 / 2 = 120 peaks; 239 still pass one to one.
    QTest::newRow("240") << 240 << 120;
}

void SummonSpeechTest::peaksOfTheLevels() {
    QFETCH(int, count);
    QFETCH(int, peaks);
    SpeechLevels levels;
    for (int i = 0; i < count; ++i) {
        // Odd positions are always the larger of their pair. The first pair is 0.1 and 0.201, the
        // last 0.1 and 0.439, so an average or the first of each pair would fail the checks below.
        levels.append((i % 2 == 0) ? 0.1 : 0.2 + i * 0.001);
    }
    const QList<double> out = summon::spokenPeaksOf(levels.copy());
    QCOMPARE(out.size(), peaks);
    if (count == 240) {
        // Each the larger of a pair.
        QCOMPARE(out.first(), 0.201);
        QCOMPARE(out.last(), 0.2 + 239 * 0.001);
    }
}

void SummonSpeechTest::levelsKeepTheNewest() {
    SpeechLevels levels;
    for (int i = 0; i < 300; ++i) {
        levels.append(i / 1000.0);
    }
    const QList<double> all = levels.copy();
    QCOMPARE(all.size(), SpeechLevels::capacity);
    // Of the 300 levels 0.000 to 0.299 the oldest 60 are gone, so the first one left is 60 / 1000
    // = 0.06 and the capacity comes to 240.
    QCOMPARE(all.first(), 0.06);
    QCOMPARE(levels.last(90).size(), 90);
    QCOMPARE(levels.last(90).last(), 0.299);
    // Asking for more than is held gives what there is, without filling up.
    QCOMPARE(levels.last(500).size(), SpeechLevels::capacity);
    const float silence[4] = {0, 0, 0, 0};
    // No samples and a null buffer both give 0, whatever the other argument says.
    QCOMPARE(summon::bufferLevel(silence, 0), 0.0);
    QCOMPARE(summon::bufferLevel(nullptr, 4), 0.0);
    const float loud[2] = {0.5f, -0.5f};
    // Samples at half of full scale already give the level 1.0, so a level is not the plain
    // amplitude.
    QCOMPARE(summon::bufferLevel(loud, 2), 1.0);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// below the class.
VELMORIN_TEST(tst_summon_speech, SummonSpeechTest, Core)
#include "tst_summon_speech.moc"
