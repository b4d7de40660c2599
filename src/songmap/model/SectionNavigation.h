#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <optional>

// Moving through the song by its plan's sections: the arithmetic, free of
// any client state, so the transport's controls and their help agree.
namespace songmap {

// 0 and every plan section's start, once each, below songBars (below 1 when
// songBars is under 1), ascending.
QList<qint64> sectionStarts(const QList<engine::PlanSection>& plan, qint64 songBars);

// The name of the last plan section (in plan order) starting at or before
// bar; "the top" when there is none.
QString sectionNameAt(const QList<engine::PlanSection>& plan, qint64 bar);

// The largest start more than one bar behind the position (so within the
// first bar of a section goes to the one before), else 0.
qint64 previousStartBefore(const QList<qint64>& starts, double position);

// The first start past the position (with a 0.05-bar margin), if any.
std::optional<qint64> firstStartAfter(const QList<qint64>& starts, double position);

} // namespace songmap
