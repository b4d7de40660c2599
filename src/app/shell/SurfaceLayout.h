#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

// The geometry of the main surface, in points.
namespace surface {
inline constexpr double topBarHeight = 44;
inline constexpr double overviewHeight = 38;
inline constexpr double songMapMinHeight = 170;
inline constexpr double footerHeight = 38;
inline constexpr double laneRowBaseHeight = 262;
inline constexpr double compactBelowWidth = 1320;
inline constexpr double laneRowGrowsAbove = 773;
inline constexpr double transportWidth = 370;

// The top bar is compact below 1320 pt of surface width.
bool compactTopBar(double surfaceWidth);

// The extra height the lane row asks for with n lanes: 0 up to 6, then 2, 26,
// 57 and 88 for 10 or more.
int lanesExtraHeight(int laneCount);

// The extra lane height granted: what the lanes ask for, at most the surface
// height above 773 pt.
double extraLaneHeight(double surfaceHeight, int laneCount);

// Width of the knobs-and-pads column for a lane row w wide: 28% of it, kept
// within 352…420.
double knobColumnWidth(double laneRowWidth);

// The height the key row may take in a surface this high with a lane row
// this high: what the other rows, the dividers and the key row's own 14 above
// and 16 below leave once the song map is down to its 170. Never negative.
double keyRowRoom(double surfaceHeight, double laneRowHeight);
} // namespace surface

// The same numbers for the views.
class SurfaceLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SurfaceLayout(QObject* parent = nullptr);

    Q_INVOKABLE static bool compactTopBar(double surfaceWidth);
    Q_INVOKABLE static double extraLaneHeight(double surfaceHeight, int laneCount);
    Q_INVOKABLE static double knobColumnWidth(double laneRowWidth);
    Q_INVOKABLE static double keyRowRoom(double surfaceHeight, double laneRowHeight);
};

} // namespace app
