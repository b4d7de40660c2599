/*
 * Works out the main surface's row heights and knob column width as pure functions of its size and
 * lane count. The QML singleton forwards to the same functions, so C++ and the views cannot
 * disagree.
 */
#include "app/shell/SurfaceLayout.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace surface {

bool compactTopBar(double surfaceWidth) {
    return surfaceWidth < compactBelowWidth;
}

int lanesExtraHeight(int laneCount) {
    if (laneCount <= 6) {
        return 0;
    }
    const int m = std::min(laneCount, 10);
    const int perLaneGap = laneCount == 7 ? 4 : 3;
    // Eight lanes give 3*8 + 28*8 + 28 - 250 = 26. Counts above ten are taken as ten, so the
    // result stops at 88.
    const int x = static_cast<int>(std::ceil(perLaneGap * m + 28 * m + 28 - 250.0));
    return std::max(x, 0);
}

double extraLaneHeight(double surfaceHeight, int laneCount) {
    // At 800 high there are 27 points to grant, so ten lanes get 27 of their 88.
    return std::min(std::max(surfaceHeight - laneRowGrowsAbove, 0.0),
                    static_cast<double>(lanesExtraHeight(laneCount)));
}

double knobColumnWidth(double laneRowWidth) {
    return std::min(std::max(0.28 * laneRowWidth, 352.0), 420.0);
}

double keyRowRoom(double surfaceHeight, double laneRowHeight) {
    // Two 1-pt dividers, the lane row's 16 above it, the key row's 14 + 16.
    const double others = topBarHeight + overviewHeight + songMapMinHeight + 2 + 16 +
                          laneRowHeight + footerHeight + 30;
    // With a 262 lane row the others take 600, so a surface 773 high leaves 173.
    return std::max(surfaceHeight - others, 0.0);
}

} // namespace surface

SurfaceLayout::SurfaceLayout(QObject* parent)
    : QObject(parent) {}

bool SurfaceLayout::compactTopBar(double surfaceWidth) {
    return surface::compactTopBar(surfaceWidth);
}
double SurfaceLayout::extraLaneHeight(double surfaceHeight, int laneCount) {
    return surface::extraLaneHeight(surfaceHeight, laneCount);
}
double SurfaceLayout::knobColumnWidth(double laneRowWidth) {
    return surface::knobColumnWidth(laneRowWidth);
}

double SurfaceLayout::keyRowRoom(double surfaceHeight, double laneRowHeight) {
    return surface::keyRowRoom(surfaceHeight, laneRowHeight);
}

} // namespace app
