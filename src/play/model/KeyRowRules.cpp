/*
 * Derives what the key row shows from one KeyRowState: how many options are visible, whether the
 * complete banner appears, and how each slot looks. A finished song hides the options, and the
 * banner waits until listening back, including the return from it, is over.
 */
#include "play/model/KeyRowRules.h"

#include <algorithm>

namespace play {

bool keyRowListening(const KeyRowState& state) {
    return state.reviewActive || state.returning;
}

int keyRowVisibleOptions(const KeyRowState& state) {
    return state.songComplete ? 0 : std::clamp(state.optionCount, 0, keyRowSize);
}

bool keyRowShowsCompleteBanner(const KeyRowState& state) {
    return state.songComplete && !keyRowListening(state);
}

KeySlot keyRowSlot(const KeyRowState& state, int index) {
    KeySlot slot;
    slot.hasOption = index >= 0 && index < keyRowVisibleOptions(state);
    slot.armed = !state.songComplete && !state.reviewActive && state.armed && *state.armed == index;
    const bool waiting = state.reviewConfirm && *state.reviewConfirm == index;
    // The key waiting for confirmation stays bright while the others dim.
    slot.dimmed = state.reviewVisible && !state.songComplete && !waiting;
    if (waiting) {
        // stepsAfterBar is used only when stepsAfter is not set.
        slot.confirm = state.stepsAfter.value_or(state.stepsAfterBar);
    }
    return slot;
}

} // namespace play
