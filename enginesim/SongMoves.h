#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace enginesim {

// The simulated song's meter.
inline constexpr int kBeatsPerBar = 4;

// One lane of the simulated song.
struct LaneState {
    QString role;
    QString name;
    int variant = 0;
    int bars = 2; // loop length
    double gainDb = 0;
    double defaultDb = 0;
    bool mute = false;
    bool solo = false;

    bool operator==(const LaneState&) const = default;
};

// One lit key: what pressing it would do to the song.
struct MoveOption {
    QString label;
    QString move;
    QString why;
    QString hue;
    double energy = 0;
    QStringList added;   // lanes the move brings in
    QStringList removed; // lanes the move takes out
    QStringList swapped; // lanes that change their clip
    QStringList stackAfter;

    bool operator==(const MoveOption&) const = default;
};

// Lane roles in the order lanes are listed.
const QStringList& laneRoles();
int laneOrder(const QString& role);
double defaultGainDb(const QString& role);
// The display family of a move word, used as the key's colour hint.
QString moveFamily(const QString& move);

// A deterministic string hash (FNV-1a over UTF-16 code units).
quint64 stableHash(const QString& text);

LaneState makeLane(const QString& role, int variant);
QList<double> lanePeaks(quint64 seed, const LaneState& lane, int count = 64);

// Eight options for the given step, from the lanes now sounding and the song's energy.
// energyBias (-1..1) and wander (0..1) come from the knobs.
QList<MoveOption> makeOptions(quint64 seed, int step, const QList<LaneState>& lanes, double energy,
                              double energyBias, double wander);

} // namespace enginesim
