/*
 * Computes the river's centre line and the wavering strands around it from the layout's nodes. A
 * strand is sampled over the span its slice covers, and each sample finds its segment, solves for
 * the river's height there and adds the lane's wave. A sample depends on x and not on the slice,
 * so neighbouring slices agree where they overlap. Nodes must be ordered by x.
 */
#include "songmap/model/MapRiver.h"

#include "songmap/model/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace songmap {

const std::array<Current::Lane, 6> Current::lanes{{
    {0, 2.2, 47, 0, 6, 2, 0, false, 1.0},
    {-3, 5.5, 83, 1.3, 5, 2, 0.37, false, 0.8},
    {3.5, 6.5, 61, 2.6, 4, 1, 0.71, true, 0.75},
    {-1, 9.5, 131, 4.1, 4, 2, 0.19, false, 0.6},
    {5, 11, 97, 5.2, 3, 1, 0.53, true, 0.55},
    {-6, 13, 173, 0.7, 2, 1, 0.88, true, 0.45},
}};

// Opacity rises as the bands get narrower.
const std::array<RiverBand, 4> riverBands{{
    {44, true, 0.025},
    {34, true, 0.03},
    {26, false, 0.035},
    {18, false, 0.045},
}};

namespace {

constexpr double kWindowMargin = 40;
constexpr double kStrandStep = 3;
constexpr double kTaper = 36;

// The segment around x: the last node at or left of x and the node after it.
std::pair<qsizetype, qsizetype> segmentAt(const QList<QPointF>& nodes, double x) {
    // Needs at least two nodes, or the clamp's upper bound turns negative. With nodes at x = 0,
    // 100, 200, x = 100 picks the segment 100 to 200; x = 200 and beyond is clamped to that same
    // last segment.
    const auto after =
        std::upper_bound(nodes.cbegin(), nodes.cend(), x,
                         [](double value, const QPointF& p) { return value < p.x(); });
    qsizetype a = (after - nodes.cbegin()) - 1;
    a = std::clamp<qsizetype>(a, 0, nodes.size() - 2);
    return {a, a + 1};
}

} // namespace

QPainterPath riverPath(const QList<QPointF>& nodes) {
    return smoothStepPath(nodes);
}

double riverHeightAt(const QList<QPointF>& nodes, double x) {
    if (nodes.size() < 2) {
        return nodes.isEmpty() ? 0.0 : nodes[0].y();
    }
    const auto [ia, ib] = segmentAt(nodes, x);
    const QPointF a = nodes[ia];
    const QPointF b = nodes[ib];
    const double dx = b.x() - a.x();
    // Nearly vertical segments take the right node's height, which avoids dividing by a tiny dx;
    // the negated test also catches NaN.
    if (!(dx > 0.5)) {
        return b.y();
    }
    const double u = (x - a.x()) / dx;
    double s = u;
    for (int step = 0; step < 4; ++step) {
        // x(s) = 1.5 s - 1.5 s^2 + s^3 along the segment's curve, x'(s) = 1.5 - 3 s + 3 s^2.
        const double f = 1.5 * s - 1.5 * s * s + s * s * s - u;
        // The slope is never below 0.75, its value at s = 0.5, so the division is sound. For u =
        // 0.25 the first step gives s = 0.2, and the result settles near 0.202, about 11% of the
        // rise.
        const double df = 1.5 - 3 * s + 3 * s * s;
        s -= f / df;
        s = std::isnan(s) ? 0.0 : std::clamp(s, 0.0, 1.0);
    }
    return a.y() + (b.y() - a.y()) * s * s * (3 - 2 * s);
}

double riverStrandY(const QList<QPointF>& nodes, const Current::Lane& lane, double x) {
    if (nodes.size() < 2) {
        return nodes.isEmpty() ? 0.0 : nodes[0].y();
    }
    const auto [ia, ib] = segmentAt(nodes, x);
    const QPointF a = nodes[ia];
    const QPointF b = nodes[ib];
    const double py = riverHeightAt(nodes, x);
    // The wave is halved at a node and full midway between nodes.
    const double d = std::min(x - a.x(), b.x() - x);
    // The easing distance is half the segment, held between 8 and 70. In a segment 100 wide, a
    // point 25 from a node has r = 0.5 and ease 0.75.
    const double h = std::clamp((b.x() - a.x()) / 2, 8.0, 70.0);
    const double r = std::min(d / h, 1.0);
    const double ease = 0.5 + 0.5 * r * r * (3 - 2 * r);
    // Strands fade in over the river's first 36 pt and out over its last.
    const double taper = std::clamp(
        std::min((x - nodes.first().x()) / kTaper, (nodes.last().x() - x) / kTaper), 0.0, 1.0);
    // The taper scales the lane's offset as well as its wave, so all strands meet the centre line
    // at both ends of the river.
    return py + taper * ease * (lane.off + lane.amp * std::sin(lane.phase + x / lane.wave));
}

std::optional<std::pair<double, double>> riverStrandSpan(const QList<QPointF>& nodes, double x0,
                                                         double sliceW) {
    if (nodes.size() < 2) {
        return std::nullopt;
    }
    const double xs = std::max(nodes.first().x(), x0 - kWindowMargin);
    const double xe = std::min(nodes.last().x(), x0 + sliceW + kWindowMargin);
    if (!(xs < xe)) {
        return std::nullopt;
    }
    return std::make_pair(xs, xe);
}

QPolygonF riverStrand(const QList<QPointF>& nodes, const Current::Lane& lane, double x0,
                      double sliceW) {
    QPolygonF strand;
    const auto span = riverStrandSpan(nodes, x0, sliceW);
    if (!span) {
        return strand;
    }
    const auto [xs, xe] = *span;
    // The last sample can fall just short of xe: a span from 260 to 480 gives 74 samples, ending
    // at 479.
    const auto samples = static_cast<qsizetype>(std::floor((xe - xs) / kStrandStep)) + 1;
    strand.reserve(samples);
    for (qsizetype i = 0; i < samples; ++i) {
        const double x = xs + kStrandStep * static_cast<double>(i);
        strand.append(QPointF(x, riverStrandY(nodes, lane, x)));
    }
    return strand;
}

} // namespace songmap
