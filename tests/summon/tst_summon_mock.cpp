// The mock summon mode: its switch, and the pretended engine's answers and
// their timings on hand-moved time.

#include "ClientSetters.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "platform/UserDefaults.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SeedPeaks.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

using engine::Intent;
using rig::Summon;
using summon::MockSummon;

// Each test builds its own Summon rig, and those that pass true to it get a model with the mock
// on. A wait is checked by moving s.time to just before its end and then just past it, so both a
// wait that is too short and one that is too long fail.
class SummonMockTest : public QObject {
    Q_OBJECT

private slots:
    void theSwitch_data();
    void theSwitch();
    void installFollowsTheSwitch();
    void summonLanding_data();
    void summonLanding();
    void closingTheLandedSummonKeepsTheMocksArc();
    void readingTakesAMoment();
    void seedAnalysisTakesAMoment();
    void recordingBars_data();
    void recordingBars();
    void recPressedDuringBarThree();
    void aNewRecordingCancelsTheFirst();
    void pretendWaveform();
};

// An invalid QVariant means no stored user default and a null QByteArray means no environment
// variable. The rows fix two rules: the variable turns the mock on with "1" but not with "true" or
// "yes", and either source is enough, so a stored false does not win over "1".
void SummonMockTest::theSwitch_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<bool>("on");
    QTest::newRow("nothing") << QVariant() << QByteArray() << false;
    QTest::newRow("environment 1") << QVariant() << QByteArray("1") << true;
    QTest::newRow("environment true") << QVariant() << QByteArray("true") << false;
    QTest::newRow("environment yes") << QVariant() << QByteArray("yes") << false;
    QTest::newRow("user default") << QVariant(true) << QByteArray() << true;
    QTest::newRow("user default off, environment 1") << QVariant(false) << QByteArray("1") << true;
}

void SummonMockTest::theSwitch() {
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, environment);
    QFETCH(bool, on);

    // A row without a stored value removes the key, so that a default left by an earlier row
    // cannot decide the result.
    if (stored.isValid()) {
        platform::setUserDefault(platform::keys::mockSummon, stored);
    } else {
        platform::userDefaults()->remove(QLatin1String(platform::keys::mockSummon));
    }
    if (environment.isNull()) {
        qunsetenv("VELMORIN_MOCK_SUMMON");
    } else {
        qputenv("VELMORIN_MOCK_SUMMON", environment);
    }
    QCOMPARE(summon::mockSummonEnabled(), on);
    // Both settings outlive this function within the process. installFollowsTheSwitch begins with
    // a rig that must have no mock and does not clear them itself.
    qunsetenv("VELMORIN_MOCK_SUMMON");
    platform::userDefaults()->remove(QLatin1String(platform::keys::mockSummon));
}

// The same summonNow() call is made with and without the mock. Without it a "summon" message goes
// out; with it the list of sent messages stays empty.
void SummonMockTest::installFollowsTheSwitch() {
    {
        Summon off;
        QVERIFY(!off.model->hasMockSummon());
        // This half marks summoning as supported before it summons; the mocked half below summons
        // without that step.
        off.model->conversation().setSupported(true);
        off.model->landing().summonNow();
        QVERIFY(off.last(QStringLiteral("summon")));
    }
    // The variable is needed only while the rig is built. It is unset before the checks, so they
    // also show that the installed mock does not depend on the variable staying set.
    qputenv("VELMORIN_MOCK_SUMMON", "1");
    Summon on;
    qunsetenv("VELMORIN_MOCK_SUMMON");
    QVERIFY(on.model->hasMockSummon());
    QVERIFY(on.model->conversation().property("mock").toBool());
    on.model->landing().summonNow();
    QVERIFY(on.sent.isEmpty());
}

// A landsAfter of 0 means the test moves no time at all, so the landing has to happen inside the
// call to summon().
void SummonMockTest::summonLanding_data() {
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<double>("landsAfter");
    QTest::newRow("fresh song: at once") << true << 0.0;
    QTest::newRow("mid-song, no landing time: 1.05 s") << false << 1.05;
}

void SummonMockTest::summonLanding() {
    QFETCH(bool, fresh);
    QFETCH(double, landsAfter);

    Summon s(true);
    // The arguments are genre, tonic, minor, tempo and length in bars, so this is G major at 70
    // BPM over 32 bars.
    Intent wanted = rig::intent(QStringLiteral("ambient"), 7, false, 70, 32);
    wanted.energyArc = {0.1, 0.6};
    s.model->mockSummon()->summon(wanted, fresh);
    // The landing is bracketed: at 1.04 s the engine's intent is still absent, and at 1.06 s it
    // has to be there.
    if (landsAfter > 0) {
        s.time->advance(landsAfter - 0.01);
        QVERIFY(!s.model->conversation().serverIntent());
        s.time->advance(0.02);
    }
    QVERIFY(s.model->conversation().serverIntent() == wanted);
    QVERIFY(s.model->mockSummon()->intent == wanted);
    QCOMPARE(s.model->arc().arcOverride.value(), wanted.energyArc);
    // An override is dropped once the time is later than its hold and the panel is closed. An
    // infinite hold is never passed, so the landed arc stays.
    QVERIFY(std::isinf(*s.model->arc().arcHoldUntil));
    QCOMPARE(s.client->map().energy, s.model->energy().perBarEnergy(wanted.energyArc));
}

// The panel closes twice here, first through a landing and then without a summon. Both times the
// arc and its endless hold must be the ones the mock set.
void SummonMockTest::closingTheLandedSummonKeepsTheMocksArc() {
    Summon s(true);
    s.model->openSummon();
    Intent wanted = rig::intent(QStringLiteral("house"), 0, true, 124, 64);
    wanted.energyArc = {0.4, 0.9};
    s.model->draft().setIntent(wanted);
    s.model->landing().summonNow(); // a fresh song: lands at once and closes the panel
    QVERIFY(!s.model->conversation().open());
    QCOMPARE(s.toastTitles(),
             QStringList{QStringLiteral(
                 "Summoned \u00b7 House \u00b7 C minor \u00b7 124 BPM \u00b7 64 bars")});
    QVERIFY(std::isinf(*s.model->arc().arcHoldUntil));

    // Opening and closing without a summon sets the mock's arc back.
    s.model->openSummon();
    // Setting a draft arc replaces the override and clears its hold, so closing has two things to
    // put back: the values 0.4 and 0.9, and the infinite hold.
    s.model->shaping().setDraftArc({0.2, 0.2});
    s.model->closeSummon();
    QCOMPARE(s.model->arc().arcOverride.value(), wanted.energyArc);
    QVERIFY(std::isinf(*s.model->arc().arcHoldUntil));
    QVERIFY(s.sent.isEmpty());
}

void SummonMockTest::readingTakesAMoment() {
    Summon s(true);
    s.model->words().parseSummonText(QStringLiteral("trap at 140 bpm"));
    QVERIFY(s.model->conversation().parsing());
    QVERIFY(s.sent.isEmpty());
    // The pretended reading ends between 0.21 s and 0.23 s. Until then parsing() stays true and
    // the draft is not checked.
    s.time->advance(0.21);
    QVERIFY(s.model->conversation().parsing());
    s.time->advance(0.02);
    QVERIFY(!s.model->conversation().parsing());
    QCOMPARE(s.model->conversation().parseNote().value(),
             QStringLiteral("mock parser (VelmorinMockSummon)"));
    QVERIFY(s.model->mockSummon()->lastParse.has_value());
    QCOMPARE(s.model->draft().intent().bpm, 140.0);
}

void SummonMockTest::seedAnalysisTakesAMoment() {
    // The answers come from the file name: "F# minor" gives tonic 6, six semitones above C, and
    // "90 BPM" gives the tempo.
    Summon s(true);
    s.model->seedRequests().analyseSeed(
        QUrl::fromLocalFile(QStringLiteral("/nowhere/pad F# minor 90 BPM.aif")));
    QVERIFY(s.sent.isEmpty());
    s.time->advance(0.89);
    // The seed itself is in the draft before the analysis ends; what arrives between 0.89 s and
    // 0.91 s is its detected part.
    QVERIFY(!s.model->draft().intent().seed->detected);
    s.time->advance(0.02);
    const engine::SeedInfo& seed = *s.model->draft().intent().seed;
    QCOMPARE(seed.detected->tonic.value(), qint64(6));
    QCOMPARE(seed.detected->bpm.value(), 90.0);
    QCOMPARE(seed.note.value(), QStringLiteral("mock analysis \u00b7 from the file name"));
    QVERIFY(!s.model->seed().busy());
}

// Four beats at 120 BPM last 2 s. At 30 BPM they would last 8 s, which is held to 4, and 0 BPM
// gives no bar length at all, so it gets the same 4 s.
void SummonMockTest::recordingBars_data() {
    QTest::addColumn<double>("bpm");
    QTest::addColumn<double>("bar");
    QTest::newRow("120 BPM: 2 s a bar") << 120.0 << 2.0;
    QTest::newRow("30 BPM: at most 4 s") << 30.0 << 4.0;
    QTest::newRow("stopped at 0 BPM") << 0.0 << 4.0;
}

void SummonMockTest::recordingBars() {
    QFETCH(double, bpm);
    QFETCH(double, bar);

    Summon s(true);
    // The tempo has to be set before the recording starts, because the length of its bars comes
    // from this clock.
    kit::ClientSetters(*s.client).clock().bpm = bpm;
    s.model->seedRequests().toggleSeedRecording();
    QVERIFY(s.model->seed().recording());
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 bar 1 of 8 \u00b7 REC again to stop"));
    // The waveform counts the bar under way as drawn: bar 1 of 8 already shows 1/8, which is
    // 0.125, and bar 4 below shows 4/8.
    QCOMPARE(s.model->seed().peaks(), MockSummon::seedPeaks(0.125));
    QCOMPARE(s.model->seed().peaksPath().value(), QStringLiteral("mock-seed"));

    // The extra 0.01 s moves past the boundary into bar 4. At 120 BPM this is 6.01 s.
    s.time->advance(bar * 3 + 0.01);
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 bar 4 of 8 \u00b7 REC again to stop"));
    QCOMPARE(s.model->seed().peaks(), MockSummon::seedPeaks(0.5));

    s.time->advance(bar * 5); // through bar 8
    QCOMPARE(s.model->seed().busy().value(), QStringLiteral("analysing\u2026"));
    QCOMPARE(s.model->seed().peaks(), MockSummon::seedPeaks(1));
    // The 0.01 s left over from above puts this 0.71 s after the last bar, just past the end of
    // the analysis.
    s.time->advance(0.7);
    QVERIFY(!s.model->seed().recording() && !s.model->seed().busy());
    const engine::SeedInfo& seed = *s.model->draft().intent().seed;
    QVERIFY(seed.recorded);
    QCOMPARE(seed.path, QStringLiteral("mock-seed"));
    QVERIFY(seed.detected == MockSummon::recordedDetected());
    QCOMPARE(seed.note.value(), QStringLiteral("mock: synthesised, nothing recorded"));
    // Not read from a file: once every read under way has landed, the
    // pretend waveform is still there.
    QThreadPool::globalInstance()->waitForDone();
    // Waiting for the pool finishes the workers, but a result they posted to this thread is
    // delivered only here. Without this step the check below could pass before a late result
    // replaced the peaks.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s.model->seed().peaks(), MockSummon::seedPeaks(1));
}

void SummonMockTest::recPressedDuringBarThree() {
    Summon s(true);
    kit::ClientSetters(*s.client).clock().bpm = 120;
    s.model->seedRequests().toggleSeedRecording();
    // With bars of 2 s, bar 3 runs from 4 s to 6 s.
    s.time->advance(4.5); // bar 3
    s.model->seedRequests().toggleSeedRecording();
    QVERIFY(!s.model->seed().recording());
    QVERIFY(!s.model->mockSummon()->recording());
    QCOMPARE(s.model->seed().busy().value(), QStringLiteral("analysing\u2026"));
    // Stopping early still shows the whole waveform, not the 3/8 that had been reached.
    QCOMPARE(s.model->seed().peaks(), MockSummon::seedPeaks(1));
    s.time->advance(0.69);
    // A recorded seed enters the draft when its analysis ends, unlike a file's seed, which is
    // there from the start.
    QVERIFY(!s.model->draft().intent().seed);
    s.time->advance(0.02);
    // The pretended answer is a fixed 92 BPM in A minor, whatever the clock says; here the clock
    // runs at 120.
    QCOMPARE(s.model->draft().intent().seed->detected->bpm.value(), 92.0);
    QCOMPARE(s.model->draft().intent().seed->detected->tonic.value(), qint64(9));
    QVERIFY(s.model->draft().intent().seed->detected->minor.value());
    // The five bars not recorded would have taken 10 s, so 30 s is long enough for a leftover bar
    // timer to fire and show itself.
    s.time->advance(30);
    QCOMPARE(s.time->pendingCount(), 0);
}

void SummonMockTest::aNewRecordingCancelsTheFirst() {
    Summon s(true);
    kit::ClientSetters(*s.client).clock().bpm = 120;
    MockSummon* mock = s.model->mockSummon();
    mock->startSeedRecording();
    // The first recording would move to bar 3 at 4 s. The restart at 3 s has to cancel that step.
    s.time->advance(3); // bar 2
    mock->startSeedRecording();
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 bar 1 of 8 \u00b7 REC again to stop"));
    // This is 4.99 s, past the cancelled step at 4 s, yet still inside the second recording's
    // first bar, which ends at 5 s.
    s.time->advance(1.99);
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 bar 1 of 8 \u00b7 REC again to stop"));
    s.time->advance(0.02);
    QCOMPARE(s.model->seed().busy().value(),
             QStringLiteral("recording the seed \u00b7 bar 2 of 8 \u00b7 REC again to stop"));
    // One timer is left, the second recording's next bar; a second one would mean that the first
    // recording still runs.
    QCOMPARE(s.time->pendingCount(), 1);
}

void SummonMockTest::pretendWaveform() {
    const QList<double> eighth = MockSummon::seedPeaks(0.125);
    QCOMPARE(eighth.size(), summon::seedPeakCount);
    // An eighth of 180 values ends at 22.5, so indexes 0 to 22 are drawn and the rest are exactly
    // 0. A drawn value is at least 0.04, which tells a quiet part from one not yet recorded.
    for (int i = 0; i < 180; ++i) {
        QVERIFY2(i <= 22 ? eighth.at(i) >= 0.04 : eighth.at(i) == 0,
                 qPrintable(QString::number(i)));
    }
    const QList<double> whole = MockSummon::seedPeaks(1);
    QCOMPARE(whole.at(0), 0.04);
    for (const double v : whole) {
        QVERIFY(v >= 0.04 && v <= 1);
    }
}

VELMORIN_TEST(tst_summon_mock, SummonMockTest, Core)
#include "tst_summon_mock.moc"
