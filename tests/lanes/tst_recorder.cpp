// The recorder mirrored from snapshots, its requests and replies, the lane
// list it publishes, and the latency trim.

#include "ClientSetters.h"
#include "FakeListeningBack.h"
#include "LanesRig.h"
#include "TestClass.h"
#include "lanes/model/MockRecorder.h"

#include <QSignalSpy>

namespace {

// Builds the snapshot as text: rec must be a complete JSON value, and extra holds further members
// without braces or a leading comma. The tempo is fixed at 120 bpm, so a beat lasts 0.5 s and a
// bar of four beats 2 s; the times in the tests below are worked out from that.
QByteArray recSnapshot(const QByteArray& rec, const QByteArray& extra = {}) {
    QByteArray out = R"({"bpm":120,"rec":)" + rec;
    // The comma goes in together with extra, since JSON allows none before the closing brace.
    if (!extra.isEmpty()) {
        out += "," + extra;
    }
    return out + "}";
}

// A recording mock with one take and its own mix.
class TakeMock final : public lanes::MockRecorder {
public:
    QStringList recs;
    // Empty until setInput hands over a name, so a call that went to the wire instead shows up as
    // a missing value.
    std::optional<QString> input;
    bool monitor = false;
    std::optional<double> trim;
    // Counts the calls to publish() over the mock's whole life, including those made while a
    // snapshot is applied.
    int published = 0;
    void handleRec(const QString& action) override { recs << action; }
    void track(const QJsonObject&) override {}
    void setInput(const std::optional<QString>& name) override { input = name; }
    void setMonitor(bool on) override { monitor = on; }
    void setTrim(double ms) override { trim = ms; }
    void publish() override { ++published; }
    // The mock's mix differs on purpose from what the mockRecorder test puts in its snapshot: bass
    // at -9 against -2, and drums muted. The values on the lanes therefore tell whose mix is
    // shown.
    std::optional<double> gain(const QString& role) const override {
        return role == QLatin1String("bass") ? std::optional(-9.0) : std::nullopt;
    }
    bool muted(const QString& role) const override { return role == QLatin1String("drums"); }
    bool soloed(const QString&) const override { return false; }
    // One take, you1, which the engine's list in mockRecorder does not have, so the published
    // roles tell whose takes they are.
    QList<engine::LaneModel> takes() const override {
        engine::LaneModel take;
        take.role = QStringLiteral("you1");
        take.name = QStringLiteral("mock take");
        return {take};
    }
};

} // namespace

// The tests drive the recorder from two sides. Snapshots go in through apply() and come out as
// rec() and live(); calls such as recKey() or setLatencyTrim() go out as requests, whose replies
// the test supplies with answer() and whose effect it reads from toasts and state. Each test has a
// rig of its own, and since its clock moves just when told to, start and stop times can be
// compared exactly.
class RecorderTest : public QObject {
    Q_OBJECT
private slots:
    // The state as the engine runs it, snapshot by snapshot.
    void stateFromSnapshots() {
        rig::Lanes r;
        QSignalSpy changed(&r.recorder(), &lanes::Recorder::recChanged);
        r.apply(recSnapshot(R"({"state":"armed","role":"you1","next_role":"you1"})"));
        QCOMPARE(r.recorder().rec().state, QStringLiteral("armed"));
        QCOMPARE(r.recorder().rec().target, std::optional<QString>(QStringLiteral("you1")));
        r.apply(recSnapshot(R"({"state":"armed","role":"you1","next_role":"you1"})"));
        QCOMPARE(changed.size(), 1); // unchanged: nobody told
        // The state changes from armed to counting, and the beats left of the count-in come along
        // with it.
        r.apply(recSnapshot(R"({"state":"counting","countin_beats":2,"role":"you1"})"));
        QCOMPARE(r.recorder().rec().countin, std::optional<qint64>(2));
        QVERIFY(r.client->recordingBusy());

        // Recording from the next snapshot: the take starts now, peaks follow.
        r.time->advance(0.5);
        // Half a second after the counting snapshot, so a start taken from that earlier one would
        // be off by 0.5 s.
        const double start = r.time->now();
        r.apply(recSnapshot(
            R"({"state":"recording","role":"you1","elapsed_bars":0,"live_peaks":[0.1,0.2],"peaks_per_bar":16})"));
        QCOMPARE(r.recorder().live().startedAt, std::optional(start));
        QCOMPARE(r.recorder().live().peaks, (QList<double>{0.1, 0.2}));
        // Two peaks at 16 per bar cover 2/16 of a bar, which is 0.5 beats of four.
        QCOMPARE(r.recorder().live().peaksSpanBeats, 0.5);

        // Finishing keeps following the peaks; idle ends the take and clears the target.
        r.time->advance(2);
        // Two seconds at 120 bpm are exactly the one bar the engine reports, so the take's start
        // needs no correction here.
        r.apply(recSnapshot(
            R"({"state":"finishing","role":"you1","elapsed_bars":1,"live_peaks":[0.1,0.2,0.3]})"));
        QCOMPARE(r.recorder().live().peaks.size(), qsizetype(3));
        r.time->advance(1);
        // The end of the take is the moment the idle snapshot is applied, not the one where
        // finishing began a second earlier.
        const double end = r.time->now();
        r.apply(
            recSnapshot(R"({"state":"idle","role":"you1","next_overdub":true,"overdub":false})"));
        QCOMPARE(r.recorder().live().stoppedAt, std::optional(end));
        // The idle block still names you1 as its role; the target is dropped because of the state.
        QCOMPARE(r.recorder().rec().target, std::nullopt);
        QCOMPARE(r.recorder().rec().overdub, std::optional(true)); // idle: the next take's flag
        QVERIFY(!r.client->recordingBusy());
    }

    // No rec block: an idle wire, and the error is forgotten.
    void missingBlockIsIdle() {
        rig::Lanes r;
        // Gives the client both a running state and an error, so that the next snapshot has
        // something to clear.
        r.apply(recSnapshot(R"({"state":"recording","role":"you","error":"disk full"})"));
        QCOMPARE(r.toastTitles(), QStringList{"Record"});
        // There is no rec block at all here, as opposed to one that says idle.
        r.apply(R"({"bpm":120})");
        QCOMPARE(r.recorder().rec().state, QStringLiteral("idle"));
        // Forgetting the error matters for later: the same text would otherwise count as already
        // told.
        QCOMPARE(r.recorder().lastRecError(), std::nullopt);
    }

    // The same error in ten snapshots gives one toast; after a clean snapshot it toasts again.
    void errorToastsOnce() {
        rig::Lanes r;
        for (int i = 0; i < 10; ++i) {
            r.apply(recSnapshot(R"({"state":"idle","error":"input lost"})"));
        }
        // One entry after ten identical snapshots: the error is compared with the last one seen,
        // not toasted for each snapshot.
        QCOMPARE(r.toastDetails(), QStringList{"input lost"});
        // Takes away the shown toasts, so the one checked at the end must be a new one.
        r.clearToasts();
        // An empty text counts as no error and resets the memory, which lets the same words toast
        // again.
        r.apply(recSnapshot(R"({"state":"idle","error":""})"));
        r.apply(recSnapshot(R"({"state":"idle","error":"input lost"})"));
        QCOMPARE(r.toastDetails(), QStringList{"input lost"});
    }

    // Connecting while the engine already records: the take started in the past.
    void takeStartAlignment_data() {
        // The local clock and the engine's elapsed_bars are two measures of the same take. A small
        // difference leaves the start as it is; a larger one is corrected by half.
        QTest::addColumn<double>("drift"); // beats the engine is ahead of the local clock
        QTest::addColumn<double>("moved"); // seconds startedAt moves back
        QTest::newRow("0.04 beats: left alone") << 0.04 << 0.0;
        // Half of 0.2 beats is 0.1 beat, at 0.5 s per beat 0.05 s. The engine is further into the
        // take than the local clock thinks, so the start moves into the past.
        QTest::newRow("0.2 beats: half of it") << 0.2 << 0.05; // 0.1 beat at 120 bpm
        // The engine is behind, so the start moves the other way: 0.05 s later.
        QTest::newRow("-0.2 beats") << -0.2 << -0.05;
    }
    void takeStartAlignment() {
        QFETCH(double, drift);
        QFETCH(double, moved);
        rig::Lanes r;
        r.apply(recSnapshot(R"({"state":"recording","role":"you","elapsed_bars":2})"));
        const double started = *r.recorder().live().startedAt;
        QCOMPARE(started, r.time->now() - 4.0); // 2 bars at 120 bpm
        r.time->advance(1);                     // 2 beats
        // The 8 beats of the first two bars, the 2 beats that passed locally and the drift, turned
        // into bars: with 0.2 this is 10.2 / 4 = 2.55.
        const double elapsedBars = (8 + 2 + drift) / 4;
        // 17 significant digits carry a double through text unchanged. With fewer, the rounding of
        // elapsed_bars could show up against the 1e-9 allowed below.
        r.apply(
            recSnapshot(QStringLiteral(R"({"state":"recording","role":"you","elapsed_bars":%1})")
                            .arg(elapsedBars, 0, 'g', 17)
                            .toUtf8()));
        QVERIFY(qAbs(*r.recorder().live().startedAt - (started - moved)) < 1e-9);
    }

    void recKey_data() {
        // What one key does depends on the state the engine last reported. Listening back blocks
        // the arming and nothing else in this table.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<QString>("sent"); // empty: nothing
        QTest::addColumn<QString>("toast");
        QTest::newRow("idle arms") << "idle" << false << "arm"
                                   << "";
        QTest::newRow("armed cancels") << "armed" << false << "cancel"
                                       << "";
        QTest::newRow("counting cancels") << "counting" << false << "cancel"
                                          << "";
        QTest::newRow("recording stops") << "recording" << false << "stop"
                                         << "";
        QTest::newRow("finishing does nothing") << "finishing" << false << ""
                                                << "";
        // A state this client does not know must not be taken for idle, or the key would arm an
        // engine that is busy with something.
        QTest::newRow("unknown state does nothing") << "warming" << false << ""
                                                    << "";
        // The refusal is told in a toast, as the key would otherwise seem dead.
        QTest::newRow("listening back, idle") << "idle" << true << ""
                                              << "Recording is off while you listen";
        // A running take can still be ended while listening back.
        QTest::newRow("listening back, recording") << "recording" << true << "stop"
                                                   << "";
    }
    void recKey() {
        QFETCH(QString, state);
        QFETCH(bool, reviewing);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        rig::Lanes r;
        kit::ClientSetters(*r.client).setEngineHasRecording(true); // the engine records
        kit::FakeListeningBack listening;
        // Set before the key is pressed; recKey() has to see the listening state at that time.
        listening.state.active = reviewing;
        r.features.setListeningBack(&listening);
        // The state reaches the recorder by way of a snapshot, as it does from the engine, and the
        // key then acts on it.
        r.apply(recSnapshot(QStringLiteral(R"({"state":"%1","role":"you"})").arg(state).toUtf8()));
        r.recorder().recKey();
        // The rec request carries a bare JSON string, so the expected text includes the quotes:
        // "arm" and not arm.
        QCOMPARE(r.wire->jsonOf(QStringLiteral("rec")),
                 sent.isEmpty() ? QStringList{} : QStringList{u'"' + sent + u'"'});
        QCOMPARE(r.toastTitles(), toast.isEmpty() ? QStringList{} : QStringList{toast});
    }

    void recordingNeedsEngine() {
        rig::Lanes r;
        // The rig has had no snapshot and nobody has set the recording flag, so the request is
        // refused on the spot.
        r.recorder().sendRec(QStringLiteral("arm"));
        QCOMPARE(r.toastTitles(), QStringList{"Recording needs a newer sound engine"});
        QCOMPARE(r.toastDetails(),
                 QStringList{"This needs a newer sound engine. Please reinstall Velmorin."});
        QVERIFY(r.wire->requests.empty());
    }

    // The status plays no part in these rows: a toast needs ok to be the Boolean false and error
    // to be a text. A 409 refusal is told that way, while a 500 without ok stays silent, unlike in
    // the mixer's replies.
    void recReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("panelOpens");
        // This refusal is one the user can resolve in the input panel, so it opens as well; other
        // refusals only toast.
        QTest::newRow("choose an input") << 200 << R"({"ok":false,"error":"choose an input first"})"
                                         << "choose an input first" << true;
        QTest::newRow("other refusal") << 409 << R"({"ok":false,"error":"already armed"})"
                                       << "already armed" << false;
        // With ok true the error text is ignored.
        QTest::newRow("ok") << 200 << R"({"ok":true,"error":"x"})"
                            << "" << false;
        QTest::newRow("no ok") << 500 << R"({"error":"boom"})"
                               << "" << false;
        // 0 is a number and not the Boolean false, so this is no refusal.
        QTest::newRow("ok not Boolean") << 200 << R"({"ok":0,"error":"x"})"
                                        << "" << false;
        QTest::newRow("error not a text") << 200 << R"({"ok":false,"error":1})"
                                          << "" << false;
        QTest::newRow("not JSON") << 500 << "Internal error"
                                  << "" << false;
        QTest::newRow("no answer") << 0 << ""
                                   << "" << false;
    }
    void recReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(bool, panelOpens);
        rig::Lanes r;
        // Without the flag sendRec would stop at its own notice, as in recordingNeedsEngine, and
        // there would be no request to answer.
        kit::ClientSetters(*r.client).setEngineHasRecording(true);
        QSignalSpy panel(&r.recorder(), &lanes::Recorder::inputPanelOpenChanged);
        r.recorder().sendRec(QStringLiteral("arm"));
        r.wire->answer(status, body);
        QCOMPARE(r.toastDetails(), toast.isEmpty() ? QStringList{} : QStringList{toast});
        if (!toast.isEmpty()) {
            QCOMPARE(r.toastTitles(), QStringList{"Record"});
        }
        QCOMPARE(r.recorder().inputPanelOpen(), panelOpens);
        // One signal if the panel opens and none if it stays shut, so a refusal of another kind
        // does not disturb whoever listens.
        QCOMPARE(panel.size(), panelOpens ? 1 : 0);
    }

    // The trim is rounded to whole milliseconds, halves away from zero, and limited to -100..100:
    // 12.5 gives 13, -0.5 gives -1 and 250 gives 100.
    void latencyTrim_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("sent");
        QTest::newRow("12.5") << 12.5 << 13.0;
        QTest::newRow("-0.5") << -0.5 << -1.0;
        QTest::newRow("250") << 250.0 << 100.0;
        QTest::newRow("-1e300") << -1e300 << -100.0;
        // Rounding -0.4 gives minus zero, which compares equal to 0.0, so the number checks cannot
        // tell the two apart. The log line can: it has to read "0.0 ms".
        QTest::newRow("-0.4 is no negative zero") << -0.4 << 0.0;
        // NaN has no nearest value and no side of the range to go to; it becomes no trim at all.
        QTest::newRow("no number") << std::nan("") << 0.0;
    }
    void latencyTrim() {
        QFETCH(double, asked);
        QFETCH(double, sent);
        rig::Lanes r;
        QStringList log;
        // In place before the trim is set, so that the line for this request lands in the test's
        // list.
        r.recorder().hooks().appendTrimLog = [&](const QString& line) { log << line; };
        r.recorder().setLatencyTrim(asked);
        // The new trim is shown before the engine has answered.
        QCOMPARE(r.recorder().rec().trimMs, std::optional(sent));
        const auto trims = r.wire->named(QStringLiteral("latency_trim"));
        QCOMPARE(trims.size(), std::size_t(1));
        QCOMPARE(trims.front().value[QStringLiteral("ms")].toDouble(), sent);
        r.wire->answer(200, R"({"ok":true})");
        QCOMPARE(log.size(), qsizetype(1));
        // The line quotes the status, so it is written when the reply is in. The comparison ends
        // at the opening brace and leaves open how the body is printed.
        QVERIFY2(log.first().startsWith(QStringLiteral("latency_trim %1 ms -> HTTP 200 {")
                                            .arg(QString::number(sent, 'f', 1))),
                 qPrintable(log.first()));
    }

    // The user asks for 12 in all rows. The engine's own figures replace it when the reply has
    // them; otherwise 12 stays, even after a failure.
    void latencyTrimReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("trim");
        QTest::addColumn<double>("comp"); // -1: none
        QTest::addColumn<QString>("toast");
        QTest::newRow("engine's values")
            << 200 << R"({"ok":true,"trim_ms":13,"comp_ms":41.5})" << 13.0 << 41.5 << "";
        QTest::newRow("ok without values") << 200 << R"({"ok":true})" << 12.0 << -1.0 << "";
        // An empty 404 and an "unknown action" error both mean that the engine does not know the
        // request, and both get the same words about a newer engine.
        QTest::newRow("404 empty")
            << 404 << "" << 12.0 << -1.0 << "The latency trim needs a newer sound engine.";
        QTest::newRow("unknown action")
            << 400 << R"({"ok":false,"error":"unknown action x"})" << 12.0 << -1.0
            << "The latency trim needs a newer sound engine.";
        // Another status without a body is reported as it is; an older engine is not assumed.
        QTest::newRow("405 is not old") << 405 << "" << 12.0 << -1.0 << "HTTP 405";
        QTest::newRow("engine's error")
            << 200 << R"({"ok":false,"error":"no input"})" << 12.0 << -1.0 << "no input";
        // The missing answer is told here, whereas the mixer's and the recorder's other requests
        // pass over it.
        QTest::newRow("no answer") << 0 << "" << 12.0 << -1.0 << "HTTP 0";
    }
    void latencyTrimReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(double, comp);
        QFETCH(QString, toast);
        rig::Lanes r;
        // No recording flag is set. Unlike sendRec, the trim is sent regardless, and an engine
        // that lacks it is recognised by its reply.
        r.recorder().setLatencyTrim(12);
        r.wire->answer(status, body);
        QTEST(*r.recorder().rec().trimMs, "trim");
        // -1 in the table stands for a compensation that was not reported, which must stay empty
        // and not become 0.
        QCOMPARE(r.recorder().rec().compMs, comp < 0 ? std::nullopt : std::optional<double>(comp));
        QCOMPARE(r.toastDetails(), toast.isEmpty() ? QStringList{} : QStringList{toast});
        if (!toast.isEmpty()) {
            QCOMPARE(r.toastTitles(), QStringList{"Latency trim"});
        }
    }

    // What the install leaves on the client: the appliers in their slots and what it reads of them.
    void installWiring() {
        rig::Lanes r;
        // These four slots are filled by the install alone; no test code sets an applier.
        for (const auto slot : {engine::ApplierSlot::Recording, engine::ApplierSlot::OutputCheck,
                                engine::ApplierSlot::Lanes, engine::ApplierSlot::VocalSpace}) {
            QVERIFY(r.client->hasApplier(slot));
        }
        // The lanes leave the review slot free, and without a recording mock the client is not
        // marked as imitating one.
        QVERIFY(!r.client->hasApplier(engine::ApplierSlot::Review));
        QVERIFY(!r.client->recordingImitation());
        // A finished export with stems is told by the lanes' notice.
        r.apply(R"({"export":{"state":"idle"}})");
        // The export goes from idle to done, which is what sets off the notice. The mix is listed
        // among the stems but counted apart, so two entries read "mix + 1 stem"; 95 seconds read
        // 1:35, and the folder is cut to its last part.
        r.apply(R"({"export":{"state":"done","path":"/m/S/mix.wav","seconds":95,
                    "stems":["mix","drums"],"folder":"/m/S"}})");
        QCOMPARE(r.toastTitles(),
                 QStringList{QStringLiteral("Exported S/: mix + 1 stem \u00B7 1:35")});
    }

    // The published list: engine lanes, the mixer's overrides, and what the record field reads.
    void publishedLanesAndTarget() {
        rig::Lanes r;
        QSignalSpy target(&r.recorder(), &lanes::Recorder::recTargetChanged);
        // The target before any snapshot has arrived, when no takes are known.
        QCOMPARE(r.recorder().recTargetRole(), QStringLiteral("you1"));
        r.apply(rig::lanesSnapshot({"drums", "you"}));
        QCOMPARE(r.client->laneList().size(), qsizetype(2));
        // With "you" as the single take the target is that role, not a numbered one.
        QCOMPARE(r.recorder().recTargetRole(), QStringLiteral("you"));
        QCOMPARE(target.size(), 1);
        r.apply(rig::lanesSnapshot({"drums", "you", "you1"}));
        // Beside you and you1 the target moves on to the next number.
        QCOMPARE(r.recorder().recTargetRole(), QStringLiteral("you2"));
        // One signal for each of the two changes of target, from you1 to you and from you to you2.
        QCOMPARE(target.size(), 2);
    }

    // With the recording mock, the engine's takes give way to the mock's, the mock mixes
    // the palette lanes, and every request goes to it.
    void mockRecorder() {
        rig::Lanes r;
        TakeMock mock;
        r.features.setMockRecorder(&mock);
        // The engine's side of the comparison: two takes the mock does not have, a bass at -2, a
        // running recording and an input. Each of them must be missing from what is checked below.
        r.apply(rig::lanesSnapshot(
            {"drums:0", "bass:-2", "you", "you3"},
            R"("rec":{"state":"recording","role":"you"},"audio":{"inputs":["A"]})"));
        QStringList roles;
        for (const engine::LaneModel& lane : r.client->laneList()) {
            roles << lane.role;
        }
        // you and you3 are gone and the mock's you1 stands after the engine's palette lanes, which
        // stay.
        QCOMPARE(roles, (QStringList{"drums", "bass", "you1"}));
        QVERIFY(r.lane(QStringLiteral("drums"))->mute);
        QCOMPARE(r.lane(QStringLiteral("bass"))->gainDb, -9.0);
        QCOMPARE(r.recorder().rec().state, QStringLiteral("idle")); // the engine's rec is not shown
        // The engine offers input "A", but with the mock in place its inputs are not shown.
        QVERIFY(r.devices().input().inputs.isEmpty());
        QCOMPARE(r.recorder().live().bpm, 120.0);

        // No recording flag is set here either; the mock takes the request before an engine is
        // needed.
        r.recorder().sendRec(QStringLiteral("arm"));
        r.devices().setAudioInput(std::optional<QString>("B"));
        r.devices().setMonitor(true);
        // Rounded to -8 before it is handed on, so the mock gets the same value the wire would.
        r.recorder().setLatencyTrim(-7.6);
        QVERIFY(r.wire->requests.empty());
        QCOMPARE(mock.recs, QStringList{"arm"});
        QCOMPARE(mock.input, std::optional<QString>(QStringLiteral("B")));
        QVERIFY(mock.monitor);
        QCOMPARE(mock.trim, std::optional(-8.0));
        // Fewer than the four calls above, so not each of them ends in a publish.
        QCOMPARE(mock.published, 2);
        // The rig outlives the mock, which was declared after it, so the pointer is taken back
        // here.
        r.features.setMockRecorder(nullptr);
    }
};

VELMORIN_TEST(tst_lanes_recorder, RecorderTest, Core)
#include "tst_recorder.moc"
