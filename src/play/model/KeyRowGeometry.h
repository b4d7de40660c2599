#pragma once

namespace play {

// Sizes and places in the key row: eight equal cells 14 pt apart, each key
// 1.04 times as wide as it is tall, and the column inside a key (label,
// reason, stack diagram) with its two flexible gaps.

inline constexpr double keyRowSpacing = 14;
inline constexpr double keyAspect = 1.04;

// The width of one of the eight cells; never negative.
double keyCellWidth(double rowWidth);

struct KeySize {
    double width = 0;
    double height = 0;
};
// The key in a cell: as wide as the cell, unless `maxHeight` (when above 0)
// makes it smaller, keeping its proportions.
KeySize keySize(double cellWidth, double maxHeight = 0);

// The key's content column: from the top of the content area (the key less
// 14 pt above and 10 pt below), a gap of at least 20 pt, the label, 4, the
// reason, 4, a gap of at least 2 pt, 4 and the stack diagram (when the key
// has one). The two gaps share what is left; when the column does not fit,
// the upper gap gives way first, then the lower one, and nothing overlaps.
struct KeyColumn {
    double labelY = 0;
    double reasonY = 0;
    double diagramY = 0;
};
KeyColumn keyColumn(double contentHeight, double labelHeight, double reasonHeight,
                    double diagramHeight);

// The height the column needs with both gaps at their least.
double keyColumnNeeds(double labelHeight, double reasonHeight, double diagramHeight);

// A key shorter than its column needs (a window short of height) draws the
// column smaller, all of it alike, down to half size: the scale for a
// content area `contentHeight` high.
double keyColumnScale(double contentHeight, double labelHeight, double reasonHeight,
                      double diagramHeight);

} // namespace play
