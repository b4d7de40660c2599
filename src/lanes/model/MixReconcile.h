#pragma once

#include "engine/model/LaneModel.h"
#include "lanes/model/MixRecords.h"

#include <QHash>
#include <QList>

namespace lanes {

// Windows of the mixer overrides, in seconds.
inline constexpr double gainHoldAlways = 0.6; // the user's fader value shows regardless
inline constexpr double gainHoldAtMost = 2.0; // then the engine's value stands
inline constexpr double gainSettledDb = 0.05; // the engine reached the user's value
inline constexpr double toggleHoldAtMost = 1.5;

// How long a take toggle waits for the engine: three bars of four beats at
// the tempo (at least 30 bpm), plus one second.
double pendingToggleHold(double bpm);

// Merges the user's overrides into a lane list built from a snapshot, and
// drops the overrides the engine confirmed or that outlived their window.
// `gainPending`: the roles whose fader value still waits to be sent.
void reconcileOverrides(QList<engine::LaneModel>& lanes, MixOverrides& overrides,
                        const QHash<QString, double>& gainPending, double now);

// The pending take toggles that still wait: those whose take is still there,
// not yet switched as wanted and not older than the hold.
PendingToggles stillPending(const QList<engine::LaneModel>& lanes, const PendingToggles& pending,
                            double bpm, double now);

} // namespace lanes
