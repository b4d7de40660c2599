#pragma once

#include "engine/model/LaneModel.h"

#include <QList>
#include <QPointF>
#include <QString>

// A lane's loop as a mirrored outline in unit space: x 0 to 1 along the
// loop, y -1 to 1 around the centre line, amplitudes on a square-root scale
// and never thinner than 0.015 of the half-height.
namespace lanes {

// The closed outline's corners in order (the path closes back to the first).
QList<QPointF> peakOutline(const QList<double>& peaks, bool loop);

// The change signature of one lane's peaks: role, name, count, first, last
// and sum. A change that leaves all of them alone does not redraw the lane.
QString rowSignature(const engine::LaneModel& lane);

} // namespace lanes
