/*
 * Fills LaneModel values from engine lane records or from bare role and name pairs. Optional
 * fields get fallbacks here, with the role tables supplying the last-resort gain and telling take
 * lanes apart.
 */
#include "engine/model/LaneModel.h"

#include "engine/model/LaneTables.h"

namespace engine {

LaneModel laneModelFrom(const Lane& lane, const ServerDefaults& serverDefaults) {
    LaneModel m;
    m.role = lane.role;
    m.name = lane.name;
    m.peaks = lane.peaks;
    m.bars = lane.bars;
    // The lane's own default wins, then the server's for this role, then the built-in table, so
    // bass with neither gets -2.
    if (lane.defaultDb) {
        m.defaultDb = *lane.defaultDb;
    } else if (const auto it = serverDefaults.constFind(lane.role); it != serverDefaults.cend()) {
        m.defaultDb = *it;
    } else {
        m.defaultDb = roleDefaultGainDb(lane.role);
    }
    // Needs defaultDb settled first; hasMixer keeps whether a gain was reported, which the number
    // alone cannot tell.
    m.gainDb = lane.gainDb.value_or(m.defaultDb);
    m.hasMixer = lane.gainDb.has_value();
    m.mute = lane.mute.value_or(false);
    m.solo = lane.solo.value_or(false);
    m.pendingRemove = lane.pendingRemove.value_or(false);
    m.active = lane.active.value_or(true);
    m.passes = lane.passes.value_or(0);
    m.key = lane.detectedKey;
    m.pendingActive = lane.pendingActive;
    m.stretch = lane.stretch;
    // The flag is kept only for seed and take lanes.
    m.stretched = lane.stretched.value_or(false) &&
                  (lane.role == QLatin1String("seed") || youLaneNumber(lane.role).has_value());
    return m;
}

LaneModel laneModelFromLayer(const QString& role, const QString& name) {
    LaneModel m;
    m.role = role;
    m.name = name;
    m.bars = 2;
    m.gainDb = m.defaultDb = roleDefaultGainDb(role);
    return m;
}

std::optional<qsizetype> lastTakeLaneIndex(const QList<LaneModel>& lanes) {
    for (qsizetype i = lanes.size() - 1; i >= 0; --i) {
        // Tests presence, not value, so plain "you" with number 0 counts.
        if (youLaneNumber(lanes.at(i).role)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace engine
