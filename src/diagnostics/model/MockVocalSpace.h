#pragma once

namespace lanes {
class VocalSpace;
}

namespace diagnostics {

// Shows one of three fixed vocal-space states in place of the engine's:
// 1 on and ducking a live voice by 2.6 dB, 2 off, 3 on without a voice; any
// other number shows the engine's state again.
void setMockVocalSpace(int n, lanes::VocalSpace& vocalSpace);

} // namespace diagnostics
