/*
 * Acts out the sound engine for the summon model, writing its results straight into the model's
 * conversation, arc and seed. Summoned intents land at once or after a wait, and seeds are
 * analysed from their file names. A pretend recording steps through recordBar() bar by bar and
 * ends in finishSeedRecording(), with recTask_ holding the pending step so that it can be
 * cancelled. Delays run on the client's time base and check that the mock still exists.
 */
#include "summon/model/MockSummon.h"

#include "engine/model/EngineClient.h"
#include "platform/UserDefaults.h"
#include "summon/model/SeedFileName.h"
#include "summon/model/SeedPeaks.h"
#include "summon/model/SummonModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace summon {

namespace {

constexpr double slowestBarTempo = 60; // so a pretend bar lasts at most 4 s

const QString& analysisNote() {
    static const QString text = QStringLiteral("mock analysis \u00b7 from the file name");
    return text;
}

const QString& recordedNote() {
    static const QString text = QStringLiteral("mock: synthesised, nothing recorded");
    return text;
}

} // namespace

bool mockSummonEnabled() {
    return platform::devSwitch(platform::switches::mockSummon);
}

// Being the model's child, the mock is destroyed with it at the latest, which keeps the reference
// usable.
MockSummon::MockSummon(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

QString MockSummon::recordedPath() {
    return QStringLiteral("mock-seed");
}

engine::SeedDetected MockSummon::recordedDetected() {
    return engine::SeedDetected{9, true, 92.0, 0.8};
}

void MockSummon::summon(const engine::Intent& summoned, bool fresh) {
    if (fresh) {
        land(summoned);
        return;
    }
    engine::TimeBase& time = model_.client().timeBase();
    const double now = time.now();
    const double due = model_.conversation().pendingDue().value_or(now + midSongLanding);
    // When the due time has already passed, the difference is negative and shortestLanding takes
    // over.
    const double wait = std::max(due - now + landingMargin, shortestLanding);
    // The intent is captured by value, since the caller's reference may be gone when the task
    // runs.
    time.schedule(wait, *this, [self = QPointer<MockSummon>(this), summoned] {
        if (self) {
            self->land(summoned);
        }
    });
}

void MockSummon::land(const engine::Intent& landed) {
    intent = landed;
    model_.conversation().setServerIntent(landed);
    // The landed arc is held without end, and both fields are set before the refresh so that the
    // map draws from them.
    model_.arc().arcOverride = landed.energyArc;
    model_.arc().arcHoldUntil = distantFuture;
    model_.energy().refreshMapEnergy();
}

void MockSummon::analyseSeed(const QString& path, bool recorded) {
    model_.client().timeBase().schedule(
        seedAnalysis, *this, [self = QPointer<MockSummon>(this), path, recorded] {
            if (self) {
                self->model_.seedRequests().applySeed(path, analyseFileName(path), recorded,
                                                      analysisNote());
            }
        });
}

double MockSummon::barSeconds() const {
    // Four beats of 60 seconds each, divided by the tempo: 120 bpm gives 2 s. The floor also
    // covers a clock reporting 0, which would otherwise divide by zero.
    return 240.0 / std::max(model_.client().clock().bpm, slowestBarTempo);
}

void MockSummon::startSeedRecording() {
    // Without this, a second start would leave two chains of bars running side by side.
    cancelSeedRecording();
    recordBar(1);
}

void MockSummon::cancelSeedRecording() {
    if (recTask_) {
        model_.client().timeBase().cancel(*recTask_);
        recTask_.reset();
    }
}

void MockSummon::recordBar(int bar) {
    model_.seed().setBusy(
        QStringLiteral("recording the seed \u00b7 bar %1 of %2 \u00b7 REC again to stop")
            .arg(bar)
            .arg(recordedBars));
    // A bar counts as recorded from its start, so the last one already shows the full waveform.
    // The cast matters: whole-number division would give 0 until the last bar.
    model_.seed().setPeaks(seedPeaks(bar / static_cast<double>(recordedBars)));
    model_.seed().setPeaksPath(recordedPath());
    recTask_ = model_.client().timeBase().schedule(barSeconds(), *this,
                                                   [self = QPointer<MockSummon>(this), bar] {
                                                       if (!self) {
                                                           return;
                                                       }
                                                       // This task has fired, so its id is dropped before
                                                       // the next bar stores a new one.
                                                       self->recTask_.reset();
                                                       if (bar < recordedBars) {
                                                           self->recordBar(bar + 1);
                                                       } else {
                                                           self->finishSeedRecording();
                                                       }
                                                   });
}

void MockSummon::finishSeedRecording() {
    // Stops a bar that is still pending when the recording ends early; after the last bar there is
    // nothing left to cancel.
    cancelSeedRecording();
    model_.seed().setPeaks(seedPeaks(1));
    model_.seed().setPeaksPath(recordedPath());
    model_.seed().setBusy(QStringLiteral("analysing\u2026"));
    model_.client().timeBase().schedule(seedFinish, *this, [self = QPointer<MockSummon>(this)] {
        if (self) {
            self->model_.seedRequests().applySeed(recordedPath(), recordedDetected(), true,
                                                  recordedNote());
        }
    });
}

QList<double> MockSummon::seedPeaks(double progress) {
    QList<double> peaks;
    peaks.reserve(seedPeakCount);
    for (int i = 0; i < seedPeakCount; ++i) {
        const double x = i;
        // Peaks past the progress point are 0 but still present, so the list keeps its full length
        // and fills from the left.
        if (x / seedPeakCount > progress) {
            peaks.append(0);
            continue;
        }
        // The product of sines lies within -1 and 1, so the shape stays between 0.1 and 1.
        const double shape = 0.45 * std::sin(1.7 * x) * std::sin(0.37 * x) + 0.55;
        // Seven half waves span the list and the negative ones are cut to 0, leaving four bursts
        // with three gaps.
        const double envelope = std::max(0.0, std::sin(7 * std::numbers::pi * x / seedPeakCount));
        // The added 0.04 keeps recorded gaps visible, unlike the 0 of unrecorded peaks; the cap is
        // needed because a full peak would reach 1.04.
        peaks.append(std::min(shape * envelope + 0.04, 1.0));
    }
    return peaks;
}

} // namespace summon
