/*
 * Turns a lane's peaks into a closed shape by laying out the upper edge first and then walking it
 * backwards with y negated, and condenses the same peaks into a string that tells whether to
 * redraw.
 */
#include "lanes/model/PeakOutline.h"

#include <algorithm>
#include <cmath>

namespace lanes {

namespace {

// NaN counts as silence; 0.25 gives -0.5 and 0 gives -0.015.
double height(double v) {
    const double clamped = std::isnan(v) ? 0.0 : std::min(std::max(v, 0.0), 1.0);
    return -std::max(std::sqrt(clamped), 0.015);
}

QString number(double v) {
    return QString::number(v, 'g', 17);
}

} // namespace

QList<QPointF> peakOutline(const QList<double>& peaks, bool loop) {
    if (peaks.isEmpty()) {
        return {QPointF(0, 0), QPointF(1, 0)};
    }
    const qsizetype n = peaks.size();
    // A loop leaves room for its closing point at x 1: four peaks step by 1/4, without a loop by
    // 1/3. The floor of 1 keeps a single peak from dividing by zero.
    const double d = static_cast<double>(std::max<qsizetype>(loop ? n : n - 1, 1));
    QList<QPointF> top;
    top.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        top.append(QPointF(static_cast<double>(i) / d, height(peaks.at(i))));
    }
    if (loop) {
        top.append(QPointF(1, top.first().y()));
    }
    QList<QPointF> out;
    out.reserve(top.size() * 2 + 2);
    out.append(QPointF(0, 0));
    out.append(top);
    out.append(QPointF(top.last().x(), 0));
    for (qsizetype i = top.size() - 1; i >= 0; --i) {
        out.append(QPointF(top.at(i).x(), -top.at(i).y()));
    }
    return out;
}

QString rowSignature(const engine::LaneModel& lane) {
    double sum = 0;
    for (double v : lane.peaks) {
        sum += v;
    }
    const double first = lane.peaks.isEmpty() ? -1.0 : lane.peaks.first();
    const double last = lane.peaks.isEmpty() ? -1.0 : lane.peaks.last();
    return lane.role + u'|' + lane.name + u'|' + QString::number(lane.peaks.size()) + u'|' +
           number(first) + u'|' + number(last) + u'|' + number(sum);
}

} // namespace lanes
