#pragma once

#include "engine/model/LaneModel.h"

#include <QList>
#include <QString>
#include <optional>

// The small rules of take lanes that several views share: display order, the
// lane the next recording goes into, and whether it overdubs. A take role is
// what engine::isTakeRole says (the fader icon asks the same).
namespace lanes {

struct RecUI;

// Palette lanes in the engine's order, then the take lanes by their number
// ("you" first, you2 before you10); stable for equal numbers.
QList<engine::LaneModel> orderedLanes(const QList<engine::LaneModel>& lanes);

// The take lanes of `lanes`, in display order.
QList<engine::LaneModel> takeLanes(const QList<engine::LaneModel>& lanes);

// The next recording overdubs an existing take: the engine's word when it
// gave one, else only with a loop set and a pass recorded.
bool wantsOverdub(const RecUI& rec, bool hasLoop);

// The role a new take lane gets: the engine's next role; "you" while that is
// the song's only take; else the first free you1, you2, …
QString nextTakeRole(const QList<engine::LaneModel>& lanes, const RecUI& rec);

// The role the next recording goes into.
QString recTargetRole(const QList<engine::LaneModel>& lanes, const RecUI& rec, bool hasLoop);

} // namespace lanes
