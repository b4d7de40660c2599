#pragma once

// The overview strip above the map: a bar ruler with section marks, the loop,
// an energy bar code coloured where the song has been played, and the marker
// of what the map shows and where the playhead is. Same 44-pt margins as the map.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace engine {
struct SongMapModel;
}

namespace songmap {

struct StripEnergyBar {
    QRectF rect;
    QColor color; // with its opacity
};

// The strip's still picture, redrawn when the model changes.
struct OverviewStripPicture {
    QList<QLineF> sectionLines;   // lavender 0.16, 1 pt
    QList<QLineF> barLines;       // every 4th bar: lavender 0.08, 1 pt
    std::optional<QRectF> loop;   // radius 3: aqua 0.16 fill, aqua 0.75 stroke 1 pt
    QList<StripEnergyBar> played; // one fill each
    QPainterPath unplayed;        // filled lavender 0.13
};

OverviewStripPicture overviewStripPicture(const engine::SongMapModel& model, double width,
                                          double height);

// The bar up to which the song counts as played: the frontier while listening
// back, the last bar once complete, else the engine's bar.
double overviewPlayedLimit(const engine::SongMapModel& model);

// A played bar's colour at energy c: cyan at full energy, violet at none, 0.62.
QColor stripPlayedColor(double energy);

// The moving marker at playhead position `pos` (bars).
struct OverviewMarkerGeometry {
    double first = 0; // the first bar the map shows
    QRectF window;    // radius 6: cyan 0.06 fill, cyan 0.34 stroke 1 pt
    double playheadX = 0;
    QPointF dotCentre;                  // 6-pt radial glow
    QLineF playheadLine;                // 0.95 opacity
    double lineWidth = 1;               // 1.5 while listening back
    bool reviewing = false;             // teal while listening back, else cyan
    std::optional<QLineF> frontierLine; // while listening back: #F4E2C0 0.7, dash 2/2
    QPointF chipAt;                     // top-left of the "Current" chip
};

OverviewMarkerGeometry overviewMarker(const engine::SongMapModel& model, double pos, double width,
                                      double height);

} // namespace songmap
