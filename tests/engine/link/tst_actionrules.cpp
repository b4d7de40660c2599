/*
 * Checks the rules between the user's controls and the sound engine's local HTTP port: how a
 * request is written, how often a turning knob may send, and what an answer changes on screen.
 * Nearly all of them are free functions that get the whole situation as arguments, so one data row
 * describes one case. The knob throttle keeps state and runs on a clock that the test moves by
 * hand. An export's answer goes through parseExportReply, exportAfterReply and exportNotice, each
 * tested apart with hand-built input. The WAV length test is the one that writes to disk.
 */
#include "TestClass.h"
#include "engine/link/ActionRequest.h"
#include "engine/link/ExportReply.h"
#include "engine/link/KnobThrottle.h"
#include "engine/link/LoopCycle.h"
#include "engine/link/Reveal.h"
#include "engine/model/ExportNotice.h"
#include "engine/model/TimeBase.h"
#include "platform/WavLength.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using engine::ExportReply;
using engine::ExportUI;
using OptionalBars = std::optional<int>;
using Sent = QList<QPair<double, double>>; // (time since start, value)

namespace {

// Builds the bytes by shifting, so the result does not depend on the byte order of the machine:
// 44100 is 0xAC44 and gives 44 AC 00 00 for four bytes. Keep bytes at 4 or less, because shifting
// a quint32 by 32 or more is undefined. With fewer bytes the high part of the value is dropped.
QByteArray littleEndian(quint32 value, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xffU);
    }
    return out;
}

// Returns the header alone, with no samples after it. dataBytes is only what the header claims, so
// a length read from such a file has to come from the header fields and not from the file's size.
QByteArray wavHeader(quint32 rate, quint16 channels, quint16 bits, quint32 dataBytes,
                     bool extraChunk = false) {
    // Bytes for one sample across all channels: 2 channels of 16 bits give 4, one channel of 24
    // bits gives 3.
    const quint32 align = channels * bits / 8U;
    // The 36 covers what follows the size field besides the samples: 4 bytes of "WAVE", 24 of the
    // fmt chunk with its head, and 8 for the head of the data chunk.
    QByteArray out = "RIFF" + littleEndian(36 + dataBytes, 4) + "WAVE";
    if (extraChunk) {
        // The chunk says 3 bytes but takes up 4, since RIFF pads odd chunks to an even length. A
        // reader that skips just 3 would land on the padding byte and miss "fmt ".
        out += "LIST" + littleEndian(3, 4) + "abc" + QByteArray(1, '\0');
    }
    out += "fmt " + littleEndian(16, 4) + littleEndian(1, 2) + littleEndian(channels, 2) +
           littleEndian(rate, 4) + littleEndian(rate * align, 4) + littleEndian(align, 2) +
           littleEndian(bits, 2);
    out += "data" + littleEndian(dataBytes, 4);
    return out;
}

} // namespace

class ActionRulesTest : public QObject {
    Q_OBJECT
private slots:
    void writesRequestBodies_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("body");
        // QJsonObject drops a key that is set to Undefined, so the null has to be put in on
        // purpose for the body to keep its "value" key.
        QTest::newRow("no value") << QJsonValue(QJsonValue::Undefined)
                                  << QByteArray(R"({"value":null})");
        QTest::newRow("null") << QJsonValue() << QByteArray(R"({"value":null})");
        QTest::newRow("integer") << QJsonValue(3) << QByteArray(R"({"value":3})");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"bars", 4}})
                                << QByteArray(R"({"value":{"bars":4}})");
        // Quotes inside the text must arrive escaped, or the body would no longer be valid JSON.
        QTest::newRow("text") << QJsonValue(QStringLiteral("a \"b\""))
                              << QByteArray("{\"value\":\"a \\\"b\\\"\"}");
    }
    void writesRequestBodies() {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, body);
        QCOMPARE(engine::actionBody(value), body);
    }

    void buildsRequest() {
        // The action's name becomes the last part of the path, and the last argument is the
        // timeout in milliseconds.
        const QNetworkRequest request = engine::actionRequest(8790, QStringLiteral("loop"), 60000);
        QCOMPARE(request.url().toString(), QStringLiteral("http://127.0.0.1:8790/act/loop"));
        QCOMPARE(request.header(QNetworkRequest::ContentTypeHeader).toString(),
                 QStringLiteral("application/json"));
        QCOMPARE(request.transferTimeout(), 60000);
    }

    void cyclesLoop_data() {
        QTest::addColumn<OptionalBars>("current");
        QTest::addColumn<OptionalBars>("next");
        QTest::newRow("none") << OptionalBars() << OptionalBars(2);
        QTest::newRow("2") << OptionalBars(2) << OptionalBars(4);
        QTest::newRow("4") << OptionalBars(4) << OptionalBars(8);
        QTest::newRow("8") << OptionalBars(8) << OptionalBars();
        // Lengths outside the 2, 4, 8 round, whether between its steps or above them, switch the
        // loop off instead of moving to the nearest step. The next press then starts again at 2.
        QTest::newRow("3 from elsewhere") << OptionalBars(3) << OptionalBars();
        QTest::newRow("16") << OptionalBars(16) << OptionalBars();
    }
    void cyclesLoop() {
        QFETCH(OptionalBars, current);
        QFETCH(OptionalBars, next);
        QCOMPARE(engine::nextLoopBars(current), next);
    }

    void knobValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QJsonValue>("sent");
        // Half to even would give 64 here. The next row settles the other side of zero: -2.5 goes
        // to -3, where plain "half up" would give -2.
        QTest::newRow("tone rounds half up") << "tone" << 64.5 << QJsonValue(65);
        QTest::newRow("tone rounds half away from zero") << "tone" << -2.5 << QJsonValue(-3);
        QTest::newRow("length") << "length" << 95.2 << QJsonValue(95);
        QTest::newRow("energy as is") << "energy" << 0.25 << QJsonValue(0.25);
        QTest::newRow("wander as is") << "wander" << 0.7 << QJsonValue(0.7);
    }
    void knobValues() {
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QJsonValue, sent);
        const QJsonObject object = engine::knobActionValue(name, value);
        QCOMPARE(object.value(QStringLiteral("name")).toString(), name);
        QCOMPARE(object.value(QStringLiteral("value")), sent);
        // QJsonValue has one kind for numbers, so isDouble also holds for the whole ones; what
        // this rules out is a value sent as text.
        QCOMPARE(object.value(QStringLiteral("value")).isDouble(), true);
        if (name == QLatin1String("tone") || name == QLatin1String("length")) {
            // Looks at the written body, because the values compare equal either way: 65 must not
            // go out as 65.0.
            QVERIFY(!engine::actionBody(object).contains('.'));
        }
    }

    // Calls spaced `step` seconds apart; expected (time, value) of every send.
    void throttlesKnob_data() {
        QTest::addColumn<int>("calls");
        QTest::addColumn<double>("step");
        QTest::addColumn<Sent>("expected");
        // Call i comes at i times 10 ms with the value i. 0 goes out at once, 1 to 4 are
        // overtaken, 5 goes at 50 ms, and 9, set at 90 ms, is held until 100 ms. The last value
        // always gets through.
        QTest::newRow("ten turns 10 ms apart")
            << 10 << 0.010 << Sent{{0.0, 0}, {0.05, 5}, {0.10, 9}};
        // Turns 60 ms apart are further apart than the 50 ms gap, so nothing is held back or
        // merged.
        QTest::newRow("slow turns all go at once")
            << 3 << 0.060 << Sent{{0.0, 0}, {0.06, 1}, {0.12, 2}};
        // The gap counts from the last send and not from the turn: value 1 is set at 1 ms and goes
        // at 50 ms, not at 51.
        QTest::newRow("two quick turns") << 2 << 0.001 << Sent{{0.0, 0}, {0.05, 1}};
        // A single turn must not be repeated when the gap runs out.
        QTest::newRow("one turn") << 1 << 0.0 << Sent{{0.0, 0}};
    }
    void throttlesKnob() {
        QFETCH(int, calls);
        QFETCH(double, step);
        QFETCH(Sent, expected);
        // The clock starts at 500, which the send callback subtracts again, so the expected times
        // count from the first turn.
        engine::ManualTimeBase time(500.0);
        Sent sent;
        QHash<QString, double> touched;
        const auto touch = [&touched](const QString& name, double at) { touched.insert(name, at); };
        engine::KnobThrottle throttle(time, touch, [&](const QString& name, double value) {
            QCOMPARE(name, QStringLiteral("tone"));
            sent.append({time.now() - 500.0, value});
        });
        for (int i = 0; i < calls; ++i) {
            throttle.set(QStringLiteral("tone"), i);
            // The touch time moves with each set, also when the value itself is still waiting to
            // be sent.
            QCOMPARE(throttle.touchedAt(QStringLiteral("tone")), time.now());
            // No step after the last call, so the wait below begins at the moment of the last
            // turn.
            if (i + 1 < calls) {
                time.advance(step);
            }
        }
        // Long enough to let a held value out. The callback sees the moment it was due rather than
        // the end of this jump, which is why the rows can expect 0.05.
        time.advance(1.0);
        // The sizes have to agree first, since the loop indexes both lists with one counter.
        QCOMPARE(sent.size(), expected.size());
        for (qsizetype i = 0; i < sent.size(); ++i) {
            // The clock adds up steps such as 0.010 that doubles cannot hold exactly, so times are
            // compared with a tolerance, while the values are compared directly.
            QVERIFY2(qAbs(sent[i].first - expected[i].first) < 1e-6,
                     qPrintable(QStringLiteral("send %1 at %2").arg(i).arg(sent[i].first)));
            QCOMPARE(sent[i].second, expected[i].second);
        }
        QVERIFY(!throttle.hasPending(QStringLiteral("tone")));
        QVERIFY(throttle.idle());
    }

    void throttlesEachKnobApart() {
        engine::ManualTimeBase time;
        QStringList sent;
        QHash<QString, double> touched;
        const auto touch = [&touched](const QString& name, double at) { touched.insert(name, at); };
        engine::KnobThrottle throttle(time, touch,
                                      [&](const QString& name, double) { sent << name; });
        // No time passes between the two calls. With one gap shared by all knobs, "energy" would
        // still be waiting when the list is compared.
        throttle.set(QStringLiteral("tone"), 1);
        throttle.set(QStringLiteral("energy"), 0.3);
        QCOMPARE(sent, (QStringList{"tone", "energy"}));
    }

    void readsExportReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("transportFailed");
        QTest::addColumn<ExportReply>("expected");
        // Arguments follow the field order of ExportReply, and {} leaves a field absent.
        auto reply = [](std::optional<QString> path, std::optional<double> seconds,
                        std::optional<QStringList> stems, std::optional<QString> folder,
                        std::optional<QString> message) {
            return ExportReply{path, seconds, stems, folder, message};
        };
        QTest::newRow("mix") << 200 << QByteArray(R"({"path":"/o/mix.wav","seconds":75.4})")
                             << false << reply("/o/mix.wav", 75.4, {}, {}, {});
        QTest::newRow("stems and folder")
            << 200 << QByteArray(R"({"path":"/o/m.wav","stems":["a.wav","b.wav"],"folder":"/o"})")
            << false << reply("/o/m.wav", {}, QStringList{"a.wav", "b.wav"}, "/o", {});
        // Each field is judged alone and none of them raises an error. One number among the stems
        // removes the whole list, and the text "75" is not turned into a length.
        QTest::newRow("wrong kinds absent")
            << 200 << QByteArray(R"({"path":3,"seconds":"75","stems":["a",1],"folder":false})")
            << false << reply({}, {}, {}, {}, {});
        // Parsing keeps both and does not choose between them.
        QTest::newRow("path and error") << 200 << QByteArray(R"({"path":"/o/m.wav","error":"x"})")
                                        << false << reply("/o/m.wav", {}, {}, {}, "x");
        QTest::newRow("server error as text")
            << 500 << QByteArray("Internal trouble") << false
            << reply({}, {}, {}, {}, "HTTP 500: Internal trouble");
        // The limit of 160 applies to the body alone; the "HTTP 502: " in front comes on top.
        QTest::newRow("long body cut at 160")
            << 502 << QByteArray(300, 'x') << false
            << reply({}, {}, {}, {}, "HTTP 502: " + QString(160, u'x'));
        // When the body is JSON with an error, its text stands alone, without the "HTTP 404: "
        // prefix.
        QTest::newRow("error text wins over status")
            << 404 << QByteArray(R"({"error":"no export here"})") << false
            << reply({}, {}, {}, {}, "no export here");
        QTest::newRow("nothing to say")
            << 200 << QByteArray(R"({"ok":true})") << false << reply({}, {}, {}, {}, {});
        // No HTTP status exists here, so the message is the transport's own text and not "HTTP 0".
        QTest::newRow("transport failure")
            << 0 << QByteArray() << true << reply({}, {}, {}, {}, "Connection refused");
    }
    void readsExportReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, transportFailed);
        QFETCH(ExportReply, expected);
        engine::ActionReply reply;
        reply.status = status;
        reply.body = body;
        reply.transportFailed = transportFailed;
        reply.transportError = transportFailed ? QStringLiteral("Connection refused") : QString();
        QCOMPARE(engine::parseExportReply(reply), expected);
    }

    void appliesExportReply() {
        ExportUI rendering;
        rendering.state = ExportUI::State::Rendering;
        rendering.startedAt = 12.0;
        rendering.folder = QStringLiteral("/old");
        auto noFile = [](const QString&) { return std::optional<double>(); };
        auto fileOf42 = [](const QString&) { return std::optional<double>(42.0); };

        const auto done = engine::exportAfterReply(
            rendering, ExportReply{QStringLiteral("/o/mix.wav"), {}, {}, {}, {}}, fileOf42);
        QVERIFY(done);
        QCOMPARE(done->state, ExportUI::State::Done);
        // The reply named no length, so it came from measuring the file.
        QCOMPARE(done->seconds, std::optional<double>(42.0));
        // The reply named no folder either, and the one already known is kept rather than cleared.
        // The start time belongs to a running export and goes.
        QCOMPARE(done->folder, std::optional<QString>(QStringLiteral("/old")));
        QCOMPARE(done->startedAt, std::optional<double>());

        // The snapshot already reported this very result.
        QVERIFY(!engine::exportAfterReply(
            *done, ExportReply{QStringLiteral("/o/mix.wav"), {}, {}, {}, {}}, noFile));

        const auto failed = engine::exportAfterReply(
            rendering, ExportReply{{}, {}, {}, {}, QStringLiteral("disk full")}, noFile);
        QVERIFY(failed);
        QCOMPARE(failed->state, ExportUI::State::Failed);
        QCOMPARE(failed->error, std::optional<QString>(QStringLiteral("disk full")));
        // A second failure does not replace the first, so "disk full" stays on screen.
        QVERIFY(!engine::exportAfterReply(*failed, ExportReply{{}, {}, {}, {}, QStringLiteral("x")},
                                          noFile));
        // A reply with neither path nor message decides nothing, and the export goes on rendering.
        QVERIFY(!engine::exportAfterReply(rendering, ExportReply{}, noFile));
    }

    // What a request ended by its own timer says: the export's 10 minutes, an
    // action's minute.
    void namesTheTimeOut_data() {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("message");
        QTest::newRow("export") << 600000 << "The sound engine did not answer within 10 minutes.";
        // One minute takes the singular.
        QTest::newRow("action") << 60000 << "The sound engine did not answer within 1 minute.";
        // 90000 ms is one and a half minutes. Only whole minutes are written as minutes, so this
        // falls back to seconds, and 400 ms in the next row keeps its fraction as 0.4.
        QTest::newRow("seconds") << 90000 << "The sound engine did not answer within 90 seconds.";
        QTest::newRow("shortened") << 400 << "The sound engine did not answer within 0.4 seconds.";
    }
    void namesTheTimeOut() {
        QFETCH(int, timeoutMs);
        QFETCH(QString, message);
        QCOMPARE(engine::noAnswerWithinMessage(timeoutMs), message);
    }

    void buildsExportNotices() {
        ExportUI done;
        done.state = ExportUI::State::Done;
        done.path = QStringLiteral("/o/mix.wav");
        done.seconds = 75.4;
        auto notice = engine::exportNotice(done, false);
        QVERIFY(notice);
        QCOMPARE(notice->toast.kind, engine::Toast::Kind::Exported);
        // 75.4 seconds are shown as minutes and whole seconds, 1:15, after the last part of the
        // path.
        QCOMPARE(notice->toast.title, QStringLiteral("Exported mix.wav · 1:15"));
        QCOMPARE(notice->toast.detail, QString());
        QCOMPARE(notice->toast.path, std::optional<QString>(QStringLiteral("/o/mix.wav")));
        QCOMPARE(notice->seconds, 12.0);

        // Without a length the dot before it has to go as well.
        done.seconds.reset();
        // The second argument is now true while the export has no stems, and that pair brings the
        // detail about the mix only.
        notice = engine::exportNotice(done, true);
        QCOMPARE(notice->toast.title, QStringLiteral("Exported mix.wav"));
        QCOMPARE(notice->toast.detail,
                 QStringLiteral("This export has the mix only: stems need a newer sound engine."));
        // A trailing slash: the last component is still the name.
        done.path = QStringLiteral("/o/take/");
        // Taking the text after the last slash would give an empty name here.
        QCOMPARE(engine::exportNotice(done, false)->toast.title, QStringLiteral("Exported take"));

        done.stems = QStringList{QStringLiteral("drums.wav")};
        // With the stems there, the same flag yields no notice at all, not merely one without the
        // detail.
        QVERIFY(!engine::exportNotice(done, true));

        ExportUI failed;
        failed.state = ExportUI::State::Failed;
        notice = engine::exportNotice(failed, false);
        QCOMPARE(notice->toast.kind, engine::Toast::Kind::Failed);
        QCOMPARE(notice->toast.title, QStringLiteral("Export failed"));
        // No error text was set, so a fixed sentence fills the place instead of an empty detail.
        QCOMPARE(notice->toast.detail, QStringLiteral("the sound engine gave no reason"));
        QCOMPARE(notice->seconds, 20.0);
    }

    void readsWavLength_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<double>>("seconds");
        using S = std::optional<double>;
        // 44100 samples a second at 4 bytes each make 176400 bytes a second, and the header claims
        // twice that.
        QTest::newRow("stereo 16-bit, 2 s") << wavHeader(44100, 2, 16, 44100 * 4 * 2) << S(2.0);
        // 48000 * 3 / 2 is 72000 bytes against 144000 a second, hence 0.5.
        QTest::newRow("mono 24-bit, half a second")
            << wavHeader(48000, 1, 24, 48000 * 3 / 2) << S(0.5);
        QTest::newRow("chunk before fmt") << wavHeader(8000, 1, 8, 8000, true) << S(1.0);
        // The byte rate is 0 too, so dividing by it could not give a length; none is expected.
        QTest::newRow("zero rate") << wavHeader(0, 1, 16, 100) << S();
        QTest::newRow("not a wave") << QByteArray("ID3\x03 some mp3") << S();
        // 30 bytes end inside the fmt chunk, whose 16 bytes of content start at byte 20, so the
        // data chunk is never reached.
        QTest::newRow("cut short") << wavHeader(44100, 2, 16, 100).left(30) << S();
    }
    void readsWavLength() {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<double>, seconds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes, so the reader below finds the whole file when it
        // opens the path.
        file.close();
        QCOMPARE(platform::audioFileSeconds(path), seconds);
        QCOMPARE(platform::audioFileSeconds(dir.filePath(QStringLiteral("missing.wav"))),
                 std::optional<double>());
    }

    void decidesReveal_data() {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("engineCanReveal");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<engine::RevealStep>("step");
        using P = std::optional<QString>;
        using engine::RevealStep;
        const P some(QStringLiteral("/o/x"));
        // A folder that exists is opened directly, whatever the engine can do; this row and the
        // next differ in that flag alone. After that an engine that can reveal is asked, and the
        // remaining steps are for an older one.
        QTest::newRow("existing folder, engine could reveal")
            << some << true << true << true << RevealStep::OpenFolder;
        QTest::newRow("existing folder, older engine")
            << some << true << false << true << RevealStep::OpenFolder;
        QTest::newRow("missing folder, older engine")
            << some << true << false << false << RevealStep::FolderNotFound;
        QTest::newRow("missing folder, engine reveals")
            << some << true << true << false << RevealStep::AskEngine;
        QTest::newRow("file, engine reveals")
            << some << false << true << false << RevealStep::AskEngine;
        // The missing folder does not matter here: folderExists counts only when a folder is to be
        // shown.
        QTest::newRow("file, older engine")
            << some << false << false << false << RevealStep::ShowFile;
        QTest::newRow("no path, older engine")
            << P() << false << false << false << RevealStep::Nothing;
        // The engine is asked even without a path, whereas an older one leaves nothing to do.
        QTest::newRow("no path, engine reveals")
            << P() << true << true << false << RevealStep::AskEngine;
    }
    void decidesReveal() {
        QFETCH(std::optional<QString>, path);
        QFETCH(bool, folder);
        QFETCH(bool, engineCanReveal);
        QFETCH(bool, folderExists);
        QFETCH(engine::RevealStep, step);
        QCOMPARE(engine::revealStep(path, folder, engineCanReveal, folderExists), step);
    }
};

VELMORIN_TEST(tst_link_actionrules, ActionRulesTest, Core)
#include "tst_actionrules.moc"
