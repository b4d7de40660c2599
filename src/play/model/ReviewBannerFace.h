#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace play {

// The listening-back banner over the key row at one moment: listening (a
// pulsing dot, "LISTENING", where the player is, the way back to the end)
// or returning (a ring filling up to the bar line where the return lands).
// Bars count from 0 in the inputs and from 1 on screen.
struct ReviewBannerInputs {
    bool songComplete = false;
    qint64 frontier = 0; // the engine's frontier (last composed bar)
    bool atFrontier = false;
    qint64 songBars = 0;              // the map's length in bars
    QString transport;                // "playing", "paused" or "stopped"
    double barPosition = 0;           // the clock's bar position at t
    std::optional<double> returning;  // when the return to the end started
    std::optional<double> returnDue;  // when it lands
    int returnLabel = 0;              // the bar it returns to, from 1
    std::optional<double> liveNoteAt; // the last live change while listening
    double t = 0;                     // now, seconds on the clock's time base
};

struct ReviewBannerFace {
    bool returning = false;
    qint64 lastBar = 1;  // F: the last composed bar as shown
    qint64 heardBar = 1; // S: the bar being heard, 1..F
    QString label;       // "LISTENING" or "LISTENING · PAUSED"
    QString status;
    QString barCounter;  // "BAR S / F" once the song is complete, else empty
    double pulse = 0.45; // p of the dot: its glow at 0.9 p, the dot at 0.5 + 0.5 p
    double returnFraction = 0;
    QString returningText;
    bool liveTag = false;
    QString buttonTitle;

    bool operator==(const ReviewBannerFace&) const = default;
};

ReviewBannerFace reviewBannerFace(const ReviewBannerInputs& in);

// The back-to-the-end button's help text.
QString reviewBannerButtonHelp();

} // namespace play
