#pragma once

#include "songmap/view/LiveMapFrame.h"

namespace songmap {

// How often the live overlay needs a new frame, judged from the frame it
// just drew: every frame while anything in it moves with time; a few a
// second while the song is paused, when only the "PAUSED" caption breathes
// (a slow swing of its opacity, smooth at that rate); none at all otherwise,
// when the last frame stays on screen until an input changes.
enum class OverlayPace { every, breathing, rest };

// `dragging`: a gesture is under way on the map.
OverlayPace overlayPace(const LiveMapFrame& frame, bool dragging);

// The ticker interval of a pace, in ms; 0 for none.
int overlayPaceIntervalMs(OverlayPace pace);

} // namespace songmap
