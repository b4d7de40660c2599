// The simulated engine's recorder, mixer and devices, driven through the song directly.

#include "Song.h"
#include "TestClass.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace enginesim;

namespace {

// Four beats of 60 / 96 = 0.625 seconds. It holds only for songs set to 96 bpm, as the tests that
// use it do first.
constexpr double kBarSeconds = 2.5; // 96 bpm

// Gives an empty object when no lane has the role, which is how a test checks that a lane is gone.
QJsonObject laneOf(const QJsonObject& snapshot, const QString& role) {
    for (const QJsonValue& lane : snapshot.value(QStringLiteral("lanes")).toArray()) {
        if (lane.toObject().value(QStringLiteral("role")).toString() == role) {
            return lane.toObject();
        }
    }
    return {};
}

QString recState(const Song& song) {
    return song.snapshot()
        .value(QStringLiteral("rec"))
        .toObject()
        .value(QStringLiteral("state"))
        .toString();
}

// Moves the song to just past its next bar line.
void toNextBar(Song& song) {
    // After 0.3 seconds at 96 bpm the song is at beat 0.48, so 3.52 beats or 2.2 seconds are left.
    // The extra 0.01 puts it clearly past the line, where rounding can't leave it just short. On a
    // bar line it moves a whole bar.
    const double beatsLeft = 4 - std::fmod(song.beats(), 4.0);
    song.advance(beatsLeft * 60 / 96 + 0.01);
}

} // namespace

class RecordingSimTest : public QObject {
    Q_OBJECT
private slots:
    void takeFromArmToLane() {
        // The number is the seed; the second song below takes the same one to get the same peaks.
        Song song(7);
        song.setBpm(96);
        song.advance(0.3); // inside bar 0
        QCOMPARE(song.act("rec", QStringLiteral("arm"))->body.value("ok").toBool(), true);
        QCOMPARE(recState(song), QStringLiteral("armed"));
        // A second arm is refused and must not disturb the first, which goes on to its count-in.
        QCOMPARE(song.act("rec", QStringLiteral("arm"))->body.value("ok").toBool(), false);
        toNextBar(song);
        QCOMPARE(recState(song), QStringLiteral("counting"));
        // The count-in gives the beats left, one a beat.
        QList<int> counted;
        for (int beat = 0; beat < 4; ++beat) {
            // Read before each step of one beat, so the count starts at 4. The step after the 1
            // crosses the bar line, and recording begins there.
            counted << song.snapshot()["rec"].toObject()["countin_beats"].toInt();
            song.advance(60.0 / 96);
        }
        QCOMPARE(counted, (QList<int>{4, 3, 2, 1}));
        QCOMPARE(recState(song), QStringLiteral("recording"));
        song.advance(2 * kBarSeconds);
        const QJsonObject rec = song.snapshot()["rec"].toObject();
        QCOMPARE(rec["role"].toString(), QStringLiteral("you"));
        // At least 16 peaks for each of the two bars recorded.
        QVERIFY(rec["live_peaks"].toArray().size() >= 32);
        QVERIFY(rec["elapsed_bars"].toDouble() >= 2);
        QVERIFY(song.snapshot()["vocal_space"].toObject()["dip_active"].toBool());
        // Stopping doesn't end the take at once: it runs on to the next bar line, and only then
        // does the lane appear and the recorder become idle.
        QCOMPARE(song.act("rec", QStringLiteral("stop"))->body.value("state").toString(),
                 QStringLiteral("finishing"));
        toNextBar(song);
        QCOMPARE(recState(song), QStringLiteral("idle"));
        const QJsonObject take = laneOf(song.snapshot(), QStringLiteral("you"));
        QVERIFY(take["peaks"].toArray().size() >= 32);
        QCOMPARE(take["active"].toBool(), true);
        // The role "you" is taken by the lane just made, so the next take gets a number.
        QCOMPARE(song.snapshot()["rec"].toObject()["next_role"].toString(), QStringLiteral("you1"));

        // The same seed records the same take.
        Song again(7);
        again.setBpm(96);
        again.advance(0.3);
        again.act("rec", QStringLiteral("arm"));
        // The first call reaches the count-in and the second passes its four beats. That adds up
        // to the same time as the single beats above, so both takes cover the same stretch.
        toNextBar(again);
        toNextBar(again);
        again.advance(2 * kBarSeconds);
        again.act("rec", QStringLiteral("stop"));
        toNextBar(again);
        QCOMPARE(laneOf(again.snapshot(), QStringLiteral("you"))["peaks"], take["peaks"]);

        // Takes switch on the bar; CLEAR removes them.
        song.act("track", QJsonObject{{"role", "you"}, {"active", false}});
        // The default of true makes a missing key fail the check, where a plain toBool() would
        // read it as false.
        QCOMPARE(laneOf(song.snapshot(), QStringLiteral("you"))["pending_active"].toBool(true),
                 false);
        toNextBar(song);
        QCOMPARE(laneOf(song.snapshot(), QStringLiteral("you"))["active"].toBool(), false);
        song.act("stop", QJsonValue());
        QVERIFY(laneOf(song.snapshot(), QStringLiteral("you")).isEmpty());
    }

    void recRefusals() {
        Song song(1);
        // A null chooses no input, which is a valid state; arming is what gets refused.
        song.act("audio_input", QJsonValue());
        QCOMPARE(song.act("rec", QStringLiteral("arm"))->body.value("error").toString(),
                 QStringLiteral("choose an input first"));
        // Device names match without regard to case, and the snapshot gives the device's own
        // spelling.
        song.act("audio_input", QStringLiteral("usb audio interface"));
        QCOMPARE(song.snapshot()["audio"].toObject()["input"].toString(),
                 QStringLiteral("USB Audio Interface"));
        song.stopTransport();
        QVERIFY(!song.act("rec", QStringLiteral("arm"))->body.value("ok").toBool());
        // An unknown command is a malformed request and gets status 400. A known one that can't be
        // done now gets 200 with ok false, as undo_pass does with no take running.
        QCOMPARE(song.act("rec", QStringLiteral("sing"))->status, 400);
        QVERIFY(!song.act("rec", QStringLiteral("undo_pass"))->body.value("ok").toBool());
    }

    void mixer_data() {
        QTest::addColumn<QJsonObject>("request");
        // Status 400 is for a request that lacks its role or has nothing to change; one that is
        // well formed but refused keeps 200 and has ok false.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::newRow("gain") << QJsonObject{{"role", "drums"}, {"gain_db", -3.14}} << 200 << true;
        QTest::newRow("mute") << QJsonObject{{"role", "drums"}, {"mute", true}} << 200 << true;
        QTest::newRow("palette lanes stay")
            << QJsonObject{{"role", "drums"}, {"remove", true}} << 200 << false;
        QTest::newRow("unknown lane")
            << QJsonObject{{"role", "lute"}, {"mute", true}} << 200 << false;
        QTest::newRow("no role") << QJsonObject{{"mute", true}} << 400 << false;
        QTest::newRow("no key") << QJsonObject{{"role", "drums"}} << 400 << false;
    }
    void mixer() {
        QFETCH(QJsonObject, request);
        Song song(1);
        const ActionReply reply = *song.act("track", request);
        QTEST(reply.status, "status");
        QTEST(reply.body.value("ok").toBool(), "ok");
        if (request.contains("gain_db")) {
            // The gain is rounded to one decimal, so -3.14 is kept as -3.1.
            QCOMPARE(laneOf(song.snapshot(), "drums")["gain_db"].toDouble(), -3.1);
        }
    }

    void devices() {
        Song song(1);
        const ActionReply trim = *song.act("latency_trim", QJsonObject{{"ms", 250.4}});
        // A trim above the range is cut to its end, 100 ms, and accepted; the reply and the
        // snapshot both give the value in use.
        QCOMPARE(trim.body["trim_ms"].toDouble(), 100.0);
        QCOMPARE(song.snapshot()["rec"].toObject()["trim_ms"].toDouble(), 100.0);
        const ActionReply moved = *song.act(
            "audio_device", QJsonObject{{"name", "simulated headphones"}, {"follow", true}});
        QCOMPARE(moved.body["audio"].toObject()["device"].toString(),
                 QStringLiteral("Simulated Headphones"));
        QVERIFY(!song.act("audio_device", QJsonObject{{"name", "Nope"}})->body["ok"].toBool());
        song.act("audio_device", QJsonObject{{"name", "USB Audio Interface"}, {"follow", false}});
        QCOMPARE(song.snapshot()["audio"].toObject()["follow_default"].toBool(), false);
        // Setting the vocal space by hand ends its automatic mode.
        song.act("vocal_space", true);
        QCOMPARE(song.snapshot()["vocal_space"].toObject()["auto"].toBool(), false);
        song.act("monitor", true);
        QCOMPARE(song.snapshot()["monitor"].toObject()["on"].toBool(), true);
        QCOMPARE(song.act("vocal_space", 3)->status, 400);
    }

    void olderEngine() {
        Song song(1);
        // Makes the recorder's ops answer 405 and takes its parts out of the snapshot, as an
        // engine without them would. The mixer's track op must go on working.
        song.recording().setUnsupported(405);
        QCOMPARE(song.act("rec", QStringLiteral("arm"))->status, 405);
        QCOMPARE(song.act("latency_trim", QJsonObject{{"ms", 3}})->status, 405);
        QVERIFY(!song.snapshot().contains("rec"));
        QVERIFY(!song.snapshot().contains("audio"));
        QCOMPARE(song.act("track", QJsonObject{{"role", "drums"}, {"mute", true}})->status, 200);
    }

    void takeBranch() {
        Song song(3);
        song.setBpm(96);
        song.advance(0.1);
        QVERIFY(song.act("rec", QStringLiteral("arm"))->body.value("ok").toBool());
        toNextBar(song);
        toNextBar(song);
        // The two calls before passed the wait and the count-in, so this records one bar. The take
        // needs the stop and one more bar line before it can be found by its label.
        song.advance(kBarSeconds);
        song.act("rec", QStringLiteral("stop"));
        toNextBar(song);
        const ActionReply found =
            *song.act("take_branch", QJsonObject{{"step", 0}, {"label", "you"}});
        QCOMPARE(found.body["result"].toString(), QStringLiteral("ok"));
        // The label exists but not at this step, so the result is not_found. A bare string instead
        // of an object is malformed and gets 400.
        const ActionReply missing =
            *song.act("take_branch", QJsonObject{{"step", 4}, {"label", "you"}});
        QCOMPARE(missing.body["result"].toString(), QStringLiteral("not_found"));
        QCOMPARE(song.act("take_branch", QStringLiteral("you"))->status, 400);
    }
};

VELMORIN_TEST(tst_recordingsim, RecordingSimTest, Core)
#include "tst_recordingsim.moc"
