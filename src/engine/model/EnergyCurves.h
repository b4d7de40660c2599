#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QList>

namespace engine {

// Weighted mean over five neighbours (weights 1, 2, 3, 2, 1, only the
// neighbours that exist); fewer than three values come back unchanged.
QList<double> smoothEnergyCurve(const QList<double>& values);

// Typical energy of a section by its name (any letter case); 0.4 when the
// name is not known.
double sectionEnergyGuess(const QString& name);

// Energy per bar guessed from the section plan, for engines that send no
// map: 0.35 outside the plan, each section's guess inside, then a plain
// five-bar moving mean. Empty for a song of no bars.
QList<double> planEnergyCurve(const QList<PlanSection>& plan, qint64 songBars);

// Steps without a number get their position in the list.
QList<PathStep> indexedPathSteps(const QList<PathStep>& steps);

// The song's path rebuilt from its history, for engines that send no map.
QList<PathStep> pathFromHistory(const QList<HistoryItem>& history);

} // namespace engine
