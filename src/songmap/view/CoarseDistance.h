#pragma once

// Distances to a polyline measured on a grid twice as coarse as the pixels
// (one value for every two by two pixels) and read at every pixel by
// bilinear interpolation of the squared distances. Away from the line the
// squared distance is a smooth, nearly quadratic function, which the
// interpolation follows to within a pixel² (a few hundredths of a pixel at
// the distance of a wide stroke's edge), for a quarter of the measuring.
// Meant for soft, wide pictures along a line; a crisp picture near the line
// needs the exact distances.

#include "songmap/view/PolylineDistance.h"

#include <QList>
#include <QPolygonF>
#include <QRect>
#include <vector>

namespace songmap {

class CoarseDistance {
public:
    // As PolylineDistance: `lines` and `clip` in device pixels, `reach` in
    // pixels.
    CoarseDistance(const QList<QPolygonF>& lines, double reach, const QRect& clip);

    double reach() const { return m_reach; }

    // Calls `run`(y, left, right, squared) for runs of row y's pixels that
    // can lie within reach, as PolylineDistance::forEachRun does: squared[0]
    // is pixel `left`'s squared distance (pixels²), reach² or more out of
    // reach. Each pixel comes at most once; rows two by two, in order.
    template <typename Run> void forEachRun(Run&& run) {
        const int tiles = m_coarse.tiles();
        for (int cy = m_coarse.top() - 1; cy < m_coarse.bottom(); ++cy) {
            for (int tile = 0; tile < tiles; ++tile) {
                int left = 0;
                int right = 0;
                if (!gather(cy, tile, left, right)) {
                    continue;
                }
                for (int half = 0; half < 2; ++half) {
                    const int y = 2 * cy + 1 + half;
                    if (y >= m_clip.top() && y <= m_clip.bottom()) {
                        interpolate(half == 1, left, right);
                        run(y, left, right, static_cast<const float*>(m_values.data()));
                    }
                }
            }
        }
    }

private:
    // Reads coarse rows cy and cy + 1 under `tile` into m_upper and m_lower
    // and sets the fine pixels between them that can lie within reach, as
    // [left, right); false when there are none.
    bool gather(int cy, int tile, int& left, int& right);
    // Fills m_values with fine row 2 cy + 1 (or 2 cy + 2 when `lower`) from
    // the rows gathered.
    void interpolate(bool lower, int left, int right);

    double m_reach = 0;
    QRect m_clip; // fine pixels
    PolylineDistance m_coarse;
    int m_c0 = 0;               // the first coarse column gathered
    std::vector<float> m_upper; // coarse rows cy and cy + 1
    std::vector<float> m_lower;
    std::vector<float> m_columns; // the two blended, times four
    std::vector<float> m_values;  // fine pixels
};

} // namespace songmap
