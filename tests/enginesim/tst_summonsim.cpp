// The simulated engine's SUMMON side, driven through the song directly: reading words,
// summoning at once or at the next bar line, "configure", seeds, and the older-engine switch.

#include "Options.h"
#include "Song.h"
#include "TestClass.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace enginesim;

namespace {

// Builds a whole intent, which "summon" applies to the song, unlike a request with only a text,
// which is just read. The genre also serves as the profile. "tonic" counts semitones up from C, so
// 0 is C and 7 is G. The arc ends at 0.9, a value that freshSongTakesTheIntentAtOnce() looks for
// in the energy map.
QJsonObject summonIntent(const QString& genre, int tonic, bool minor, double bpm, int bars) {
    return QJsonObject{{"text", "words"},
                       {"genre", genre},
                       {"profile", genre},
                       {"mood", QJsonObject{{"bright", 0.5}, {"intense", 0.5}}},
                       {"key", QJsonObject{{"tonic", tonic}, {"minor", minor}}},
                       {"bpm", bpm},
                       {"length_bars", bars},
                       {"energy_arc", QJsonArray{0.1, 0.9}},
                       {"palette", QJsonObject{}},
                       {"feel", QJsonObject{}},
                       {"seed", QJsonValue::Null}};
}

// Gives the first entry for the field, or an empty object if the words yielded none, in which case
// its "value" reads as an empty string and the comparison with a genre fails.
QJsonObject understoodField(const QJsonObject& reply, const QString& field) {
    for (const QJsonValue& item : reply.value("parse").toObject().value("understood").toArray()) {
        if (item.toObject().value("field").toString() == field) {
            return item.toObject();
        }
    }
    return {};
}

} // namespace

// Each test makes its own Song and advances it by hand, so nothing carries over between tests and
// the landing times are exact. The _data functions supply the rows that QtTest runs their
// namesakes with, and QFETCH finds the columns by name.
class TestSummonSim : public QObject {
    Q_OBJECT

private slots:
    void readsWords_data();
    void readsWords();
    void freshSongTakesTheIntentAtOnce();
    void midSongIntentLandsAtTheNextBar();
    void configureSetsTheSong();
    void seedAnalysis_data();
    void seedAnalysis();
    void seedRecordingIsAnsweredWhenOver();
    void olderEngine_data();
    void olderEngine();
};

// "tonic" is in semitones above C, so C is 0, C# is 1 and F# is 6. "keySource" tells whether the
// key was read from the words or filled in, and "ignored" lists the words that meant nothing.
void TestSummonSim::readsWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<QString>("keySource");
    QTest::addColumn<QJsonArray>("ignored");

    QTest::newRow("genre, key and tempo") << "dark house in C minor at 124 bpm"
                                          << "house" << 124 << 0 << true << "text" << QJsonArray{};
    // Neither a key nor a tempo is given, so both have to be filled in: 140 bpm and C# minor.
    QTest::newRow("the genre's usual key")
        << "chill trap"
        << "trap" << 140 << 1 << true << "genre_default" << QJsonArray{};
    // The longer genre name has to win over the "pop" inside it. "F#m" gives both the tonic and
    // the minor mode, and "wobbly" is the one word left unused; "bright" is not among the ignored
    // ones.
    QTest::newRow("glitch pop is not plain pop")
        << "bright glitch pop, F#m, wobbly"
        << "glitch_pop" << 120 << 6 << true << "text" << QJsonArray{"wobbly"};
}

void TestSummonSim::readsWords() {
    QFETCH(QString, text);
    QFETCH(QString, genre);
    QFETCH(int, bpm);
    QFETCH(int, tonic);
    QFETCH(bool, minor);
    QFETCH(QString, keySource);
    QFETCH(QJsonArray, ignored);

    Song song(1);
    // With a text and no intent fields, the words are only read. The reply carries the intent they
    // amount to and, under "parse", how it was reached.
    const std::optional<ActionReply> reply = song.act("summon", QJsonObject{{"text", text}});
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    const QJsonObject intent = reply->body.value("intent").toObject();
    QCOMPARE(intent.value("genre").toString(), genre);
    QCOMPARE(intent.value("bpm").toInt(), bpm);
    QCOMPARE(intent.value("key").toObject().value("tonic").toInt(), tonic);
    QCOMPARE(intent.value("key").toObject().value("minor").toBool(), minor);
    QCOMPARE(intent.value("text").toString(), text);
    const QJsonObject parse = reply->body.value("parse").toObject();
    QCOMPARE(parse.value("key_source").toString(), keySource);
    QCOMPARE(parse.value("ignored").toArray(), ignored);
    // The genre is reported twice, in the intent and in the list of understood words, and the two
    // must agree.
    QCOMPARE(understoodField(reply->body, "genre").value("value").toString(), genre);

    // The engine keeps the reading for its snapshots; the song's intent is unchanged.
    const QJsonObject snapshot = song.snapshot();
    QCOMPARE(snapshot.value("parse").toObject(), parse);
    QCOMPARE(snapshot.value("summon").toObject().value("last_parse").toObject().value("text"),
             QJsonValue(text));
    // This is the point of the split between reading and summoning: the snapshot shows the
    // reading, while the intent in force still has no text.
    QVERIFY(snapshot.value("intent").toObject().value("text").toString().isEmpty());
}

void TestSummonSim::freshSongTakesTheIntentAtOnce() {
    Song song(2);
    // Stopped before any time has passed, the song has no bar line to wait for, so the intent
    // lands with the reply and the snapshot can be checked without an advance.
    song.stopTransport();
    const std::optional<ActionReply> reply =
        song.act("summon", summonIntent("house", 0, true, 124, 32));
    QCOMPARE(reply->body.value("landed").toBool(), true);
    const QJsonObject snapshot = song.snapshot();
    QCOMPARE(snapshot.value("intent").toObject().value("genre").toString(),
             QStringLiteral("house"));
    QCOMPARE(snapshot.value("bpm").toDouble(), 124.0);
    QCOMPARE(snapshot.value("song_bars").toInt(), 32);
    // The key is sent as a number but shown as a name: tonic 0 becomes "C".
    QCOMPARE(snapshot.value("cfg").toObject().value("key").toString(), QStringLiteral("C"));
    QCOMPARE(snapshot.value("cfg").toObject().value("profile").toString(), QStringLiteral("house"));
    // The arc shapes the bars not yet played.
    const QJsonArray energy = snapshot.value("map").toObject().value("energy").toArray();
    QCOMPARE(energy.last().toDouble(), 0.9);
}

void TestSummonSim::midSongIntentLandsAtTheNextBar() {
    Song song(3);
    // At 120 bpm a bar lasts 4 * 60 / 120 = 2 seconds, so one second in, the song is in the middle
    // of bar 0 and the next line is that of bar 1.
    song.setBpm(120); // 2 s a bar
    song.advance(1.0);
    const std::optional<ActionReply> reply =
        song.act("summon", summonIntent("ambient", 7, false, 70, 64));
    QCOMPARE(reply->body.value("landing").toString(), QStringLiteral("next_bar"));
    QCOMPARE(reply->body.value("at_bar").toInt(), 1);
    QVERIFY(song.snapshot().value("intent").toObject().value("genre").toString() != u"ambient");
    // This brings the song to 1.9 s, still short of the line, so the old intent must hold. The
    // next 0.2 s brings it to 2.1 s, past the line, and genre and tempo change together.
    song.advance(0.9);
    QVERIFY(song.snapshot().value("intent").toObject().value("genre").toString() != u"ambient");
    song.advance(0.2);
    QCOMPARE(song.snapshot().value("intent").toObject().value("genre").toString(),
             QStringLiteral("ambient"));
    QCOMPARE(song.snapshot().value("bpm").toDouble(), 70.0);
}

void TestSummonSim::configureSetsTheSong() {
    Song song(4);
    // Sets the song directly, with no words and no intent. Each field is read back from "cfg", and
    // no time is played in between, so the values must be in force as soon as the action is
    // answered.
    const std::optional<ActionReply> reply =
        song.act("configure", QJsonObject{{"bpm", 101},
                                          {"key", "F#"},
                                          {"minor", false},
                                          {"song_bars", 48},
                                          {"profile", "zelkor"}});
    QCOMPARE(reply->body.value("ok").toBool(), true);
    const QJsonObject cfg = song.snapshot().value("cfg").toObject();
    QCOMPARE(cfg.value("bpm").toDouble(), 101.0);
    QCOMPARE(cfg.value("key").toString(), QStringLiteral("F#"));
    QCOMPARE(cfg.value("minor").toBool(), false);
    QCOMPARE(cfg.value("song_bars").toInt(), 48);
    QCOMPARE(cfg.value("profile").toString(), QStringLiteral("zelkor"));
}

// A bpm of 0 marks the row where nothing can be read from the name; its -1 and false are
// placeholders that the test does not compare.
void TestSummonSim::seedAnalysis_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bpm");   // 0: a guess
    QTest::addColumn<int>("tonic"); // -1: a guess
    QTest::addColumn<bool>("minor");

    // "Am" is A minor, nine semitones above C.
    QTest::newRow("key and tempo in the name") << "Loop_Am_120bpm.wav" << 120 << 9 << true;
    // The key may also be written out, with the mode as a word of its own and a space before the
    // unit of the tempo.
    QTest::newRow("sharp key") << "pad F# minor 90 BPM.aif" << 90 << 6 << true;
    QTest::newRow("nothing in the name") << "vocal take.wav" << 0 << -1 << false;
}

void TestSummonSim::seedAnalysis() {
    QFETCH(QString, name);
    QFETCH(int, bpm);
    QFETCH(int, tonic);
    QFETCH(bool, minor);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Four bytes hold no sound to analyse, so a right answer can only come from the file's name.
    file.write("RIFF");
    file.close();

    Song song(5);
    const std::optional<ActionReply> reply = song.act("seed", QJsonObject{{"path", path}});
    const QJsonObject seed = reply->body.value("seed").toObject();
    QCOMPARE(seed.value("path").toString(), path);
    const QJsonObject detected = seed.value("detected").toObject();
    // Values found in the name come with a high confidence, 0.9, while a guess has to stay below
    // 0.5, so a caller can tell them apart.
    if (bpm > 0) {
        QCOMPARE(detected.value("bpm").toInt(), bpm);
        QCOMPARE(detected.value("tonic").toInt(), tonic);
        QCOMPARE(detected.value("minor").toBool(), minor);
        QCOMPARE(detected.value("confidence").toDouble(), 0.9);
    } else {
        // A guess, the same every time.
        QVERIFY(detected.value("bpm").toDouble() >= 80 && detected.value("bpm").toDouble() <= 140);
        QVERIFY(detected.value("confidence").toDouble() < 0.5);
        // Asking again for the same file must give an equal body, so a guess cannot depend on
        // chance or on how often it was asked for.
        const std::optional<ActionReply> again = song.act("seed", QJsonObject{{"path", path}});
        QCOMPARE(again->body, reply->body);
    }

    // The file must exist even though its name alone can decide the result; a path with nothing
    // behind it is refused.
    const std::optional<ActionReply> missing =
        song.act("seed", QJsonObject{{"path", dir.filePath("gone.wav")}});
    QCOMPARE(missing->body.value("ok").toBool(), false);
}

void TestSummonSim::seedRecordingIsAnsweredWhenOver() {
    QTemporaryDir dir;
    Song song(6);
    song.setOutDir(dir.path());
    // At 240 bpm a bar lasts 4 * 60 / 240 = 1 second, which keeps the 8-bar recording short and
    // makes its end easy to place.
    song.setBpm(240); // 8 bars in 8 s
    const std::optional<ActionReply> started = song.act("seed", "record");
    // A deferred reply is not yet the answer. The result is fetched later with
    // takeFinishedRecording(), which gives nothing until the recording is over.
    QVERIFY(started && started->deferred);
    QCOMPARE(song.act("seed", "record")->body.value("ok").toBool(), false); // one at a time
    song.stopTransport(); // the recording runs on with the song stopped
    // At 7.9 s the recording is still short of its 8 seconds; the next 0.2 s takes it to 8.1 and
    // the answer is there. Advancing still counts for the recording although the transport is
    // stopped.
    song.advance(7.9);
    QVERIFY(!song.summon().takeFinishedRecording());
    song.advance(0.2);
    const std::optional<ActionReply> done = song.summon().takeFinishedRecording();
    QVERIFY(done);
    QCOMPARE(done->status, 200);
    const QString path = done->body.value("seed").toObject().value("path").toString();
    QVERIFY2(QFileInfo(path).size() > 44, qPrintable(path));
    QVERIFY(!song.summon().takeFinishedRecording()); // taken once

    // REC stops a recording early.
    QVERIFY(song.act("seed", "record")->deferred);
    song.advance(1);
    QCOMPARE(song.act("rec", "stop")->body.value("stopped").toString(), QStringLiteral("seed"));
    // The answer is ready after 1 second instead of 8: stopping early still completes the deferred
    // request.
    QVERIFY(song.summon().takeFinishedRecording());
    // With no seed recording, "stop" is the take recorder's again.
    const std::optional<ActionReply> again = song.act("rec", "stop");
    QVERIFY(again);
    QVERIFY(!again->body.contains("stopped"));
}

// The same number is given twice because the option parser takes it as text while the song takes
// it as an int.
void TestSummonSim::olderEngine_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("status");
    QTest::newRow("404") << "404" << 404;
    QTest::newRow("405") << "405" << 405;
}

void TestSummonSim::olderEngine() {
    QFETCH(QString, flag);
    QFETCH(int, status);

    // An empty environment keeps variables set on the machine from affecting the options.
    const ParsedOptions parsed = parseOptions({"--no-summon", flag}, QProcessEnvironment());
    QVERIFY(parsed.options);
    QCOMPARE(parsed.options->noSummon, status);
    // 500 is not accepted as a status for the switch, and the parse then gives no options at all.
    QVERIFY(!parseOptions({"--no-summon", "500"}, QProcessEnvironment()).options);

    Song song(7);
    // The song is not built from the parsed options here, so the status is handed to it by hand.
    song.summon().setMissingStatus(status);
    QCOMPARE(song.act("summon", QJsonObject{{"open", true}})->status, status);
    QCOMPARE(song.act("seed", "record")->status, status);
    if (status == 404) {
        QCOMPARE(song.act("summon", QJsonObject{{"text", "x"}})->body.value("error").toString(),
                 QStringLiteral("unknown action summon"));
    }
    // All three keys are absent, not empty, so their absence is what shows that the engine has no
    // SUMMON.
    const QJsonObject snapshot = song.snapshot();
    QVERIFY(!snapshot.contains("intent") && !snapshot.contains("summon") &&
            !snapshot.contains("parse"));
    // "configure" does not belong to what the switch turns off: it still answers 200 and sets the
    // tempo.
    QCOMPARE(song.act("configure", QJsonObject{{"bpm", 100}})->status, 200);
    QCOMPARE(song.snapshot().value("bpm").toDouble(), 100.0);
}

// Registers the class under the test's name; the moc output included after it is needed because
// the Q_OBJECT class is declared in this .cpp file.
VELMORIN_TEST(tst_summonsim, TestSummonSim, Core)
#include "tst_summonsim.moc"
