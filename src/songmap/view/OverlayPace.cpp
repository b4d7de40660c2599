#include "songmap/view/OverlayPace.h"

namespace songmap {

namespace {

// The branch flash plays for this long after it is set (see the painter).
constexpr double kFlashSeconds = 1.8;

} // namespace

OverlayPace overlayPace(const LiveMapFrame& frame, bool dragging) {
    const bool flashing = frame.flash && frame.t - frame.flash->at < kFlashSeconds;
    // A draft marches while it is drawn, and glides onto the span the engine
    // snapped it to.
    const bool draftMoves =
        frame.loopDraft &&
        (frame.loopDraft->live ||
         frame.loopDraft->shownStart != static_cast<double>(frame.loopDraft->start) ||
         frame.loopDraft->shownBars != static_cast<double>(frame.loopDraft->bars));
    if (dragging || frame.clock.running || flashing || draftMoves) {
        return OverlayPace::every;
    }
    const bool pausedCaption = frame.model.transport == QStringLiteral("paused") &&
                               !(frame.model.reviewing && frame.model.atFrontier);
    return pausedCaption ? OverlayPace::breathing : OverlayPace::rest;
}

int overlayPaceIntervalMs(OverlayPace pace) {
    switch (pace) {
    case OverlayPace::every:
        return 16;
    case OverlayPace::breathing:
        return 100;
    case OverlayPace::rest:
        return 0;
    }
    return 0;
}

} // namespace songmap
