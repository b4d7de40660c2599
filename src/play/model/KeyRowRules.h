#pragma once

#include <QtGlobal>
#include <optional>

namespace play {

// What the key row shows in its four situations (composing, listening back,
// returning to the end, song complete), decided from the client's state.
struct KeyRowState {
    int optionCount = 0;         // the engine's options
    std::optional<qint64> armed; // the engine's armed key
    bool songComplete = false;
    bool reviewActive = false;        // listening back
    bool returning = false;           // a return to the end is running
    bool reviewVisible = false;       // listening back's dimming flag
    std::optional<int> reviewConfirm; // the key waiting for a branch confirmation
    std::optional<qint64> stepsAfter; // the engine's count of steps after the bar heard
    qint64 stepsAfterBar = 0;         // the client's count, when the engine sends none

    bool operator==(const KeyRowState&) const = default;
};

// One key's part of the row.
struct KeySlot {
    bool hasOption = false;
    bool armed = false;            // shows the armed face, glow and countdown ring
    bool dimmed = false;           // at 0.4 while listening back
    std::optional<qint64> confirm; // steps a branch would discard, while the card shows

    bool operator==(const KeySlot&) const = default;
};

inline constexpr int keyRowSize = 8;

// Listening back or returning to the end: the captions give way to the
// listening-back banner.
bool keyRowListening(const KeyRowState& state);
// The options the keys show: none once the song is complete.
int keyRowVisibleOptions(const KeyRowState& state);
// The song-complete banner shows while the song is complete and not listened back.
bool keyRowShowsCompleteBanner(const KeyRowState& state);
// Key `index` (0..7).
KeySlot keyRowSlot(const KeyRowState& state, int index);

} // namespace play
