// The ATMOS mock's life cycle as the play surface sees it (the shown record,
// its lane), and the fixed vocal-space states.

#include "Snapshots.h"
#include "TestClass.h"
#include "diagnostics/model/DiagnosticsInstall.h"
#include "diagnostics/model/MockAtmos.h"
#include "diagnostics/model/MockVocalSpace.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/VocalSpace.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosInstall.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"

#include <QJsonArray>
#include <QTest>

using diagnostics::MockAtmos;

namespace {

// A stack-built world for one test: a hand-moved clock, a client, its link and the features, wired
// without an engine. The client owns the clock through the unique_ptr, and the raw `time` only
// stays behind so tests can move it. Members initialise in declaration order, so `time` has to
// stand before `client`, and `client` before `link`.
struct AtmosRig {
    engine::ManualTimeBase* time = new engine::ManualTimeBase(1000);
    engine::EngineClient client{std::unique_ptr<engine::TimeBase>(time)};
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    lanes::LanesFeatures lanes;
    play::Atmos* atmos = nullptr;
    MockAtmos* mock = nullptr;

    // Each step needs what the one before returned: the review is installed before the lanes are
    // told of it, the atmos takes that same review, and the diagnostics come last because they
    // take both the lanes and the atmos.
    AtmosRig() {
        link->setOffline(true);
        lanes = lanes::installLanes(client, *link);
        songmap::Review* review = songmap::installReview(client, *link);
        lanes.setListeningBack(review);
        atmos = play::installAtmos(client, *link, *review);
        mock = diagnostics::installDiagnostics(client, *link, lanes, *atmos).mockAtmos;
    }
    // Looks in the client's published lane list rather than asking the mock, so a state that
    // changed without reaching the client would show up here.
    bool hasAtmosLane() const {
        const QList<engine::LaneModel>& shown = client.laneList();
        return std::any_of(shown.begin(), shown.end(),
                           [](const engine::LaneModel& l) { return l.role == u"atmos"; });
    }
};

} // namespace

class MockAtmosTest : public QObject {
    Q_OBJECT

private slots:
    void statesShowTheTextureAndItsLane() {
        AtmosRig rig;
        kit::Snap snap;
        // Bar 20 lies in section "b" (bars 16 to 31), which leaves one more section start, 32,
        // ahead of it. The atmos is sent as null, so whatever shows up later comes from the mock.
        snap.bar = 20;
        snap.atmos = QJsonValue(QJsonValue::Null);
        snap.plan = {{"a", 0, 16}, {"b", 16, 16}, {"c", 32, 16}};
        kit::applySnapshot(rig.client, snap.json());
        QVERIFY(!rig.atmos->atmos());

        const QList<std::pair<int, QString>> states{
            {1, "starting"}, {2, "on"}, {3, "swap_pending"}, {4, "swapping"}, {5, "stopping"}};
        // One rig runs through all five states, so each call also has to replace the record left
        // by the one before. The start bar stays at the snapshot's 20, and only the two swap
        // states name a successor.
        for (const auto& [n, name] : states) {
            rig.mock->setState(n);
            QVERIFY(rig.atmos->atmos());
            QCOMPARE(rig.atmos->atmos()->state, name);
            QCOMPARE(rig.atmos->atmos()->name, QStringLiteral("Glass Choir Drift"));
            QCOMPARE(rig.atmos->atmos()->sinceBar, std::optional<qint64>(20));
            QCOMPARE(rig.atmos->atmos()->nextName.has_value(), n == 3 || n == 4);
            QVERIFY(rig.hasAtmosLane());
        }
        // From bar 20 the swap waits for the next section start, 32. From bar 40, inside the last
        // section, no start lies ahead and the swap lands at 44, four bars on. State 3 is set
        // again after the second snapshot so the bar is worked out from the new position.
        rig.mock->setState(3);
        QCOMPARE(rig.atmos->atmos()->pendingBar, std::optional<qint64>(32));
        snap.bar = 40;
        kit::applySnapshot(rig.client, snap.json());
        rig.mock->setState(3);
        QCOMPARE(rig.atmos->atmos()->pendingBar, std::optional<qint64>(44));

        // Numbers outside the range end at its edges: 9 becomes Off, which shows neither record
        // nor lane, and -3 becomes Server.
        rig.mock->setState(9);
        QCOMPARE(rig.mock->state(), int(MockAtmos::Off));
        QVERIFY(!rig.atmos->atmos());
        QVERIFY(!rig.hasAtmosLane());
        rig.mock->setState(-3);
        QCOMPARE(rig.mock->state(), int(MockAtmos::Server));
    }

    void requestsMoveTheMockOnceItRuns() {
        AtmosRig rig;
        kit::applySnapshot(rig.client, kit::Snap().json());
        rig.mock->setState(MockAtmos::Off);
        rig.atmos->requestAtmos("on");
        QCOMPARE(rig.mock->state(), int(MockAtmos::Starting));
        // Moving the clock is enough for the change; nothing ticks the mock by hand. The same 1.6
        // seconds carry both Starting to On and Stopping to Off.
        rig.time->advance(1.6);
        QCOMPARE(rig.mock->state(), int(MockAtmos::On));
        rig.atmos->requestAtmos("off");
        QCOMPARE(rig.mock->state(), int(MockAtmos::Stopping));
        rig.time->advance(1.6);
        QCOMPARE(rig.mock->state(), int(MockAtmos::Off));
    }

    void peaksStayWithinTheirBand() {
        const QList<double>& peaks = MockAtmos::peaks();
        QCOMPARE(peaks.size(), 256);
        for (const double p : peaks) {
            QVERIFY(p >= 0.08 && p <= 1);
        }
        // Without this a flat list sitting at the 0.08 floor would pass the band check.
        QVERIFY(*std::max_element(peaks.begin(), peaks.end()) > 0.5);
    }

    void vocalSpaceStates_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("youLive");
        QTest::addColumn<double>("dipDb");
        QTest::newRow("ducking a live voice") << 1 << true << true << true << true << -2.6;
        QTest::newRow("off") << 2 << true << false << false << false << 0.0;
        QTest::newRow("on, no voice") << 3 << true << true << false << false << 0.0;
        QTest::newRow("the engine's again") << 0 << false << false << true << false << 0.0;
    }
    void vocalSpaceStates() {
        QFETCH(int, n);
        AtmosRig rig;
        lanes::VocalSpace& vocal = *rig.lanes.vocalSpace;
        // Every row starts from the "off" state, so row 0 has something to undo and has to clear
        // it again.
        diagnostics::setMockVocalSpace(2, vocal);
        diagnostics::setMockVocalSpace(n, vocal);
        QTEST(vocal.present(), "present");
        QTEST(vocal.on(), "on");
        QTEST(vocal.automatic(), "automatic");
        QTEST(vocal.youLive(), "youLive");
        QTEST(vocal.dipDb(), "dipDb");
    }
};

VELMORIN_TEST(tst_mockatmos, MockAtmosTest, Core)

#include "tst_mockatmos.moc"
