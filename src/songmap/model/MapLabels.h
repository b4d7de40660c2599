#pragma once

// How the map's labels are worded, measured and placed: labels keep clear of
// the nodes and of each other, and a label that finds no free place stays in
// the layout hidden.

#include "songmap/model/MapLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtNumeric>
#include <vector>

namespace songmap {

class MapTextMetrics;

// Type settings of one kind of label.
struct MapLabelStyle {
    double size = 9;
    bool bold = false;
    double tracking = 0;
    double extraWidth = 0;
};

MapLabelStyle optionLabelStyle(bool armed);
MapLabelStyle loopTitleStyle();
MapLabelStyle loopNumberStyle();
MapLabelStyle pathLabelStyle();
MapLabelStyle ghostLabelStyle();

// Upper-cased; more than 14 characters keep their first 13 and "…".
QString shortenMapLabel(const QString& text);

// The text of an option's label: its key number, two spaces, the shortened label.
QString optionLabelText(const engine::KeyOption& option);

// The box width of a label: its set width rounded up, plus 2, plus the
// style's extra width.
double mapLabelWidth(const MapTextMetrics& metrics, const QString& text,
                     const MapLabelStyle& style);

// Boxes intersect when they overlap with positive width and height; boxes
// that only touch do not.
bool mapRectsIntersect(const QRectF& a, const QRectF& b);

// Pairs of visible labels whose boxes intersect.
qsizetype countLabelOverlaps(const QList<MapLabel>& labels);

// Where the frontier flag's label (`width` wide, 12 high) starts, its text
// vertically centred there, for the flag pole at `poleX`: right of the flag
// (poleX + 16, 34.5); where a visible label of the map lies there, or the
// view (`viewLeft` to `viewRight`, map coordinates) ends before the label
// does, left of the pole, then each a row lower; where none is free, the
// first that the view holds whole; where none is, right of the flag.
QPointF frontierLabelAt(double poleX, double width, const QList<MapLabel>& labels,
                        bool flagLeft = false, double viewLeft = -qInf(),
                        double viewRight = qInf());

// Where the paused caption goes, given its place `right` 2 pt right of the
// playhead at `playheadX`: there, unless the view (`viewRight`, map
// coordinates) ends before it or it would meet `keepClear` (the frontier
// flag); then 2 pt left of the playhead.
QRectF pausedCaptionPlace(const QRectF& right, double playheadX, double viewRight,
                          const QRectF& keepClear = {});

// Whether the frontier flag's triangle (13 pt wide, y 30 to 39) points left
// of its pole: only when a visible label lies where it would point right
// and none where it would point left.
bool frontierFlagLeft(double poleX, const QList<MapLabel>& labels);

// One build's label placement: the occupied boxes, the labels placed so far
// and the count of hidden ones.
class MapLabelPlacer {
public:
    MapLabelPlacer(double width, double height, const MapTextMetrics& metrics);

    // Claims a box (the node squares).
    void occupy(const QRectF& box);

    // Inside the map's label area and clear of every occupied box by 2 pt
    // left and right and 1 pt above and below.
    bool fits(const QRectF& box) const;

    // Appends a label; a visible one also claims its box. Returns its index.
    qsizetype add(MapLabel label);

    // The option label of a fan row at `rowY`, always visible.
    qsizetype placeOption(const engine::KeyOption& option, bool armed, double width, double fanX,
                          double rowY);

    // The loop's title and bar numbers, when the loop has 1 to 4096 bars.
    void placeLoop(const engine::LoopSpan& loop, qint64 songBars);

    // The label of step `index` of `count` at `node`; nothing for an empty label.
    void placePath(const engine::PathStep& step, qsizetype index, qsizetype count,
                   const QPointF& node);

    // Ghost text `m` of a ghost anchored at step `anchor` (its node at
    // `node`), with the fork ending at `forkX`. Returns the label's index and y.
    struct Placed {
        qsizetype index = 0;
        double y = 0;
    };
    Placed placeGhost(const QString& text, qsizetype m, qsizetype anchor, const QPointF& node,
                      double forkX);

    const QList<MapLabel>& labels() const { return labels_; }
    QList<MapLabel> takeLabels() { return std::move(labels_); }
    qsizetype hidden() const { return hidden_; }

private:
    std::pair<int, int> bucketRange(double minX, double maxX) const;

    double width_;
    double height_;
    const MapTextMetrics& metrics_;
    QList<MapLabel> labels_;
    qsizetype hidden_ = 0;
    // Occupied boxes, and for each column of the map the boxes reaching into
    // it, so a test looks only at its neighbours.
    std::vector<QRectF> boxes_;
    std::vector<std::vector<int>> columns_;
    double columnWidth_ = 64;
};

} // namespace songmap
