/*
 * Finds the squared distance from pixel centres to the nearest segment of a set of polylines. The
 * constructor filters the points and sizes a grid over the area in reach, then sweepLine surrounds
 * each segment with a quad and sweep walks that quad row by row, keeping the smaller distance
 * where quads overlap. The pixel buffer starts with arbitrary contents, so touch must widen a
 * row's span before sweep writes there, and only pixels inside the spans in m_rows may be read.
 * Buffers pass from one object to the next through a list kept per thread.
 */
#include "songmap/view/PolylineDistance.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace songmap {

namespace {

// The direction from a to b turned a quarter, at length 1: for a step of (3, 4) it is (-0.8, 0.6).
// Coinciding points give (0, 1) instead of a division by zero.
QPointF unitNormal(const QPointF& a, const QPointF& b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
}

double dot(const QPointF& a, const QPointF& b) {
    return a.x() * b.x() + a.y() * b.y();
}

// `capacity` is the size the buffer was allocated with, which may exceed what its current user
// asked for; it has to travel with the data so that later requests are matched against the true
// size.
struct Spare {
    std::unique_ptr<float[]> data;
    std::size_t capacity = 0;
};

// The buffers this thread's distances gave back, for the next ones.
thread_local std::vector<Spare> spares;
constexpr std::size_t kMostSpares = 4;

// Hands out the first spare that is large enough, not the closest fit, and allocates only when
// none is. Either way the floats hold old or indeterminate values, so the caller may not read one
// before writing it.
Spare takeSpare(std::size_t size) {
    for (auto it = spares.begin(); it != spares.end(); ++it) {
        if (it->capacity >= size) {
            Spare spare = std::move(*it);
            spares.erase(it);
            return spare;
        }
    }
    return {std::make_unique_for_overwrite<float[]>(size), size};
}

} // namespace

// Gives the buffer to the list of the thread running the destructor. An object whose constructor
// returned early has no buffer and adds nothing.
PolylineDistance::~PolylineDistance() {
    if (m_squared == nullptr) {
        return;
    }
    if (spares.size() >= kMostSpares) {
        // Keep the largest.
        const auto smallest =
            std::min_element(spares.begin(), spares.end(), [](const Spare& a, const Spare& b) {
                return a.capacity < b.capacity;
            });
        // With the list full, a buffer no larger than the smallest spare is not kept: m_squared
        // frees it on return. Otherwise it takes the smallest one's place.
        if (smallest->capacity >= m_capacity) {
            return;
        }
        spares.erase(smallest);
    }
    spares.push_back({std::move(m_squared), m_capacity});
}

PolylineDistance::PolylineDistance(const QList<QPolygonF>& lines, double reach, const QRect& clip,
                                   bool roundCaps)
    : m_reach(reach)
    , m_roundCaps(roundCaps)
    , m_clip(clip) {
    QList<QPolygonF> kept;
    QRectF bounds;
    // Non-finite points are dropped, as are points within 1e-6 of the last one kept, since so
    // short a segment has no dependable direction. A line left with fewer than two points is
    // ignored.
    for (const QPolygonF& line : lines) {
        QPolygonF points;
        points.reserve(line.size());
        for (const QPointF& p : line) {
            if (std::isfinite(p.x()) && std::isfinite(p.y()) &&
                (points.isEmpty() || QLineF(points.last(), p).length() > 1e-6)) {
                points.append(p);
            }
        }
        if (points.size() >= 2) {
            bounds |= points.boundingRect();
            kept.append(points);
        }
    }
    // Returning here leaves the height and tile count at 0, so top() equals bottom() and readers
    // find no rows. Writing the test as !(reach > 0) also catches a NaN reach.
    if (kept.isEmpty() || !(reach > 0) || !std::isfinite(reach) || clip.isEmpty()) {
        return;
    }
    // No pixel farther than `reach` outside the points' bounds can be in reach, so cutting longer
    // corner offsets off at this area loses nothing. The extra pixel is a margin for rounding.
    const QRect area = bounds.adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1)
                           .toAlignedRect()
                           .intersected(clip);
    if (area.isEmpty()) {
        return;
    }
    m_clip = area;
    m_top = area.top();
    m_height = area.height();
    m_width = area.width();
    // Rounded up so that a partial last column gets a tile: a width of 300 gives (300 + 127) / 128
    // = 3.
    m_tiles = (m_width + kTileWidth - 1) / kTileWidth;
    // Every span starts out empty, which is what marks the recycled buffer's contents as unset.
    m_rows.assign(static_cast<std::size_t>(m_height) * static_cast<std::size_t>(m_tiles), Row{});
    Spare spare =
        takeSpare(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(area.height()));
    m_squared = std::move(spare.data);
    m_capacity = spare.capacity;
    for (const QPolygonF& points : kept) {
        sweepLine(points);
    }
}

void PolylineDistance::sweepLine(const QPolygonF& points) {
    const double reach = m_reach;
    // The offset from each point to the edges of its segments' bands: along
    // the bisector of the two segments meeting there, long enough to reach
    // `reach` from both (at most twice that at sharp corners).
    const qsizetype n = points.size();
    std::vector<QPointF> offsets(static_cast<std::size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        const QPointF after = k + 1 < n ? unitNormal(points[k], points[k + 1]) : QPointF();
        const QPointF before = k > 0 ? unitNormal(points[k - 1], points[k]) : QPointF();
        QPointF bisector = k == 0 ? after : k == n - 1 ? before : before + after;
        const double length = std::hypot(bisector.x(), bisector.y());
        // When the line doubles back, the two normals cancel and the sum has no direction, so one
        // segment's normal stands in.
        bisector = length > 1e-9 ? bisector / length : (k == 0 ? after : before);
        // `along` is the cosine of half the turn. For a right-angle turn it is 0.707, so a reach
        // of 10 gives an offset 14.14 long, which lies 10 from both segments' lines. The floor of
        // 0.5 takes over for turns beyond 120 degrees.
        const double along = std::max(dot(bisector, k + 1 < n ? after : before), 0.5);
        offsets[static_cast<std::size_t>(k)] = bisector * (reach / along);
    }
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const QPointF& oa = offsets[static_cast<std::size_t>(k)];
        const QPointF& ob = offsets[static_cast<std::size_t>(k + 1)];
        const QPointF quad[4] = {points[k] - oa, points[k + 1] - ob, points[k + 1] + ob,
                                 points[k] + oa};
        sweep(points[k], points[k + 1], quad);
    }
    // The round caps beyond the ends.
    const auto cap = [this, reach](const QPointF& end, const QPointF& inner) {
        const QPointF normal = unitNormal(inner, end) * reach;
        const QPointF out = QPointF(normal.y(), -normal.x()); // along inner -> end
        const QPointF quad[4] = {end - normal, end + normal, end + normal + out,
                                 end - normal + out};
        // The quad lies beyond the end, but the distance is still taken to the segment. The
        // projection clamps to the end point there, which makes the distances circular around it.
        sweep(inner, end, quad);
    };
    if (m_roundCaps) {
        cap(points.first(), points[1]);
        cap(points.last(), points[n - 2]);
    }
}

// Makes pixels [from, to) of row y readable, setting those not yet in a span to `far` so that a
// later minimum takes the first real distance. Needs from < to, both within the clip. With the
// clip starting at 0, 120 to 140 is split into [120, 128) in tile 0 and [128, 140) in tile 1.
void PolylineDistance::touch(int y, int from, int to) {
    float* values = valuesOf(y);
    constexpr float far = std::numeric_limits<float>::max();
    const int firstTile = (from - m_clip.left()) / kTileWidth;
    const int lastTile = (to - 1 - m_clip.left()) / kTileWidth;
    for (int tile = firstTile; tile <= lastTile; ++tile) {
        const int tileLeft = m_clip.left() + tile * kTileWidth;
        const int a = std::max(from, tileLeft);
        const int b = std::min(to, tileLeft + kTileWidth);
        Row& row = m_rows[rowIndex(y, tile)];
        if (row.left == row.right) {
            std::fill(values + a, values + b, far);
            row.left = a;
            row.right = b;
            continue;
        }
        // A span has no holes, so the gap up to the old span is filled too: [10, 20) touched with
        // [30, 40) becomes [10, 40), with 20 to 29 set to `far`. Pixels already in the span keep
        // their distances.
        if (a < row.left) {
            std::fill(values + a, values + row.left, far);
            row.left = a;
        }
        if (b > row.right) {
            std::fill(values + row.right, values + b, far);
            row.right = b;
        }
    }
}

void PolylineDistance::sweep(const QPointF& a, const QPointF& b, const QPointF (&quad)[4]) {
    // The quad's edges, each from its lower y to its higher, with the x at
    // the lower end and the change of x along y: a row's extent then needs
    // no division.
    struct Edge {
        double top = 0;
        double bottom = 0;
        double x = 0;      // at top
        double slope = 0;  // x per y
        double otherX = 0; // at bottom
    };
    Edge edges[4];
    double minY = quad[0].y();
    double maxY = quad[0].y();
    for (int e = 0; e < 4; ++e) {
        const QPointF& p = quad[e];
        const QPointF& q = quad[(e + 1) % 4];
        const bool down = p.y() <= q.y();
        const QPointF& upper = down ? p : q;
        const QPointF& lower = down ? q : p;
        const double span = lower.y() - upper.y();
        edges[e] = {upper.y(), lower.y(), upper.x(),
                    span < 1e-12 ? 0.0 : (lower.x() - upper.x()) / span, lower.x()};
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Rows outside the grid are cut off here, since touch and valuesOf do not check y. A quad
    // wholly above or below leaves firstRow past lastRow and the loop does not run.
    const int firstRow = std::max(static_cast<int>(std::floor(minY)), m_top);
    const int lastRow = std::min(static_cast<int>(std::ceil(maxY)), bottom()) - 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    const double inverse = length2 > 0 ? 1 / length2 : 0;
    const auto fdx = static_cast<float>(dx);
    const auto fdy = static_cast<float>(dy);
    const auto step = static_cast<float>(dx * inverse);
    for (int y = firstRow; y <= lastRow; ++y) {
        // The quad's extent within the row's band [y, y + 1].
        const double y0 = y;
        const double y1 = y + 1.0;
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        for (const Edge& e : edges) {
            const double lo = std::max(e.top, y0);
            const double hi = std::min(e.bottom, y1);
            if (lo > hi) {
                continue;
            }
            // A level edge has no usable slope, so both its ends count towards the extent.
            if (e.bottom - e.top < 1e-12) {
                left = std::min({left, e.x, e.otherX});
                right = std::max({right, e.x, e.otherX});
                continue;
            }
            const double xa = e.x + (lo - e.top) * e.slope;
            const double xb = e.x + (hi - e.top) * e.slope;
            left = std::min({left, xa, xb});
            right = std::max({right, xa, xb});
        }
        if (left > right) {
            continue;
        }
        // Rounded outwards to whole pixels: an extent of 3.2 to 6.1 gives pixels 3 up to 7,
        // exclusive. QRect::right() is the last pixel inside, hence the + 1.
        const int from = std::max(static_cast<int>(std::floor(left)), m_clip.left());
        const int to = std::min(static_cast<int>(std::ceil(right)), m_clip.right() + 1);
        if (from >= to) {
            continue;
        }
        touch(y, from, to);
        float* values = valuesOf(y);
        // Along the row the projection onto the segment grows by a fixed step.
        const auto ry = static_cast<float>(y + 0.5 - a.y());
        const auto rx0 = static_cast<float>(from + 0.5 - a.x());
        // Computed in double and relative to `a`, so that large coordinates do not cost the floats
        // below their precision.
        const auto along0 =
            static_cast<float>(((from + 0.5 - a.x()) * dx + (y + 0.5 - a.y()) * dy) * inverse);
        float* out = values + from;
        const int count = to - from;
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time (the compiler keeps the clamps and the
        // minimum as branches, which it cannot vectorize).
        const __m128 lanes = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 vStep = _mm_set1_ps(step);
        const __m128 vAlong0 = _mm_set1_ps(along0);
        const __m128 vRx0 = _mm_set1_ps(rx0);
        const __m128 vRy = _mm_set1_ps(ry);
        const __m128 vDx = _mm_set1_ps(fdx);
        const __m128 vDy = _mm_set1_ps(fdy);
        for (; i + 4 <= count; i += 4) {
            const __m128 fi = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), lanes);
            __m128 t = _mm_add_ps(vAlong0, _mm_mul_ps(vStep, fi));
            t = _mm_min_ps(_mm_max_ps(t, zero), one);
            const __m128 ex = _mm_sub_ps(_mm_add_ps(vRx0, fi), _mm_mul_ps(t, vDx));
            const __m128 ey = _mm_sub_ps(vRy, _mm_mul_ps(t, vDy));
            const __m128 d = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
            _mm_storeu_ps(out + i, _mm_min_ps(_mm_loadu_ps(out + i), d));
        }
#endif
        // Takes the pixels left over from the groups of four, or all of them without SSE2. For a
        // segment from (0, 0) to (10, 0), pixel 4 of row 2 has t = 0.45, ex = 0 and ey = 2.5, so
        // 6.25 is stored unless a smaller value is there.
        for (; i < count; ++i) {
            const auto fi = static_cast<float>(i);
            const float t = std::clamp(along0 + step * fi, 0.0f, 1.0f);
            const float ex = rx0 + fi - t * fdx;
            const float ey = ry - t * fdy;
            out[i] = std::min(out[i], ex * ex + ey * ey);
        }
    }
}

void PolylineDistance::copyRow(int y, int left, int right, float far, float* out) const {
    if (right <= left) {
        return;
    }
    // Filled before anything else, so rows outside the grid and pixels outside the spans come out
    // as `far`. `out` needs room for right - left floats.
    std::fill(out, out + (right - left), far);
    if (y < m_top || y >= bottom()) {
        return;
    }
    const int clipLeft = m_clip.left();
    // The range is one tile wider on each side than the division gives, because division truncates
    // towards zero when `left` lies before the clip. Surplus tiles cost nothing: the span limits
    // below leave them no pixels to copy.
    const int firstTile = std::max((left - clipLeft) / kTileWidth - 1, 0);
    const int lastTile = std::min((right - clipLeft) / kTileWidth + 1, m_tiles - 1);
    const float* values = valuesOf(y);
    for (int tile = firstTile; tile <= lastTile; ++tile) {
        const Row& r = m_rows[rowIndex(y, tile)];
        const int a = std::max(r.left, left);
        const int b = std::min(r.right, right);
        for (int x = a; x < b; ++x) {
            out[x - left] = std::min(values[x], far);
        }
    }
}

} // namespace songmap
