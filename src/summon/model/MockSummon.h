#pragma once

// The mock summon mode: the whole SUMMON feature (summoning, reading words,
// map energy edits, seed analysis and recording) answered in the app instead
// of by the engine, after short pauses so the panel's waiting states show.
// It changes the model exactly as the engine's answers would. Switched on for
// the whole run by the user default "VelmorinMockSummon" or the environment
// variable VELMORIN_MOCK_SUMMON set to exactly "1".

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace summon {

class SummonModel;

// True when the user default "VelmorinMockSummon" is true, else when the
// environment variable VELMORIN_MOCK_SUMMON is exactly "1".
bool mockSummonEnabled();

class MockSummon final : public QObject {
    Q_OBJECT

public:
    // Pauses, in seconds.
    static constexpr double midSongLanding = 1.0; // when no landing time is known
    static constexpr double landingMargin = 0.05;
    static constexpr double shortestLanding = 0.3;
    static constexpr double seedAnalysis = 0.9;
    static constexpr double seedFinish = 0.7;
    static constexpr int recordedBars = 8;

    // Parented to the model whose time base and state it uses.
    explicit MockSummon(SummonModel& model);

    // What the pretended engine plays: the last intent summoned or set on the
    // map.
    std::optional<engine::Intent> intent;
    // The last reading made in mock mode.
    std::optional<engine::ParseWire> lastParse;

    // A summon: lands at once on a fresh song, else after the landing time
    // (plus a little), at least 0.3 s later.
    void summon(const engine::Intent& intent, bool fresh);
    // Puts an intent into effect as if the engine had taken it; its arc stays
    // on the song map, since no engine will confirm it.
    void land(const engine::Intent& intent);

    // The seed's key and tempo read from its file name, 0.9 s later.
    void analyseSeed(const QString& path, bool recorded);

    // Eight pretend bars at the clock's tempo (at most 4 s each), each showing
    // another eighth of the waveform, then the finish.
    void startSeedRecording();
    // Ends a running recording's bars without finishing it.
    void cancelSeedRecording();
    bool recording() const { return recTask_.has_value(); }
    // The whole waveform, "analysing…", and 0.7 s later the recorded seed.
    void finishSeedRecording();

    // The pretend waveform of a seed recorded up to `progress` (0..1): 180
    // values, those past the progress zero.
    static QList<double> seedPeaks(double progress);

    // The recorded seed's fixed answer.
    static QString recordedPath();
    static engine::SeedDetected recordedDetected();

private:
    void recordBar(int bar);
    double barSeconds() const;

    SummonModel& model_;
    std::optional<engine::TimeBase::Handle> recTask_;
};

} // namespace summon
