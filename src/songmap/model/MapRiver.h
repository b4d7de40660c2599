#pragma once

// The river of committed steps: the smooth path through the nodes, its bands,
// and the six current lanes whose strands waver around it. The static layer
// draws the strands still; the live overlay lets particles flow along the
// same lanes.

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <array>
#include <optional>
#include <utility>

namespace songmap {

struct Current {
    struct Lane {
        double off = 0;      // offset from the river's centre, points
        double amp = 0;      // wave amplitude, points
        double wave = 1;     // the wave's phase advances by x / wave
        double phase = 0;    // radians
        int perBar = 0;      // live overlay: particles per bar
        int speed = 0;       // live overlay
        double shift = 0;    // live overlay
        bool violet = false; // violet, else cyan
        double bright = 0;   // brightness weight

        // The still strand's opacity: 0.14 + 0.2 bright.
        double opacity() const { return 0.14 + 0.2 * bright; }

        bool operator==(const Lane&) const = default;
    };

    static const std::array<Lane, 6> lanes;
};

// One soft band of the river: stroked with round caps and joins.
struct RiverBand {
    double width = 0;
    bool violet = false; // else cyan
    double opacity = 0;
};
// Widest first: 44, 34, 26, 18.
extern const std::array<RiverBand, 4> riverBands;

// The river: the smooth step path through the layout's nodes.
QPainterPath riverPath(const QList<QPointF>& nodes);

// The river's height at x, between the two nodes around it, following the
// step curve (four Newton steps for its parameter). Needs two nodes or more.
double riverHeightAt(const QList<QPointF>& nodes, double x);

// The part of the river whose strands a slice draws: from max(first node,
// x0 - 40) to min(last node, x0 + sliceW + 40); none when it is empty or
// there are fewer than two nodes.
std::optional<std::pair<double, double>> riverStrandSpan(const QList<QPointF>& nodes, double x0,
                                                         double sliceW);

// One lane's strand for a slice, sampled every 3 pt over riverStrandSpan;
// empty when there is nothing to draw.
QPolygonF riverStrand(const QList<QPointF>& nodes, const Current::Lane& lane, double x0,
                      double sliceW);

// One strand sample at x (x inside the river).
double riverStrandY(const QList<QPointF>& nodes, const Current::Lane& lane, double x);

} // namespace songmap
