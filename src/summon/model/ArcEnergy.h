#pragma once

// The energy arc against the song: its sections, spread over the bars, and
// the engine's per-bar energy averaged back into sections.

#include "engine/model/SongMapModel.h"
#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <optional>

namespace summon {

// The plan's sections with bars, when there are `count` of them (without a
// count: all of them, or 9 when the plan is empty); else `count` equal
// slices of the song, each named after the plan section holding its start
// and at least one bar long. A count of 0 or less gives no sections.
QList<engine::PlanSection> arcSections(const engine::SongMapModel& map,
                                       std::optional<qint64> count = std::nullopt);

// One value per bar: each section's arc value over its bars, the last value
// (0.3 for an empty arc) elsewhere, then smoothed.
QList<double> perBarEnergy(const engine::SongMapModel& map, const QList<double>& arc);

// One energy per section of `count`: the mean of the engine's samples over
// the section's bars (at least one sample), or the section name's typical
// energy when the engine sent none.
QList<double> sectionEnergyFromServer(const engine::SongMapModel& map,
                                      const QList<double>& serverEnergy, qint64 count);

} // namespace summon
