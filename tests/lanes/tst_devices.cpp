// Audio devices: following the system's default output (dedupe, pin, connect
// check, log lines), the log writer, the input settings and vocal space.

#include "LanesRig.h"
#include "TestClass.h"
#include "lanes/model/LogFile.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// A log that does not exist reads as empty, so a test can check that nothing was logged without
// the file being there. Blank lines, and the empty part after the last newline, are dropped.
QStringList readLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The log lines without their time and port.
QStringList messages(const QString& path) {
    // The head is a UTC time to the second, a number in square brackets and one space. A line
    // without it is kept and marked, so a comparison fails showing that line rather than silently
    // missing it.
    static const QRegularExpression head(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \[\d+\] )"));
    QStringList out;
    for (const QString& line : readLog(path)) {
        QString message = line;
        if (!message.contains(head)) {
            out << QStringLiteral("BAD LINE: ") + line;
            continue;
        }
        out << message.remove(head);
    }
    return out;
}

// The argument is spliced in unchecked and has to be a complete JSON value.
QByteArray audioSnapshot(const QByteArray& audio) {
    return R"({"bpm":120,"audio":)" + audio + "}";
}

// The engine plays on Speakers and follows the default. Whether this calls for a request depends
// on the default and the pin that the test sets beforehand.
const QByteArray speakersFollowing =
    R"({"state":"ok","device":"Speakers","devices":["Speakers","Phones"],"follow_default":true})";

} // namespace

class DevicesTest : public QObject {
    Q_OBJECT

    QString logPath() const { return platform::logsFolder() + "/output-follow.log"; }

private slots:
    // Runs before every test function and every data row. The log and the pin live outside the
    // rig, so what one test left there would change the next one's log lines and its connect
    // check.
    void init() {
        QFile::remove(logPath());
        platform::userDefaults()->remove(QLatin1String(platform::keys::outputPin));
    }

    // The default changes while following: one request, the reply's toast, log lines.
    void followTheDefault() {
        rig::Lanes r;
        // Set before following starts, because the start reads the current default into
        // output().systemDefault.
        r.watcher->defaultName = QStringLiteral("Speakers");
        r.devices().startOutputFollow();
        QVERIFY(r.watcher->started);
        QCOMPARE(r.devices().output().systemDefault, std::optional<QString>("Speakers"));
        r.apply(audioSnapshot(speakersFollowing)); // the connect check: already there
        QVERIFY(r.wire->requests.empty());

        // From here the system and the engine disagree, which is what makes the next tell() send a
        // request.
        r.watcher->defaultName = QStringLiteral("Phones");
        r.watcher->tell(QStringLiteral("default changed"));
        // The rig's time has not moved between the two calls, so the second falls inside the 10 s
        // window.
        r.watcher->tell(QStringLiteral("default changed")); // within 10 s: no repeat
        QCOMPARE(r.wire->jsonOf(QStringLiteral("audio_device")),
                 QStringList{R"({"follow":true,"name":"Phones"})"});
        // The device in the reply, not a snapshot, is what the toast names and what becomes
        // lastOutputDevice.
        r.wire->answer(200, R"({"ok":true,"audio":{"device":"Phones"},"reason":"following"})");
        QCOMPARE(r.toastTitles(), QStringList{"output moved to Phones"});
        QCOMPARE(r.toastDetails(), QStringList{"following the system default"});
        QCOMPARE(r.devices().lastOutputDevice, std::optional<QString>("Phones"));

        // The engine's snapshot then shows the move it was asked for: no second toast.
        r.clearToasts();
        // Phones is already the last known device through the reply, so this snapshot is no move
        // and raises no toast.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Phones","follow_default":true})"));
        QVERIFY(r.toastTitles().isEmpty());

        // The whole log in order. The repeated change is logged a second time, yet there is only
        // one audio_device line. Both lines still say Speakers because the reply had not arrived.
        QCOMPARE(messages(logPath()),
                 (QStringList{"connect: engine on Speakers, system default Speakers, pinned no",
                              "system default -> Phones (default changed); pinned no; engine on "
                              "Speakers",
                              "audio_device {name: Phones, follow: true}",
                              "system default -> Phones (default changed); pinned no; engine on "
                              "Speakers",
                              "-> 200 ok true device Phones reason following"}));
    }

    // The same device again after 10 s without a reply is asked for again.
    void repeatAfterTenSeconds() {
        rig::Lanes r;
        // The watcher has no default name yet, so the connect check has nothing to ask for and the
        // counts below belong to the two changes alone.
        r.devices().startOutputFollow();
        r.apply(audioSnapshot(speakersFollowing));
        r.watcher->defaultName = QStringLiteral("Phones");
        r.watcher->tell(QStringLiteral("default changed"));
        // The limit is tested from both sides: 9.9 s after the request the recheck sends nothing,
        // and a further 0.2 s makes 10.1 s and lets the same device be asked for again.
        r.time->advance(9.9);
        r.watcher->tell(QStringLiteral("recheck"));
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(1));
        r.time->advance(0.2);
        r.watcher->tell(QStringLiteral("recheck"));
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(2));
        QVERIFY(messages(logPath()).contains(
            "system default -> Phones (recheck); pinned no; engine on Speakers"));
    }

    void namesMatch_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("match");
        QTest::addColumn<bool>("logged");
        // An exact match leaves no log line, while a loose one does, so that a wrong guess can be
        // traced in the log.
        QTest::newRow("same") << "Speakers"
                              << "Speakers" << true << false;
        QTest::newRow("case") << "speakers"
                              << "SPEAKERS" << true << true;
        // The shorter name stands at the end of the longer one here; looseNamesSendNothing covers
        // one that stands at the start.
        QTest::newRow("prefix") << "MacBook Speakers"
                                << "Speakers" << true << true;
        QTest::newRow("other") << "Phones"
                               << "Speakers" << false << false;
        // An empty string is contained in every name, so it needs its own row to show that it
        // matches nothing.
        QTest::newRow("empty") << ""
                               << "Speakers" << false << false;
    }
    void namesMatch() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, logged);
        rig::Lanes r;
        // QTEST compares with the row's "match" column itself, which is why that column is not
        // fetched above.
        QTEST(r.devices().deviceNamesMatch(a, b), "match");
        QCOMPARE(messages(logPath()).size(), logged ? qsizetype(1) : qsizetype(0));
        if (logged) {
            QCOMPARE(messages(logPath()).first(),
                     QStringLiteral("names match loosely: ") + a + " ~ " + b);
        }
        // No name at all matches nothing, just like the empty one.
        QVERIFY(!r.devices().deviceNamesMatch(std::nullopt, b));
    }

    // Names that differ only in case or by a prefix send nothing.
    void looseNamesSendNothing() {
        rig::Lanes r;
        r.devices().startOutputFollow();
        r.apply(audioSnapshot(R"({"state":"ok","device":"USB Audio","follow_default":true})"));
        // Differs from the engine's name both in case and by the added "(2ch)", so a plain
        // comparison would ask for a move to the device already playing.
        r.watcher->defaultName = QStringLiteral("usb audio (2ch)");
        r.watcher->tell(QStringLiteral("default changed"));
        QVERIFY(r.wire->requests.empty());
    }

    // With a pin, default changes are logged only; a reconnect pins again.
    void pinned() {
        rig::Lanes r;
        // Stored before following starts, since the start is what reads the pin into
        // output().pinned.
        platform::setUserDefault(platform::keys::outputPin, QStringLiteral("Phones"));
        r.devices().startOutputFollow();
        QCOMPARE(r.devices().output().pinned, std::optional<QString>("Phones"));
        r.apply(audioSnapshot(speakersFollowing));
        // The engine is on Speakers and following, so the connect check asks for the pinned device
        // and turns following off in the same request.
        QCOMPARE(r.wire->jsonOf(QStringLiteral("audio_device")),
                 QStringList{R"({"follow":false,"name":"Phones"})"});
        // Sent without a callback, so no answer is owed in the steps that follow.
        QVERIFY(!r.wire->requests.back().withReply);

        r.watcher->defaultName = QStringLiteral("Speakers");
        r.watcher->tell(QStringLiteral("default changed"));
        // Still the one request from connecting: the new default has sent none.
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(1));

        // A reconnect whose first good snapshot is on the pinned device with following off: quiet.
        r.client->connectionLost();
        // connectionLost() makes the next good snapshot count as a connect again. Here both the
        // device and the following already agree with the pin, so the count stays at 1.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Phones","follow_default":false})"));
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(1));
        // Another reconnect finding the engine following again: re-pinned.
        r.client->connectionLost();
        // The device is right but following is on, and that alone is enough to pin again: the
        // count goes to 2.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Phones","follow_default":true})"));
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(2));
        QCOMPARE(messages(logPath()).filter(QRegularExpression("^re-pin ")),
                 (QStringList{"re-pin Phones", "re-pin Phones"}));

        // Clearing the pin follows the default again, once within 10 s.
        r.devices().setOutputPin(std::nullopt);
        // Clears the pin a second time through the QVariant form, where an invalid value means no
        // pin. The rig's time stands still, so the 10 s window holds this request back and the
        // total is 3, not 4.
        r.devices().setOutputPinValue(QVariant());
        QCOMPARE(r.wire->jsonOf(QStringLiteral("audio_device")).last(),
                 R"({"follow":true,"name":"Speakers"})");
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(3));
        // Clearing removes the stored key rather than saving an empty name.
        QVERIFY(!platform::userDefault(platform::keys::outputPin).isValid());

        // Pinning shows the device at once and remembers it.
        r.devices().setOutputPin(std::optional<QString>("Speakers"));
        // No snapshot or reply has come since the call, so the device shown is the one just asked
        // for.
        QCOMPARE(r.devices().output().device, std::optional<QString>("Speakers"));
        QCOMPARE(platform::userDefault(platform::keys::outputPin).toString(),
                 QStringLiteral("Speakers"));
    }

    // Snapshots that are not "ok", or have no device, only mirror the lists.
    void notReady() {
        rig::Lanes r;
        // Differs from the engine's Speakers on purpose: had the connect check run on either
        // snapshot, it would have sent a request.
        r.watcher->defaultName = QStringLiteral("Phones");
        r.devices().startOutputFollow();
        r.apply(audioSnapshot(
            R"({"state":"starting","device":"Speakers","devices":["Speakers"],"follow_default":true})"));
        // The state is good this time but the device is missing. Each of the two lacks just one of
        // the things the check needs.
        r.apply(audioSnapshot(R"({"state":"ok","devices":["Speakers"],"follow_default":true})"));
        QCOMPARE(r.devices().output().devices, QStringList{"Speakers"});
        QVERIFY(!r.devices().lastOutputDevice);
        // The check is still owed, so an early snapshot does not use it up before the engine is
        // ready.
        QVERIFY(!r.devices().outputConnectChecked);
        QVERIFY(r.wire->requests.empty());
        // An engine without following: mirrored, no check, no log.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Speakers"})"));
        // Support is read from the snapshot: without follow_default the engine counts as one that
        // cannot follow.
        QVERIFY(!r.devices().output().supported);
        QVERIFY(readLog(logPath()).isEmpty());
        QVERIFY(r.wire->requests.empty());
    }

    // The engine moves itself: to the default it is told once; elsewhere silently.
    void engineMovesItself() {
        rig::Lanes r;
        r.watcher->defaultName = QStringLiteral("Phones");
        r.devices().startOutputFollow();
        // The first good snapshot after a connect sets the starting point. It is on the default
        // already, so it brings neither a request nor a toast.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Phones","follow_default":true})"));
        // A move away from the default, which is taken over without a toast.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Speakers","follow_default":true})"));
        QVERIFY(r.toastTitles().isEmpty());
        // Back to the system default, and this move is the one announced. No request was sent for
        // it, so the toast comes from comparing snapshots.
        r.apply(audioSnapshot(R"({"state":"ok","device":"Phones","follow_default":true})"));
        QCOMPARE(r.toastTitles(), QStringList{"output moved to Phones"});
        QVERIFY(messages(logPath()).contains("engine moved itself Speakers -> Phones"));
    }

    void refusedFollow() {
        rig::Lanes r;
        r.watcher->defaultName = QStringLiteral("Phones");
        r.devices().startOutputFollow();
        r.apply(audioSnapshot(speakersFollowing)); // connect check asks for Phones
        QCOMPARE(r.wire->named(QStringLiteral("audio_device")).size(), std::size_t(1));
        // The body cannot be parsed, so the log line falls back to the name that was asked for and
        // to "-" as the reason.
        r.wire->answer(500, "not json");
        QVERIFY(r.toastTitles().isEmpty());
        // The mark for a request under way is cleared on a refusal too, not just on success.
        QVERIFY(!r.devices().followInFlight);
        QCOMPARE(messages(logPath()).last(), "-> 500 ok false device Phones reason -");
    }

    // Log writers append, create what is missing, and never replace a log they cannot open.
    void logWriter() {
        const QString folder = platform::logsFolder() + "/deep/er";
        // Removes what an earlier run left, so the first append has to create both folder levels
        // as well as the file.
        QDir(platform::logsFolder() + "/deep").removeRecursively();
        const QString path = folder + "/a.log";
        lanes::appendLogLine(path, QStringLiteral("one"));
        // The accented letter takes two bytes in UTF-8, so reading it back checks the encoding and
        // not only the appending.
        lanes::appendLogLine(path, QStringLiteral("two \u00E9"));
        QCOMPARE(readLog(path), (QStringList{"one", QStringLiteral("two \u00E9")}));

        // A log that is a folder cannot be written: nothing happens to it.
        lanes::appendLogLine(folder, QStringLiteral("into a folder"));
        QVERIFY(QFileInfo(folder).isDir());

        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // File modes do not bind a privileged user, for whom the next append would succeed.
        // Opening for append without writing finds that out and leaves the content as it is.
        if (QFile(path).open(QIODevice::Append)) {
            QSKIP("running with rights that ignore file permissions");
        }
        lanes::appendLogLine(path, QStringLiteral("three"));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the log read-only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readLog(path), (QStringList{"one", QStringLiteral("two \u00E9")}));
    }

    void inputSettings() {
        rig::Lanes r;
        // The two blocks give different input latencies, 4 and 9, so the check below shows that
        // the audio block's value is preferred. There is no monitor block, so the monitor state
        // and its 7 ms come from rec.
        r.apply(R"({"audio":{"inputs":["Mic","Line"],"input":"Mic","input_latency_ms":4},
                    "rec":{"state":"idle","monitor":true,"monitor_latency_ms":7,"latency":{"input_ms":9}}})");
        QCOMPARE(r.devices().input().inputs, (QStringList{"Mic", "Line"}));
        QCOMPARE(r.devices().input().input, std::optional<QString>("Mic"));
        QVERIFY(r.devices().input().monitorOn); // from the rec block
        QCOMPARE(r.devices().input().monitorLatencyMs, std::optional(7.0));
        QCOMPARE(r.devices().input().inputLatencyMs, std::optional(4.0));
        // Now monitor and rec contradict each other on whether monitoring is on. Without an audio
        // block, the input latency falls back to the 9 ms of rec.
        r.apply(
            R"({"monitor":{"on":false,"latency_ms":3},"rec":{"monitor":true,"latency":{"input_ms":9}}})");
        QVERIFY(!r.devices().input().monitorOn); // the monitor block wins
        QCOMPARE(r.devices().input().monitorLatencyMs, std::optional(3.0));
        QCOMPARE(r.devices().input().inputLatencyMs, std::optional(9.0));

        std::vector<std::pair<std::optional<QString>, QStringList>> remembered;
        // The hook is replaced only now, so the snapshots above cannot add to the list and the
        // count of 2 belongs to the two choices below.
        r.devices().hooks().rememberInput = [&](const std::optional<QString>& name,
                                                const QStringList& inputs) {
            remembered.emplace_back(name, inputs);
        };
        // Brings the list of inputs back, since the snapshot before had no audio block and the
        // hook is expected to receive both names.
        r.apply(R"({"audio":{"inputs":["Mic","Line"],"input":"Mic"}})");
        // An invalid QVariant means no chosen input. It goes out as JSON null and reaches the hook
        // as an empty optional.
        r.devices().setAudioInputValue(QVariant());
        r.devices().setAudioInput(std::optional<QString>("Line"));
        r.devices().setMonitor(true);
        QCOMPARE(r.wire->jsonOf(QStringLiteral("audio_input")), (QStringList{"null", "\"Line\""}));
        QCOMPARE(r.wire->jsonOf(QStringLiteral("monitor")), QStringList{"true"});
        QVERIFY(!r.wire->requests.front().withReply);
        // Shown right after the call, with no snapshot in between; the same holds for the monitor
        // below.
        QCOMPARE(r.devices().input().input, std::optional<QString>("Line"));
        QVERIFY(r.devices().input().monitorOn);
        QCOMPARE(remembered.size(), std::size_t(2));
        QCOMPARE(remembered[0].first, std::nullopt);
        QCOMPARE(remembered[0].second, (QStringList{"Mic", "Line"}));
    }

    void vocalSpace() {
        rig::Lanes r;
        QVERIFY(!r.vocal().present());
        // The request goes out even with no state to change, which is why the list of sent values
        // further down starts with "true".
        r.vocal().setVocalSpace(
            std::optional<bool>(true)); // no vocal space yet: sent, nothing shown
        QVERIFY(!r.vocal().present());
        r.apply(
            R"({"vocal_space":{"on":false,"auto":true,"you_live":true,"dip_active":false,"dip_db":0}})");
        QVERIFY(r.vocal().present() && !r.vocal().on() && r.vocal().automatic());
        // An empty optional stands for automatic and is sent as "auto". on() is true at once
        // because the last snapshot said you_live.
        r.vocal().setVocalSpace(std::optional<bool>()); // automatic: on while a YOU lane is live
        QVERIFY(r.vocal().on() && r.vocal().automatic());
        // An explicit choice also ends the automatic mode, so both flags drop.
        r.vocal().setVocalSpaceValue(QVariant(false));
        QVERIFY(!r.vocal().on() && !r.vocal().automatic());
        QCOMPARE(r.wire->jsonOf(QStringLiteral("vocal_space")),
                 (QStringList{"true", "\"auto\"", "false"}));

        // The test hooks' value stays in place of the engine's.
        engine::VocalSpaceWire fixed;
        // Values unlike the ones shown so far, so that the checks below can tell the mock from the
        // engine's state.
        fixed.on = true;
        fixed.autoOn = false;
        fixed.dipActive = true;
        fixed.dipDb = -3;
        r.vocal().setMockVocal(fixed);
        // This snapshot has no vocal_space, so the engine's own value is gone afterwards while the
        // mock still shows.
        r.apply(R"({"bpm":120})");
        QVERIFY(r.vocal().on() && r.vocal().dipActive());
        QCOMPARE(r.vocal().dipDb(), -3.0);
        QVERIFY(!r.vocal().serverVocal());
        // With a mock in place the change is made to the mock and nothing is sent: the total stays
        // at the three requests from before.
        r.vocal().setVocalSpaceValue(QVariant(false));
        QVERIFY(!r.vocal().on());
        QCOMPARE(r.wire->named(QStringLiteral("vocal_space")).size(), std::size_t(3));
    }
};

VELMORIN_TEST(tst_lanes_devices, DevicesTest, Core)
#include "tst_devices.moc"
