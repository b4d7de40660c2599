// The lanes features against the simulated engine: a take recorded end to
// end, mixer changes settling to the engine's values, and an older engine
// without recording.

#include "ClientSetters.h"
#include "LinkRig.h"
#include "TestClass.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/Devices.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "songmap/model/MapDrafts.h"

namespace {

// Upper bound for waits that depend on the engine's pace. The macros poll and go on as soon as the
// condition holds, so a long limit costs time only when a test fails.
constexpr int settleMs = 15000;

// Stands in for the system's output watcher, so the tests don't depend on the sound hardware of
// the machine they run on.
class QuietWatcher final : public lanes::OutputWatcher {
public:
    // recordATake expects this name in both systemDefault and device, so changing it here breaks
    // those comparisons.
    std::optional<QString> defaultOutputName() const override {
        return QStringLiteral("Simulated Speakers");
    }
    void start() override {}
};

// Returns the first lane with the role, or null. The pointer is good only while the list behind it
// stays unchanged, so the tests look a lane up again after a wait instead of keeping the pointer.
const engine::LaneModel* laneOf(const engine::EngineClient& client, const QString& role) {
    for (const engine::LaneModel& lane : client.laneList()) {
        if (lane.role == role) {
            return &lane;
        }
    }
    return nullptr;
}

// Collects the toasts visible at the moment of the call, so the result can differ before and after
// a wait.
QStringList toastTitles(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.title;
    }
    return out;
}

} // namespace

class LanesEngineTest : public QObject {
    Q_OBJECT

    rig::Engines engines_;
    // Set by startEngine and read when a test builds its rig::Client, so the engine has to be
    // started first.
    int port_ = 0;

    // The caller's flags go after the common ones. At 240 beats a minute a beat lasts 0.25 s,
    // which makes a four-beat bar one second.
    void startEngine(const QStringList& flags) {
        port_ = rig::freePort();
        // A fast song (a bar a second) and frequent snapshots.
        engines_.start(port_, QStringList{QStringLiteral("--bpm"), QStringLiteral("240"),
                                          QStringLiteral("--interval-ms"), QStringLiteral("50")} +
                                  flags);
        // Waits for the port to answer, so that no client is built before there is something to
        // connect to.
        QTRY_VERIFY(rig::listening(port_));
    }

private slots:
    void init() { rig::clearSupportFolder(); }
    // Qt Test runs this after a failed test too, where the early return has skipped the rest of
    // the body. No engine outlives its test.
    void cleanup() { engines_.stopAll(); }

    void recordATake() {
        startEngine({});
        rig::Client c(port_);
        // The features are installed before the link starts, so they are in place for its first
        // messages. As f is declared after c, it is also destroyed first, while the client and
        // link still exist.
        const lanes::LanesFeatures f =
            lanes::installLanes(c.client, c.link, std::make_unique<QuietWatcher>());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), settleMs);
        QTRY_VERIFY(!c.client.laneList().isEmpty());
        // The core apply step maintains this flag from the recording blocks.
        kit::ClientSetters(c.client).setEngineHasRecording(true);
        QCOMPARE(f.devices->input().input, std::optional<QString>("Simulated Microphone"));
        // The output follow began with the link, and the engine already plays there.
        QCOMPARE(f.devices->output().systemDefault, std::optional<QString>("Simulated Speakers"));
        QVERIFY(f.devices->outputConnectChecked);
        QCOMPARE(f.devices->output().device, std::optional<QString>("Simulated Speakers"));
        // With no take yet the target is the plain role; once that role is taken, the check
        // further down expects "you1".
        QCOMPARE(f.recorder->recTargetRole(), QStringLiteral("you"));

        // Arm, count in, record two bars, stop.
        f.recorder->recKey();
        // The poll has to catch "counting" before it turns into "recording", so the count-in must
        // last longer than a polling step. Keep that in mind before raising the tempo.
        QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("counting"), settleMs);
        QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("recording"), settleMs);
        QCOMPARE(f.recorder->rec().target, std::optional<QString>("you"));
        QTRY_VERIFY_WITH_TIMEOUT(f.recorder->live().peaks.size() >= 32, settleMs);
        QVERIFY(f.recorder->live().startedAt);
        // Eight beats are two bars of four, which is why the finished take must report at least
        // two bars below.
        QVERIFY(f.recorder->live().peaksSpanBeats >= 8);
        f.recorder->recKey();
        QTRY_COMPARE_WITH_TIMEOUT(f.recorder->rec().state, QStringLiteral("idle"), settleMs);
        QVERIFY(f.recorder->live().stoppedAt);

        // The take lane appears after the palette lanes, with its peaks.
        QTRY_VERIFY_WITH_TIMEOUT(laneOf(c.client, QStringLiteral("you")), settleMs);
        // A copy, so that the checks below all look at one state of the lane, whatever later
        // updates do to the list.
        const engine::LaneModel take = *laneOf(c.client, QStringLiteral("you"));
        QVERIFY2(take.peaks.size() >= 32, QByteArray::number(take.peaks.size()));
        // The size check would also pass for a take of pure silence; one peak above 0.3 shows that
        // sound was recorded.
        QVERIFY(
            std::any_of(take.peaks.cbegin(), take.peaks.cend(), [](double p) { return p > 0.3; }));
        QVERIFY(take.bars >= 2);
        QCOMPARE(f.mixer->takeRoles(), QStringList{"you"});
        QCOMPARE(f.recorder->recTargetRole(), QStringLiteral("you1"));
        QVERIFY(toastTitles(c.client).filter(QStringLiteral("Record")).isEmpty());

        // Switching the take off waits for the bar, then the engine confirms it.
        f.mixer->toggleYouLane(1);
        // The number 1 reaches the role "you", not "you1". The role is pending at once, before any
        // reply can be handled.
        QVERIFY(f.mixer->pendingActive().contains(QStringLiteral("you")));
        // The lane is dereferenced on each poll, so this relies on a switched-off take staying in
        // the list.
        QTRY_VERIFY_WITH_TIMEOUT(!laneOf(c.client, QStringLiteral("you"))->active, settleMs);
        QTRY_VERIFY(f.mixer->pendingActive().isEmpty());
    }

    void mixSettlesToTheEngine() {
        startEngine({});
        rig::Client c(port_);
        const lanes::LanesFeatures f =
            lanes::installLanes(c.client, c.link, std::make_unique<QuietWatcher>());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live() && laneOf(c.client, QStringLiteral("pads")), settleMs);
        QVERIFY(c.client.engineHasMixer());

        f.mixer->toggleMute(QStringLiteral("pads"));
        // Checked without a wait: the change must show in the client's lanes at once, ahead of the
        // engine's answer.
        QVERIFY(laneOf(c.client, QStringLiteral("pads"))->mute);
        // A gain drag: many values at once; the throttle sends the first and the last.
        for (int i = 1; i <= 40; ++i) {
            f.mixer->setGain(QStringLiteral("pads"), -8.0 - i * 0.25);
        }
        // The loop runs from -8.25 down to -8 - 40 * 0.25 = -18, and the last value must show
        // immediately, even if the throttle still holds it back.
        QCOMPARE(laneOf(c.client, QStringLiteral("pads"))->gainDb, -18.0);
        // The override empties once the engine's values agree. The same checks after it prove that
        // the engine got the last gain, not one from the middle of the drag.
        QTRY_VERIFY_WITH_TIMEOUT(f.mixer->mixOverride().isEmpty(), settleMs);
        const engine::LaneModel* pads = laneOf(c.client, QStringLiteral("pads"));
        QVERIFY(pads->mute);
        QCOMPARE(pads->gainDb, -18.0);
        QVERIFY(toastTitles(c.client).isEmpty());

        // Back to the default, which the engine knows too.
        f.mixer->resetGain(QStringLiteral("pads"));
        QTRY_VERIFY_WITH_TIMEOUT(f.mixer->mixOverride().isEmpty(), settleMs);
        // Compares with the lane's own default instead of a fixed number, so the test doesn't
        // depend on the level chosen for pads.
        QCOMPARE(laneOf(c.client, QStringLiteral("pads"))->gainDb,
                 laneOf(c.client, QStringLiteral("pads"))->defaultDb);
    }

    // Two HTTP answers by which an engine can show that it lacks the endpoint. They are strings
    // because they are passed on as a command-line argument.
    void olderEngineWithoutRecording_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("404") << "404";
        QTest::newRow("405") << "405";
    }
    void olderEngineWithoutRecording() {
        QFETCH(QString, status);
        startEngine({QStringLiteral("--no-recording-status"), status});
        rig::Client c(port_);
        const lanes::LanesFeatures f =
            lanes::installLanes(c.client, c.link, std::make_unique<QuietWatcher>());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live() && !c.client.laneList().isEmpty(), settleMs);
        QVERIFY(f.devices->input().inputs.isEmpty());
        QVERIFY(!f.devices->output().supported);

        f.recorder->recKey();
        // There is no wait, so the toast must come from recKey itself. Comparing the whole list
        // also shows that nothing else was reported.
        QCOMPARE(toastTitles(c.client), QStringList{"Recording needs a newer sound engine"});

        songmap::MapDrafts drafts(c.client);
        drafts.takeBranch(0, 0, QStringLiteral("you"), 0);
        // The result may arrive after the call returns, hence the polling.
        QTRY_COMPARE(drafts.branchFlash()->result, songmap::BranchFlash::Result::Unsupported);

        f.recorder->setLatencyTrim(5);
        // Uses contains, because the toast from the record key may still be visible.
        QTRY_VERIFY(toastTitles(c.client).contains(QStringLiteral("Latency trim")));
    }
};

VELMORIN_TEST(tst_lanes_engine, LanesEngineTest, Core)
#include "tst_lanes_engine.moc"
