/*
 * Places a loop draft's bracket for a given moment and formats bar counts as text.
 */
#include "songmap/model/MapDraftRecords.h"

#include "engine/wire/DecimalText.h"

#include <cmath>

namespace songmap {

QPointF LoopDraft::shownSpan(double now) const {
    const QPointF whole(static_cast<double>(span.start), static_cast<double>(span.bars));
    if (!reqStart || !reqBars) {
        return whole;
    }
    if (!morphAt) {
        return {*reqStart, *reqBars};
    }
    const double t = (now - *morphAt) / morphSeconds;
    const double p = t < 0 ? 0 : std::min(t, 1.0);
    // Cubic ease-out: halfway through, p is 0.5 and e is 0.875, so a start asked at 4.5 and
    // snapped to 4 is drawn at 4.0625.
    const double e = 1 - std::pow(1 - p, 3);
    return {*reqStart + (whole.x() - *reqStart) * e, *reqBars + (whole.y() - *reqBars) * e};
}

QString barNumberText(double value) {
    if (std::floor(value) == value) {
        return engine::wire::printfFixed(value, 0);
    }
    return engine::wire::printfFixed(value, 1);
}

} // namespace songmap
