/*
 * Maps a number to a fixed vocal-space record or to none, stores that choice and then brings the
 * shown state into line with it.
 */
#include "diagnostics/model/MockVocalSpace.h"

#include "lanes/model/VocalSpace.h"

namespace diagnostics {

void setMockVocalSpace(int n, lanes::VocalSpace& vocalSpace) {
    std::optional<engine::VocalSpaceWire> mock;
    switch (n) {
    case 1:
        mock = engine::VocalSpaceWire{true, true, true, true, -2.6};
        break;
    case 2:
        mock = engine::VocalSpaceWire{false, false, false, false, 0};
        break;
    case 3:
        mock = engine::VocalSpaceWire{true, false, false, false, 0};
        break;
    default:
        break;
    }
    vocalSpace.setMockVocal(mock);
    const std::optional<engine::VocalSpaceWire> shown = mock ? mock : vocalSpace.serverVocal();
    // Without a fixed record the server's own is shown, and an equal state is not set again.
    if (shown != vocalSpace.vocalSpace()) {
        vocalSpace.setShown(shown);
    }
}

} // namespace diagnostics
