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

    double reach() const { return m_reach; }
    // The rows holding pixels within reach.
    int top() const { return m_top; }
    int bottom() const { return m_top + static_cast<int>(m_rows.size()); } // exclusive

    // Row `y` (top() <= y < bottom()): its pixels from `*left` up to `*right`
    // (exclusive) hold squared distances, entry 0 being pixel `*left`; an
    // entry of reach² or more lies out of reach. Null for an untouched row.
    const float* row(int y, int* left, int* right) const;

private:
    struct Row {
        int left = 0;
        int right = 0; // left == right: untouched
    };
    void sweep(const QPointF& a, const QPointF& b, const QPointF (&quad)[4]);
    void touch(int y, int from, int to);
    void sweepLine(const QPolygonF& points);

    double m_reach = 0;
    bool m_roundCaps = true;
    QRect m_clip;
    int m_top = 0;
    int m_width = 0;
    std::vector<Row> m_rows;
    std::unique_ptr<float[]> m_squared;
};

} // namespace songmap
