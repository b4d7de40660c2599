#pragma once

// Draws one slice of the static song map: section bands, ruler, loop region,
// energy area, ghost forks, river, nodes, option fan, label plates, labels
// and the note of a projected map, in map coordinates shifted by the slice's
// start. Everything is a function of the slice's inputs, so a slice whose
// inputs compare equal draws the same picture and need not be drawn again.

#include "engine/model/SongMapModel.h"
#include "songmap/model/MapLayout.h"

#include <QImage>

class QPainter;

namespace songmap {

class MapFonts;

// What one slice draws from.
struct StaticMapInputs {
    engine::SongMapModel model; // as staticMapModel gives it
    MapLayout layout;
    double fullWidth = 0; // the map width W the layout was built for
    double x0 = 0;        // where the slice starts in map coordinates
    double sliceW = 0;    // the slice's width
    double height = 0;    // the map height H

    bool operator==(const StaticMapInputs&) const = default;
};

// The model as far as the static layer draws it: the bar it treats as
// current is folded into `bar`, and what it never draws (transport, section
// name, listening-back position) is blanked, so that a snapshot changing only
// those leaves every slice as it is.
engine::SongMapModel staticMapModel(const engine::SongMapModel& model);

// Draws the slice into `painter`, whose origin is the slice's top left corner
// and whose unit is one point.
void drawStaticMap(QPainter& painter, const StaticMapInputs& inputs, const MapFonts& fonts);

// The slice as a picture at `scale` pixels a point (transparent where the
// map is empty). Safe to call from a worker thread: slices are painted on the
// application's thread pool, where painting runs in one thread instead of
// handing each large fill to the pool's other threads.
QImage renderStaticMapSlice(const StaticMapInputs& inputs, const MapFonts& fonts, double scale);

// The river of committed steps for a slice (in map coordinates), when the
// layout has two nodes or more.
void drawMapRiver(QPainter& painter, const MapLayout& layout, double x0, double sliceW);

} // namespace songmap
