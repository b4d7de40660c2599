#pragma once

#include "engine/model/ClientReadings.h"
#include "engine/model/EngineStatus.h"
#include "engine/model/KeyOption.h"
#include "engine/model/SongMapModel.h"

namespace engine {

struct Snapshot;

// The song map of a snapshot, with the keys built for it, the transport the
// client publishes and listening back as the review applier left it. Without
// a map block, the map is derived from the plan and the history.
SongMapModel songMapFrom(const Snapshot& snapshot, const QList<KeyOption>& options,
                         const QString& transport, const ListeningState& review);

// The footer's status of a snapshot, with its newest readable log line.
EngineStatus engineStatusFrom(const Snapshot& snapshot, const QString& lastLog);

} // namespace engine
