/*
 * Builds the song map and the status from one snapshot. Both functions fill a fresh value and keep
 * no state between calls, which lets the apply step compare a new map with the last one to notice
 * a change.
 */
#include "engine/model/SnapshotModels.h"

#include "engine/model/EnergyCurves.h"
#include "engine/wire/Snapshot.h"

#include <algorithm>

namespace engine {

SongMapModel songMapFrom(const Snapshot& snapshot, const QList<KeyOption>& options,
                         const QString& transport, const ListeningState& review) {
    SongMapModel m;
    // Clamped before planEnergyCurve uses it below, so a snapshot with 0 bars is treated as a
    // one-bar song.
    m.songBars = std::max<qint64>(snapshot.songBars, 1);
    m.plan = snapshot.plan;
    m.options = options;
    m.armed = snapshot.armed;
    m.bar = snapshot.bar;
    m.section = snapshot.section;
    m.transport = transport;
    m.songComplete = snapshot.songComplete.value_or(false);
    // Listening back comes from the client's own state, not from snapshot.review.
    m.reviewing = review.active;
    m.frontier = review.frontier;
    m.atFrontier = review.atFrontier;
    if (snapshot.map) {
        m.path = indexedPathSteps(snapshot.map->path);
        m.ghosts = snapshot.map->ghosts;
        m.loop = snapshot.map->loop;
        m.energy = smoothEnergyCurve(snapshot.map->energy);
        m.synthetic = false;
    } else {
        // Ghosts and loop stay empty here, as only a map block carries them.
        m.synthetic = true;
        m.energy = planEnergyCurve(snapshot.plan, m.songBars);
        m.path = pathFromHistory(snapshot.history);
    }
    return m;
}

EngineStatus engineStatusFrom(const Snapshot& snapshot, const QString& lastLog) {
    EngineStatus s;
    s.underruns = snapshot.underruns;
    s.latencyMs = snapshot.latencyMs;
    s.lastLog = lastLog;
    s.section = snapshot.section;
    s.sectionStart = snapshot.sectionStart;
    s.sectionBars = snapshot.sectionBars;
    s.cfg = snapshot.cfg;
    s.newFields = snapshot.map.has_value() && snapshot.lanes.has_value();
    return s;
}

} // namespace engine
