#pragma once

// How far each pixel near a polyline lies from it: the ground for pictures
// that depend only on that distance, such as wide strokes with round caps
// and joins (the set of pixels within half the width) and soft glows along
// a line. One pass finds the distances of every pixel within a reach; any
// number of pictures are then laid over the pixels from them, far faster
// than stroking and filling the same outlines one by one.

#include <QList>
#include <QPolygonF>
#include <QRect>
#include <memory>
#include <utility>
#include <vector>

namespace songmap {

class PolylineDistance {
public:
    // Distances to the nearest of `lines` (device pixels) of the pixels of
    // `clip` whose centres lie within `reach` pixels of one. Each segment
    // sweeps only the band between the bisectors at its ends (the caps beyond
    // a line's first and last point included), so the work follows the area
    // within reach. Without `roundCaps` the lines end square at their ends.
    PolylineDistance(const QList<QPolygonF>& lines, double reach, const QRect& clip,
                     bool roundCaps = true);
    ~PolylineDistance();
    PolylineDistance(const PolylineDistance&) = delete;
    PolylineDistance& operator=(const PolylineDistance&) = delete;

    double reach() const { return m_reach; }
    // The rows holding pixels within reach.
    int top() const { return m_top; }
    int bottom() const { return m_top + m_height; } // exclusive

    // Calls `run`(y, left, right, squared) for every run of pixels of row y
    // that can hold pixels within reach, row by row: its pixels from `left`
    // up to `right` (exclusive) hold squared distances, squared[0] being
    // pixel `left`; an entry of reach² or more lies out of reach. A row is
    // kept in columns of kTileWidth pixels, so a line crossing it in places
    // far apart costs only the pixels near it.
    template <typename Run> void forEachRun(Run&& run) const {
        for (int y = m_top; y < bottom(); ++y) {
            for (int tile = 0; tile < m_tiles; ++tile) {
                const Row& r = m_rows[rowIndex(y, tile)];
                if (r.left != r.right) {
                    run(y, r.left, r.right, valuesOf(y) + r.left);
                }
            }
        }
    }

    static constexpr int kTileWidth = 128;

    // Row y's columns, tile by tile, for reading the values directly.
    int tiles() const { return m_tiles; }
    // The pixels of row y in `tile` that hold values, as [left, right);
    // left == right when none (also for rows out of reach).
    std::pair<int, int> span(int y, int tile) const {
        if (y < m_top || y >= bottom() || tile < 0 || tile >= m_tiles) {
            return {0, 0};
        }
        const Row& r = m_rows[rowIndex(y, tile)];
        return {r.left, r.right};
    }
    // Row y's squared distances for pixels `left` up to `right` (exclusive)
    // into `out`, none above `far`; `far` where nothing was measured.
    void copyRow(int y, int left, int right, float far, float* out) const;

private:
    struct Row {
        int left = 0;
        int right = 0; // left == right: untouched
    };
    void sweep(const QPointF& a, const QPointF& b, const QPointF (&quad)[4]);
    void touch(int y, int from, int to);
    void sweepLine(const QPolygonF& points);
    std::size_t rowIndex(int y, int tile) const {
        return static_cast<std::size_t>(y - m_top) * static_cast<std::size_t>(m_tiles) +
               static_cast<std::size_t>(tile);
    }
    // Row y's values, indexed by pixel x.
    float* valuesOf(int y) const {
        return m_squared.get() + static_cast<std::ptrdiff_t>(y - m_top) * m_width - m_clip.left();
    }

    double m_reach = 0;
    bool m_roundCaps = true;
    QRect m_clip;
    int m_top = 0;
    int m_height = 0;
    int m_width = 0;
    int m_tiles = 0;
    std::vector<Row> m_rows; // by row, then tile
    // Taken from, and given back to, the painting thread's spare buffers:
    // a slice's distances fill megabytes, which the system would otherwise
    // hand out afresh (page by page) for every slice.
    std::unique_ptr<float[]> m_squared;
    std::size_t m_capacity = 0;
};

} // namespace songmap
