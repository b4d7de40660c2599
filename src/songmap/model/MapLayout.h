#pragma once

// The laid-out song map: every position, curve end and label box the map's
// layers, the hit test and the self-test read. `buildMapLayout` is a pure
// function of the model and the size; the view asks for it through the
// one-entry MapLayoutCache.

#include "engine/model/SongMapModel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace songmap {

class MapTextMetrics;

// One text of the map, visible or not.
struct MapLabel {
    enum class Kind { option, path, ghost, loop };

    Kind kind = Kind::path;
    QString text; // as drawn, possibly shortened
    QString full; // the whole text
    QString raw;  // ghost labels: the text as the engine sent it; empty otherwise
    QRectF rect;  // always 12 high
    QPointF at;   // the text starts here, vertically centred
    double fontSize = 9;
    bool bold = false; // semibold, else medium
    double tracking = 0;
    bool visible = true;
    // option: the option's id; path: the step index; ghost: the index of the
    // step it hangs from; loop: -1 for the title, j for the number of bar j.
    qint64 owner = 0;

    bool operator==(const MapLabel& other) const;
};

// One row of the option fan.
struct FanSlot {
    qint64 id = 0;
    double y = 0;
    QString hue;
    bool armed = false;
    qsizetype label = 0; // index of the option's label in MapLayout::labels

    bool operator==(const FanSlot&) const = default;
};

// One ghost text's fork off the path.
struct GhostFork {
    QPointF from;
    QPointF to;
    qsizetype label = 0; // index of its ghost label in MapLayout::labels
    qsizetype owner = 0; // index of the step it hangs from

    bool operator==(const GhostFork& other) const;
};

struct MapLayout {
    QSizeF size;                   // (W, H) the layout was built for
    QList<engine::PathStep> steps; // the model's path, sorted by bar (stable)
    QList<QPointF> nodes;          // one per step
    QList<GhostFork> forks;
    QList<FanSlot> fan;     // top row first
    QPointF head;           // where the fan curves start
    double fanX = 0;        // where the fan curves end
    QList<MapLabel> labels; // options, loop, path (newest first), ghosts
    qsizetype hidden = 0;   // path and ghost labels that found no place
    qsizetype overlaps = 0; // pairs of visible labels whose boxes intersect

    // Every field, exactly (no fuzzy comparison of coordinates).
    bool operator==(const MapLayout& other) const;
};

// Coordinates are compared exactly.
bool samePoint(const QPointF& a, const QPointF& b);
bool sameRect(const QRectF& a, const QRectF& b);

// Lays out `model` on a map `width` by `height` points, measuring labels with
// `metrics`. Never fails: sizes that are not finite or negative count as 0.
MapLayout buildMapLayout(const engine::SongMapModel& model, double width, double height,
                         const MapTextMetrics& metrics);

// The same with the shipped text face of the default type preset.
MapLayout buildMapLayout(const engine::SongMapModel& model, double width, double height);

} // namespace songmap
