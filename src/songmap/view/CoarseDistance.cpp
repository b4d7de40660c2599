#include "songmap/view/CoarseDistance.h"

#include <QTransform>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace songmap {

namespace {

// Where nothing was measured; three times it plus more stays finite.
constexpr float kFar = 1e30f;

int halfDown(int v) {
    return v >> 1; // rounds towards minus infinity
}

QList<QPolygonF> halved(const QList<QPolygonF>& lines) {
    QList<QPolygonF> out;
    out.reserve(lines.size());
    const QTransform half = QTransform::fromScale(0.5, 0.5);
    for (const QPolygonF& line : lines) {
        out.append(half.map(line));
    }
    return out;
}

QRect coarseClip(const QRect& clip) {
    if (clip.isEmpty()) {
        return {};
    }
    return QRect(QPoint(halfDown(clip.left()) - 1, halfDown(clip.top()) - 1),
                 QPoint(halfDown(clip.right()) + 1, halfDown(clip.bottom()) + 1));
}

// Interpolating n², n the distance across a straight line, at a quarter of
// a coarse pixel from the nearest grid point along each axis overshoots by
// 3/16 coarse pixel² (whatever the line's direction): 0.75 pixel², taken
// off, so straight stretches come out exact; round ends keep as much again.
constexpr float kBias = 0.75f;

} // namespace

// A coarse pixel c covers fine pixels 2c and 2c + 1 and has its centre
// between them: fine pixel 2c lies a quarter of a coarse pixel before c's
// centre, 2c + 1 a quarter after. Every fine pixel within `reach` has its
// four coarse neighbours within reach / 2 + 1.5 coarse pixels.
CoarseDistance::CoarseDistance(const QList<QPolygonF>& lines, double reach, const QRect& clip)
    : m_reach(reach)
    , m_clip(clip)
    , m_coarse(halved(lines), reach / 2 + 1.5, coarseClip(clip)) {}

bool CoarseDistance::gather(int cy, int tile, int& left, int& right) {
    const auto [la, ra] = m_coarse.span(cy, tile);
    const auto [lb, rb] = m_coarse.span(cy + 1, tile);
    if (la == ra && lb == rb) {
        return false;
    }
    const int l = la == ra ? lb : lb == rb ? la : std::min(la, lb);
    const int r = la == ra ? rb : lb == rb ? ra : std::max(ra, rb);
    // Fine pixels outside [2 l, 2 r) lean on an unmeasured neighbour for
    // three quarters of their value: always out of reach.
    left = std::max(2 * l, m_clip.left());
    right = std::min(2 * r, m_clip.right() + 1);
    if (left >= right) {
        return false;
    }
    m_c0 = halfDown(left) - 1;
    const int c1 = halfDown(right - 1) + 2;
    const auto count = static_cast<std::size_t>(c1 - m_c0);
    m_upper.resize(count);
    m_lower.resize(count);
    m_columns.resize(count);
    m_coarse.copyRow(cy, m_c0, c1, kFar, m_upper.data());
    m_coarse.copyRow(cy + 1, m_c0, c1, kFar, m_lower.data());
    return true;
}

void CoarseDistance::interpolate(bool lower, int left, int right) {
    const int c0 = m_c0;
    const std::size_t count = m_columns.size();
    // Fine row 2 cy + 1 lies a quarter below row cy's centre, 2 cy + 2 a
    // quarter above row cy + 1's. Times four: squared coarse pixels are four
    // squared fine pixels, and the column blend below divides by four.
    const float wu = lower ? 1.0f : 3.0f;
    const float wl = lower ? 3.0f : 1.0f;
    for (std::size_t k = 0; k < count; ++k) {
        m_columns[k] = wu * m_upper[k] + wl * m_lower[k];
    }
    m_values.resize(static_cast<std::size_t>(right - left));
    const float* columns = m_columns.data() - c0; // indexed by coarse x
    float* out = m_values.data() - left;          // indexed by fine x
    const auto one = [columns, out](int x) {
        const int c = halfDown(x);
        const float near = columns[c];
        const float other = (x & 1) != 0 ? columns[c + 1] : columns[c - 1];
        out[x] = std::max(0.25f * (3.0f * near + other) - kBias, 0.0f);
    };
    int x = left;
    if ((x & 1) != 0) {
        one(x++);
    }
#if defined(__SSE2__)
    // Eight pixels (four coarse columns) at a time, from an even pixel.
    const __m128 three = _mm_set1_ps(3.0f);
    const __m128 quarter = _mm_set1_ps(0.25f);
    const __m128 bias = _mm_set1_ps(kBias);
    const __m128 zero = _mm_setzero_ps();
    for (; x + 8 <= right; x += 8) {
        const int c = halfDown(x);
        const __m128 near = _mm_mul_ps(three, _mm_loadu_ps(columns + c));
        const __m128 even = _mm_max_ps(
            _mm_sub_ps(_mm_mul_ps(quarter, _mm_add_ps(near, _mm_loadu_ps(columns + c - 1))), bias),
            zero);
        const __m128 odd = _mm_max_ps(
            _mm_sub_ps(_mm_mul_ps(quarter, _mm_add_ps(near, _mm_loadu_ps(columns + c + 1))), bias),
            zero);
        _mm_storeu_ps(out + x, _mm_unpacklo_ps(even, odd));
        _mm_storeu_ps(out + x + 4, _mm_unpackhi_ps(even, odd));
    }
#endif
    for (; x < right; ++x) {
        one(x);
    }
}

} // namespace songmap
