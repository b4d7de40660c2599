#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <optional>

// The map's hint pills: their texts, their lifetimes, and the song length an
// ⌥-click beyond the composed bars asks for.
namespace songmap {

inline constexpr double notThereYetSeconds = 2.6;
inline constexpr double lengthSetSeconds = 3.0;
inline constexpr double dragHintSeconds = 3.2;
inline constexpr int dragHintShownAtMost = 2;

QString notThereYetText();
QString lengthSetText(qint64 bars);
QString dragHintText();

// The song length for an ⌥-click at `bar` (counted from 0): the plan's
// section boundary or the song's length nearest to bar + 1 among those within
// 16..256 bars that keep every composed bar (more than limit + 1), else
// bar + 1 held within 16..256. Nothing when even that would cut into the
// bars already composed (`limit` is the last bar one can listen to).
std::optional<qint64> lengthFromMap(const QList<engine::PlanSection>& plan, qint64 songBars,
                                    qint64 limit, qint64 bar);

} // namespace songmap
