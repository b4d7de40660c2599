#pragma once

#include "ActionReply.h"
#include "AudioSim.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace enginesim {

// One take the user recorded: a lane of its own ("you", "you1", …).
struct TakeLane {
    QString role;
    QString name;
    QList<double> peaks; // kPeaksPerBar per recorded bar, 0..1
    int bars = 1;
    int passes = 1;
    int step = 0; // the song step it was recorded at
    double gainDb = 0;
    bool mute = false;
    bool solo = false;
    bool active = true;
    std::optional<bool> pendingActive; // switches at the next bar line
    bool pendingRemove = false;        // goes at the next bar line

    bool operator==(const TakeLane&) const = default;
};

// The simulated recorder. "arm" waits for the next bar line, counts in for one bar, records
// from the bar after; "stop" ends the take at the next bar line, when it becomes a take lane
// whose peaks come from a generated voice-like signal (the same for the same seed). Each loop
// wrap while recording adds a pass. An engine without recording (the older-engine switch)
// answers the recording and device actions with 404 or 405 and sends none of their blocks.
class RecordingSim {
public:
    static constexpr int kPeaksPerBar = 16;
    static constexpr int kMaxPeaks = 4096;

    explicit RecordingSim(quint64 seed);

    // An older engine without recording: its actions answer `status` (404 or 405).
    void setUnsupported(int status) { unsupportedStatus_ = status; }
    bool supported() const { return unsupportedStatus_ == 0; }
    AudioSim& audio() { return audio_; }

    // A new, empty song: no takes, nothing armed. Device settings stay.
    void reset();

    // "rec", "take_branch" and the device actions; std::nullopt for any other name.
    // `playing`: the transport runs; `steps`: the song's committed steps so far.
    std::optional<ActionReply> act(const QString& name, const QJsonValue& value, bool playing,
                                   int steps);
    // The take-lane part of "track"; std::nullopt when `role` is no take of this song.
    std::optional<ActionReply> track(const QString& role, const QJsonObject& request);

    // Song time moves on by `beats` (loop jumps do not count).
    void advanceBeats(double beats);
    // A bar line: `wrapped` when a loop sent the playhead back, `songEnded` at the song's end.
    void onBarLine(bool wrapped, bool songEnded);

    // Adds "rec", "audio", "monitor" and "vocal_space" to a snapshot.
    void writeBlocks(QJsonObject& snapshot) const;
    // Appends the take lanes to a snapshot's "lanes" at song position `songBeats`.
    void appendLanes(QJsonArray& lanes, double songBeats, bool running, bool anySolo) const;
    bool anySolo() const;

    QString state() const { return state_; }
    const QList<TakeLane>& takes() const { return takes_; }
    const QList<double>& livePeaks() const { return livePeaks_; }

    // The recorded signal's peak in one kPeaksPerBar slice (0..1).
    double signalPeak(qint64 slice) const;

private:
    ActionReply rec(const QJsonValue& value, bool playing, int steps);
    ActionReply takeBranch(const QJsonValue& value);
    QString nextRole() const;
    void commitTake();
    bool youLive() const;

    quint64 seed_;
    int unsupportedStatus_ = 0;
    AudioSim audio_;
    QString state_ = QStringLiteral("idle");
    double clock_ = 0;      // beats since the engine started
    double phaseStart_ = 0; // when counting or recording began, on that clock
    QString target_;
    int passes_ = 0;
    int stepAtArm_ = 0;
    QList<double> livePeaks_;
    QList<TakeLane> takes_;
    int takesMade_ = 0;
};

} // namespace enginesim
