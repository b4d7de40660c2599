#pragma once

// What a point of the song map is over.

#include "songmap/model/MapLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace songmap {

struct MapHover {
    enum class Kind { node, ghost, header, bar, playhead };

    Kind kind = Kind::bar;
    // node: index into the layout's steps; ghost: index into its labels;
    // header: index into the model's plan; bar: a bar from 0; playhead: 0.
    qint64 index = 0;

    static MapHover node(qint64 i) { return {Kind::node, i}; }
    static MapHover ghost(qint64 i) { return {Kind::ghost, i}; }
    static MapHover header(qint64 i) { return {Kind::header, i}; }
    static MapHover bar(qint64 i) { return {Kind::bar, i}; }
    static MapHover playhead() { return {Kind::playhead, 0}; }

    bool operator==(const MapHover&) const = default;
};

// A caption pill the overlay shows for ghost label `label` of the layout,
// where it is drawn (the layout's coordinates).
struct ShownPill {
    qsizetype label = -1;
    QRectF rect;
    bool operator==(const ShownPill&) const = default;
};

// The hover at `point` in the layout's (full, scrolled) coordinates. The
// playhead's x is given only when the playhead can be hit; `revealedStep` is
// the step whose hidden ghost labels answer on their own boxes (the hovered
// node, or the owner of the hovered ghost label) when no pill shows them.
// In order: the pills shown over the map (`pills`, in drawing order: the last
// is on top), the playhead band, the nearest node within 12 pt, ghost labels,
// the playhead line, the header band and bars. A label shown by a pill
// answers there, and on its own box only while the map draws it there.
std::optional<MapHover> mapHitTest(const engine::SongMapModel& model, const MapLayout& layout,
                                   const QPointF& point, std::optional<double> playheadX,
                                   std::optional<qsizetype> revealedStep,
                                   const QList<ShownPill>& pills = {});

} // namespace songmap
