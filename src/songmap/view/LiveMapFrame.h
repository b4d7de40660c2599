#pragma once

// Everything one frame of the live map overlay is drawn from. The overlay
// item gathers it from the client, the map's drafts and the gesture area at
// the frame time; the painter turns it into pixels and keeps nothing of it.

#include "engine/model/LiveClock.h"
#include "engine/model/SongMapModel.h"
#include "songmap/model/MapCaptions.h"
#include "songmap/model/MapHitTest.h"
#include "songmap/model/MapLayout.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

namespace songmap {

// The loop being drawn or just asked for.
struct OverlayLoopDraft {
    double shownStart = 0; // the bracket at the frame time, in bars
    double shownBars = 1;
    qint64 start = 0; // the span asked for (or the engine's snapped one)
    qint64 bars = 1;
    bool live = false;
    bool snapped = false; // the engine's snapped loop arrived
};

// The feedback of a branch onto a ghost take.
struct OverlayFlash {
    qint64 stepIndex = 0;
    qint64 labelIndex = 0;
    QString label;
    double at = 0;
    FlashResult result = FlashResult::sent;
};

struct LiveMapFrame {
    engine::SongMapModel model;
    MapLayout layout;
    engine::LiveClock clock;
    std::optional<MapHover> hover; // none during a drag
    bool canSeek = true;
    double t = 0;   // the frame time
    double pos = 0; // the playhead in bars at t
    double scroll = 0;
    double fullWidth = 0;
    double viewWidth = 0;
    double height = 0;
    std::optional<double> scrubBar;
    std::optional<OverlayLoopDraft> loopDraft;
    std::optional<OverlayFlash> flash;
    qint64 frontierBar = 0;
    bool canReview = false;
    bool optionDown = false;
};

// The info pill of a hovered step or ghost take, in map coordinates.
struct InfoPill {
    QString text;
    QColor color;
    QRectF rect;
};

// A caption, pill or mark the overlay drew over the map in its last frame,
// in view coordinates: what a layout check holds against the map's labels
// and against each other.
struct DrawnCaption {
    QString text; // its words; "flag" for the frontier flag's triangle
    QRectF rect;
    qsizetype label = -1; // the map label it shows again on its own place, or -1
};

} // namespace songmap
