/*
 * Computes the sizes of the key row's cells and keys and the vertical places inside a key.
 * keyColumn and keyColumnNeeds describe the same stack, so a change to the spacing, the least gaps
 * or the number of items has to be made in both.
 */
#include "play/model/KeyRowGeometry.h"

#include <algorithm>
#include <cmath>

namespace play {

double keyCellWidth(double rowWidth) {
    if (!std::isfinite(rowWidth)) {
        return 0;
    }
    // Eight cells have seven gaps: a row of 898 leaves 800 after 98 of spacing, so each cell is
    // 100 wide.
    return std::max((rowWidth - 7 * keyRowSpacing) / 8, 0.0);
}

KeySize keySize(double cellWidth, double maxHeight) {
    double width = std::isfinite(cellWidth) ? std::max(cellWidth, 0.0) : 0.0;
    if (maxHeight > 0 && std::isfinite(maxHeight)) {
        width = std::min(width, maxHeight * keyAspect);
    }
    return {width, width / keyAspect};
}

KeyColumn keyColumn(double contentHeight, double labelHeight, double reasonHeight,
                    double diagramHeight) {
    constexpr double spacing = 4;
    const bool diagram = diagramHeight > 0;
    // Items: gap, label, reason, gap, [diagram]; spacing between each pair.
    const double fixed =
        labelHeight + reasonHeight + (diagram ? diagramHeight : 0) + spacing * (diagram ? 4 : 3);
    const double spare = std::max(contentHeight, 0.0) - fixed;
    double upper = 20;
    double lower = 2;
    // The surplus is split evenly: a spare of 30 gives gaps of 24 and 6. A spare of 10 gives 8 and
    // 2, and a spare of 1 gives 0 and 1.
    if (spare >= upper + lower) {
        const double extra = (spare - upper - lower) / 2;
        upper += extra;
        lower += extra;
    } else {
        const double room = std::max(spare, 0.0);
        lower = std::min(lower, room);
        upper = room - lower;
    }
    KeyColumn column;
    column.labelY = upper + spacing;
    column.reasonY = column.labelY + labelHeight + spacing;
    column.diagramY = column.reasonY + reasonHeight + spacing + lower + spacing;
    return column;
}

double keyColumnNeeds(double labelHeight, double reasonHeight, double diagramHeight) {
    const bool diagram = diagramHeight > 0;
    // 4 is keyColumn's spacing, and 22 its two least gaps, 20 and 2.
    return labelHeight + reasonHeight + (diagram ? diagramHeight : 0) + 4 * (diagram ? 4 : 3) + 22;
}

double keyColumnScale(double contentHeight, double labelHeight, double reasonHeight,
                      double diagramHeight) {
    const double needs = keyColumnNeeds(labelHeight, reasonHeight, diagramHeight);
    // Written as a negation so that a NaN height also gives scale 1.
    if (!(needs > 0) || !std::isfinite(contentHeight) || contentHeight >= needs) {
        return 1;
    }
    return std::max(contentHeight / needs, 0.5);
}

} // namespace play
