#pragma once

#include "ActionReply.h"
#include "AtmosSim.h"
#include "LibrarySim.h"
#include "RecordingSim.h"
#include "ReviewSim.h"
#include "SongFilesSim.h"
#include "SongMoves.h"
#include "SummonSim.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace enginesim {

// The simulated song: a deterministic stand-in for the engine's musical state. Time only moves
// through advance(), so tests can drive it without a clock.
class Song {
public:
    explicit Song(quint64 seed);
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    // Moves the playhead by the given wall-clock seconds; commits an armed move at the next
    // bar line, wraps inside a loop and ends the song at its last bar.
    void advance(double seconds);

    // The whole state as the engine's snapshot message (without the "engine" block).
    QJsonObject snapshot() const;

    // Runs one song action; returns std::nullopt for a name this song does not know.
    std::optional<ActionReply> act(const QString& name, const QJsonValue& value);

    void setReady(bool ready) { ready_ = ready; }
    void setBpm(double bpm) { bpm_ = bpm; }
    // Reports an export as rendering until the export action runs.
    void startRendering();
    // Puts the transport to "stopped" without clearing the song.
    void stopTransport() { transport_ = QStringLiteral("stopped"); }
    void setOutDir(const QString& folder) { outDir_ = folder; }
    // Exports are reported without their length ("seconds").
    void setExportWithoutSeconds(bool without) { exportWithoutSeconds_ = without; }
    // Every mix is written to velmorin-mix.wav, replacing the last one.
    void setExportOverwrite(bool overwrite) { exportOverwrite_ = overwrite; }
    // At most `steps` steps (0: no limit): a step beyond them drops the oldest, so that the
    // song's structure stays the same size over a long run.
    void setHeldSteps(int steps) { heldSteps_ = steps; }
    // The options get new labels at every bar line (a running number after each), as an
    // engine that ranks its options again each bar.
    void setFreshLabels(bool fresh) { freshLabels_ = fresh; }
    // An older engine, without listening back and ATMOS.
    void withoutReviewAndAtmos() {
        review_.setSupported(false);
        atmos_.setSupported(false);
    }
    QString outDir() const { return outDir_; }

    int bar() const;
    double beats() const { return beats_; }
    QString transport() const { return transport_; }
    std::optional<int> armed() const { return armed_; }
    int songBars() const { return songBars_; }
    qsizetype steps() const { return history_.size(); }
    const QList<LaneState>& lanes() const { return lanes_; }
    const QList<MoveOption>& options() const { return options_; }
    LibrarySim& library() { return library_; }
    RecordingSim& recording() { return recording_; }
    int frontier() const { return frontier_; }

    // The song as its song file holds it, and back; restoring gives the reason it could not
    // (SongState.cpp). The song files themselves: SongFilesSim.
    QJsonObject saveState() const;
    QString restoreState(const QJsonObject& state);
    SongFilesSim& files() { return *files_; }
    SummonSim& summon() { return summon_; }

private:
    friend class ReviewSim;
    friend class AtmosSim;
    friend class SummonSim;

    struct Section {
        QString name;
        int start = 0;
        int bars = 0;
    };
    struct Step {
        int bar = 0;
        MoveOption option;
        QString section;
        QStringList ghosts;
        QList<LaneState> lanesBefore;
        double energyBefore = 0;
    };
    struct Loop {
        int start = 0;
        int bars = 4;
    };
    struct ExportState {
        QString state = QStringLiteral("idle");
        QString path;
        double seconds = 0;
        QString error;
        QStringList stems;
        QString folder;
    };

    void reset();
    void rebuildPlan();
    void refreshOptions();
    void commit(int index, int atBar);
    void onBarLine(int newBar);
    void log(const QString& line);
    Section sectionAt(int bar) const;
    double sectionEnergy(const QString& name) const;
    QList<double> energyCurve() const;

    ActionReply press(const QJsonValue& value);
    ActionReply undo();
    ActionReply transportAction(const QString& name);
    ActionReply seek(const QJsonValue& value);
    ActionReply loop(const QJsonValue& value);
    ActionReply pad(const QJsonValue& value);
    ActionReply knob(const QJsonValue& value);
    ActionReply exportMix(const QJsonValue& value);
    ActionReply prefs(const QJsonValue& value);
    ActionReply track(const QJsonValue& value); // MixSim.cpp

    quint64 seed_;
    double bpm_ = 96;
    QString key_;
    bool minor_ = true;
    int songBars_ = 64;
    bool ready_ = true;

    double beats_ = 0;
    int frontier_ = 0; // furthest bar reached
    QString transport_ = QStringLiteral("playing");
    bool songComplete_ = false;
    std::optional<int> armed_;
    std::optional<Loop> loop_;
    int barFlash_ = 0;
    int heldSteps_ = 0;
    bool freshLabels_ = false;
    quint64 labelRound_ = 0; // bar lines passed, for fresh labels

    double energy_ = 0.4;
    double knobEnergy_ = 0.5;
    double knobWander_ = 0.5;
    double knobTone_ = 0;

    QList<Section> plan_;
    QList<LaneState> lanes_;
    QList<MoveOption> options_;
    QList<Step> history_;
    QStringList log_;
    ExportState export_;
    QString outDir_;
    bool exportWithoutSeconds_ = false;
    bool exportOverwrite_ = false;
    ReviewSim review_;
    AtmosSim atmos_;
    LibrarySim library_;
    RecordingSim recording_{seed_};
    std::unique_ptr<SongFilesSim> files_ = std::make_unique<SongFilesSim>();
    SummonSim summon_{*this};
};

} // namespace enginesim
