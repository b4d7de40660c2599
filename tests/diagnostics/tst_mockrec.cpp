// The recording mock: arming and the count-in on its own beat count, takes
// and overdub passes, the per-take mixer, the stem export into the private
// folder, all seen through the recorder's and the client's published state.

#include "ClientSetters.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "Toasts.h"
#include "diagnostics/model/DiagnosticsInstall.h"
#include "diagnostics/model/MockRec.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Recorder.h"
#include "play/model/AtmosInstall.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using diagnostics::MockRec;

namespace {

// The same wiring as a live session, with no engine behind the link. Tests drive the mock through
// `rec()` and read results through `shown()` and `lane()`, which show what the recorder and the
// client publish. `time` is owned by the client; the raw pointer is kept to move the clock.
struct MockRig {
    engine::ManualTimeBase* time = new engine::ManualTimeBase(1000);
    engine::EngineClient client{std::unique_ptr<engine::TimeBase>(time)};
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    lanes::LanesFeatures lanes;
    diagnostics::DiagnosticsFeatures mocks;

    MockRig() {
        link->setOffline(true);
        lanes = lanes::installLanes(client, *link);
        songmap::Review* review = songmap::installReview(client, *link);
        lanes.setListeningBack(review);
        play::Atmos* atmos = play::installAtmos(client, *link, *review);
        mocks = diagnostics::installDiagnostics(client, *link, lanes, *atmos);
    }
    // Dereferences without a check, so the mock must have been installed; the first test verifies
    // the pointer before it calls this.
    MockRec& rec() { return *mocks.mockRec; }
    const lanes::RecUI& shown() { return lanes.recorder->rec(); }

    // The engine stopped at `beat` (tempo 90), or looping `loopBars` bars.
    void stoppedAt(double beat, std::optional<int> loopBars = std::nullopt,
                   const QJsonObject& extra = {}) {
        // The bar is the beat divided by four and cut off: beat 5.0 gives bar 1.
        QJsonObject s{{"transport", "stopped"},
                      {"running", false},
                      {"bpm", 90},
                      {"bar", int(beat / 4)},
                      {"song_bars", 64}};
        // Inserting replaces an existing key, so `extra` can override the defaults above. A loop
        // is written after it and would in turn replace a "map" given there.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            s.insert(it.key(), it.value());
        }
        if (loopBars) {
            s.insert("map", QJsonObject{{"loop", QJsonObject{{"start", 0}, {"bars", *loopBars}}}});
        }
        kit::applySnapshot(client, s);
        // The anchor is set after the snapshot so that these values have the last word. Beat and
        // time are pinned together, and with `running` false the client's clock holds at `beat`.
        kit::ClientSetters(client).clock().anchorBeats = beat;
        kit::ClientSetters(client).clock().anchorTime = time->now();
        kit::ClientSetters(client).clock().running = false;
    }
    // Ticks at 30 a second until the mock's beat reaches `beat`.
    void tickTo(double beat) {
        // The tick before the loop brings the mock up to the current time first. At tempo 90 a
        // step of 1/30 second is 0.05 beat, so the loop overshoots its goal by about that much at
        // most. It ends only if the beat keeps moving.
        rec().tick();
        while (rec().beat() < beat) {
            time->advance(1.0 / 30);
            rec().tick();
        }
    }
    // Arms, records for `forBeats` past the start, then runs to the end of the take. A loop can
    // finish the take before then, so "stop" is sent only while still recording, and when no end
    // beat is left the final wait falls back to the current beat and returns at once.
    void recordOneTake(double forBeats) {
        rec().handleRec("arm");
        tickTo(rec().recStart() + forBeats);
        if (rec().state() == u"recording") {
            rec().handleRec("stop");
        }
        tickTo(rec().recEnd().value_or(rec().beat()));
    }
    // The pointer leads into the client's lane list, so look the lane up again after a change
    // instead of keeping it. A null result means no lane has that role.
    const engine::LaneModel* lane(const QString& role) const {
        for (const engine::LaneModel& l : client.laneList()) {
            if (l.role == role) {
                return &l;
            }
        }
        return nullptr;
    }
};

} // namespace

class MockRecTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first test, so the environment is in place before any rig installs the
    // diagnostics. The export test later expects its folder under XDG_CACHE_HOME, with no runtime
    // directory set.
    void initTestCase() {
        qputenv("VELMORIN_MOCK_REC", "1");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void armingOnAStoppedEngineDrivesTheClock() {
        MockRig rig;
        QVERIFY(rig.mocks.mockRec != nullptr);
        // Beat 5 is inside the bar from 4 to 8, so the count-in starts at the next bar line, 8,
        // and takes one bar of four beats; recording starts at 12.
        rig.stoppedAt(5.0);
        rig.rec().handleRec("arm");
        QCOMPARE(rig.rec().countStart(), 8.0);
        QCOMPARE(rig.rec().recStart(), 12.0);
        QVERIFY(rig.rec().drivesClock());
        QCOMPARE(rig.shown().state, QStringLiteral("armed"));
        QCOMPARE(rig.shown().target, std::optional<QString>("you1"));
        // The client holds its driver as a ClockSource pointer. The cast turns the mock into that
        // base type, so both sides of the comparison have the same type.
        QCOMPARE(rig.client.clockDriver(),
                 static_cast<const engine::ClockSource*>(rig.mocks.mockRec));

        // The clock then runs from the mock's beat at 90 a minute.
        rig.rec().tick();
        // The first tick sets the moment the next one measures from. 0.2 seconds at 90 a minute is
        // 0.3 beat, which gives 5.3.
        rig.time->advance(0.2);
        rig.rec().tick();
        QVERIFY(rig.client.clock().running);
        QCOMPARE(rig.client.clock().bpm, 90.0);
        QCOMPARE(rig.rec().beat(), 5.0 + 0.2 * 90 / 60);

        // A bar line itself is not "after now".
        MockRig onTheLine;
        onTheLine.stoppedAt(8.0);
        onTheLine.rec().handleRec("arm");
        QCOMPARE(onTheLine.rec().countStart(), 12.0);
    }

    void countInThenRecordingThenATake() {
        MockRig rig;
        rig.stoppedAt(5.0);
        rig.rec().handleRec("arm");
        QList<qint64> counted;
        rig.rec().tick();
        // Half a beat beyond the recording start at 12, so the whole count-in from 8 to 12 is seen
        // and the state has already changed to recording.
        while (rig.rec().beat() < 12.5) {
            rig.time->advance(1.0 / 30);
            rig.rec().tick();
            // One beat lasts about twenty ticks, so a number is noted only when it differs from
            // the last one; otherwise each would appear some twenty times.
            if (rig.shown().countin &&
                (counted.isEmpty() || counted.last() != *rig.shown().countin)) {
                counted.append(*rig.shown().countin);
            }
        }
        QCOMPARE(counted, (QList<qint64>{4, 3, 2, 1}));
        QCOMPARE(rig.shown().state, QStringLiteral("recording"));

        // "stop" half a bar in: one bar at least, then the take lane.
        rig.tickTo(14.0);
        // At beat 14 only two beats are recorded. The end moves to 16 to fill the bar, and until
        // then the state is "finishing", so the take must not be expected right after "stop".
        rig.rec().handleRec("stop");
        QCOMPARE(rig.rec().recEnd(), std::optional<double>(16.0));
        QCOMPARE(rig.shown().state, QStringLiteral("finishing"));
        rig.tickTo(16.0);
        QCOMPARE(rig.shown().state, QStringLiteral("idle"));
        QVERIFY(!rig.rec().drivesClock());
        QCOMPARE(rig.rec().takeList().size(), 1);
        QCOMPARE(rig.rec().takeList().first().bars, 1);
        const engine::LaneModel* take = rig.lane("you1");
        QVERIFY(take != nullptr);
        // The lane has 256 peaks although the take is a single bar long: the count does not follow
        // the length.
        QCOMPARE(take->peaks.size(), 256);
        QCOMPARE(take->passes, 1);
        QCOMPARE(take->name, QStringLiteral("take_1.wav (mock)"));
        QVERIFY(*std::max_element(take->peaks.begin(), take->peaks.end()) > 0.1);
        QVERIFY(rig.lanes.recorder->live().stoppedAt.has_value());
    }

    void loopTakesOverdubAndKeys() {
        MockRig rig;
        rig.stoppedAt(0.0, 4);
        rig.recordOneTake(100); // ends by itself after the loop's four bars
        QCOMPARE(rig.rec().takeList().size(), 1);
        QCOMPARE(rig.rec().takeList().first().bars, 4);
        // The finished take covers the whole loop, so the next recording is announced as pass 2 on
        // the same role instead of a new take.
        QCOMPARE(rig.shown().overdub, std::optional<bool>(true));
        QCOMPARE(rig.shown().nextPass, std::optional<qint64>(2));
        QCOMPARE(rig.shown().next, std::optional<QString>("you1"));

        rig.recordOneTake(100);
        QCOMPARE(rig.rec().takeList().size(), 1);
        QCOMPARE(rig.lane("you1")->passes, 2);
        // Passes are added, scaled by 0.8 and capped at 1: 0.5 and 0.6 would give 0.88, while 0.9
        // and 0.8 would give 1.36 and be cut to 1. Any slot would do for the check.
        const double summed = rig.lane("you1")->peaks.at(3);
        const QList<QList<double>>& passes = rig.rec().takeList().first().passes;
        QCOMPARE(summed, std::min((passes[0][3] + passes[1][3]) * 0.8, 1.0));

        // A recording cut short becomes a new take under the same role.
        rig.rec().handleRec("arm");
        // At arming the mock still counts on an overdub. Stopping two beats in ends the recording
        // after one bar, short of the loop's four, and only then does it turn into a separate
        // take.
        QVERIFY(rig.rec().targetIsOverdub());
        rig.tickTo(rig.rec().recStart() + 2);
        rig.rec().handleRec("stop");
        rig.tickTo(*rig.rec().recEnd());
        QCOMPARE(rig.rec().takeList().size(), 2);
        QCOMPARE(rig.rec().takeList().last().role, QStringLiteral("you1"));

        // Keys: the first two minor on A, the third C major.
        const QList<MockRec::Take>& takes = rig.rec().takeList();
        // Three recordings made two takes, because the second was a pass of the first. The last
        // take therefore carries the key of the third recording.
        QCOMPARE(takes.first().key, (engine::DetectedKey{9, true, 0.74}));
        QCOMPARE(takes.last().key, (engine::DetectedKey{0, false, 0.41}));
        QCOMPARE(rig.shown().inSongKey, std::optional<double>(0.31));

        // Undoing the only pass of the last take changes nothing; of the
        // first take's two passes, one goes.
        rig.rec().handleRec("undo_pass");
        QCOMPARE(rig.rec().takeList().last().passes.size(), 1);
    }

    void mixerAndBarAlignedToggles() {
        MockRig rig;
        rig.stoppedAt(0.0);
        rig.recordOneTake(4);
        // One message may change several settings of a lane at once. The role picks the lane, so
        // the gain sent without one below leaves -6.5 in place.
        rig.rec().track(QJsonObject{{"role", "you1"}, {"gain_db", -6.5}, {"mute", true}});
        QCOMPARE(rig.lane("you1")->gainDb, -6.5);
        QVERIFY(rig.lane("you1")->mute);
        rig.rec().track(QJsonObject{{"gain_db", 3}}); // no role: nothing
        QCOMPARE(rig.lane("you1")->gainDb, -6.5);

        // Off mid-bar stays audible until the next bar line of the mock's
        // count (the clock runs while the engine plays).
        kit::applySnapshot(rig.client, QByteArray(R"({"transport":"playing","running":true})"));
        kit::ClientSetters(rig.client).clock().running = true;
        // The take ended at a bar line, so another beat and a half puts the mock well inside a
        // bar, where switching off has to wait.
        rig.tickTo(rig.rec().beat() + 1.5);
        rig.rec().track(QJsonObject{{"role", "you1"}, {"active", false}});
        QVERIFY(rig.lane("you1")->active);
        // The pending beat is read before ticking on, while the change is still waiting. The lane
        // stays active up to that beat and is off once the mock reaches it.
        const double due = *rig.rec().takeList().first().pendingAt;
        rig.tickTo(due);
        QVERIFY(!rig.lane("you1")->active);

        rig.rec().track(QJsonObject{{"role", "you1"}, {"remove", true}});
        // Removing a take has to clear it in two places, the lane list and the clock's phase
        // table; a phase left behind would belong to a lane that no longer exists.
        QCOMPARE(rig.lane("you1"), nullptr);
        QVERIFY(!rig.client.clock().lanePhase.contains("you1"));
    }

    void stemExportWritesOnlyANoteInThePrivateFolder() {
        MockRig rig;
        // The folder's name is built from the engine's song settings.
        rig.stoppedAt(0.0, std::nullopt,
                      QJsonObject{{"cfg", QJsonObject{{"profile", "../../lo fi"},
                                                      {"key", "F#"},
                                                      {"minor", true},
                                                      {"bpm", 92.7}}},
                                  {"lanes", QJsonArray{QJsonObject{{"role", "drums"},
                                                                   {"name", "drums.wav"},
                                                                   {"peaks", QJsonArray{0.2, 0.4}},
                                                                   {"bars", 2}}}}});
        rig.recordOneTake(4);
        // The export is requested through the link, as the app would do it, and the `mock` flag
        // shows that the recording mock took it up although the link is offline.
        rig.link->startExport(true);
        QCOMPARE(rig.client.exportState().state, engine::ExportUI::State::Rendering);
        QVERIFY(rig.client.exportState().mock);
        // The rendering is only a wait on the rig's clock, and 0.95 seconds are enough to finish
        // it. The state is fetched again afterwards.
        rig.time->advance(0.95);
        const engine::ExportUI& done = rig.client.exportState();
        QCOMPARE(done.state, engine::ExportUI::State::Done);
        // The mix comes first, then the engine's own lane, then the recorded take, so both kinds
        // of lane have to be gathered.
        QCOMPARE(done.stems, std::optional<QStringList>({"mix.wav", "drums.wav", "you1.wav"}));
        const QString folder = *done.folder;
        QVERIFY(done.path->endsWith(QStringLiteral("/mix.wav")));
        // Each dot, slash and space of the profile becomes a dash, so "../../lo fi" turns into six
        // dashes and "lo-fi" and stays a single folder name instead of climbing upwards. The key
        // gets an "m" for minor, and the tempo 92.7 is cut to 92, not rounded.
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("------lo-fi_F#m_92_mock1"));
        QCOMPARE(QFileInfo(folder).dir().dirName(), QStringLiteral("branch-mock-export"));
        QVERIFY(folder.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/velmorin/"));
        QFile note(folder + QStringLiteral("/MOCK.txt"));
        QVERIFY(note.open(QIODevice::ReadOnly));
        QCOMPARE(note.readAll(),
                 QByteArray("Mock export (VelmorinMockRec): nothing was rendered.\n"));
        QVERIFY(!kit::toastTitles(rig.client).isEmpty());
    }

    void waveformRules() {
        // With sixteen steps to a beat, 7 * 16 is the first step of the eighth beat and 5 more
        // stay inside it. Silence is 0.02 rather than zero.
        QCOMPARE(MockRec::mockPeak(7 * 16 + 5, 1.7), 0.02); // every eighth beat silent
        QCOMPARE(MockRec::mockPeak(0, 0), 0.02);            // the attack starts at nothing
        // An empty input still fills the requested number of slots, with the silent value, so
        // callers get the length they asked for.
        QCOMPARE(MockRec::downsamplePeaks({}, 4), (QList<double>{0.02, 0.02, 0.02, 0.02}));
        // The second slot stands for 0.5 and 0.2 and shows 0.5; an average would give 0.35 and
        // flatten short peaks. When more slots are wanted than there are values, as in the next
        // check, values repeat.
        QCOMPARE(MockRec::downsamplePeaks({0.1, 0.5, 0.2}, 2), (QList<double>{0.1, 0.5}));
        QCOMPARE(MockRec::downsamplePeaks({0.3}, 3), (QList<double>{0.3, 0.3, 0.3}));
        // Characters are replaced one for one, so the two dots give two dashes, and so do the
        // space and the accented letter. "#", "_" and "-" pass unchanged, which lets a key such as
        // F# keep its sign.
        QCOMPARE(MockRec::safeFolderName("a/b\\c..d é#_-"), QStringLiteral("a-b-c--d--#_-"));
    }
};

VELMORIN_TEST(tst_mockrec, MockRecTest, Core)

#include "tst_mockrec.moc"
