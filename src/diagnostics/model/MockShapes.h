#pragma once

#include <cmath>

namespace diagnostics {

// The part of x past its floor, in [0, 1): a phase within a loop, or with a
// sine's large multiple, a repeatable noise the mocks draw their shapes from.
inline double fraction(double x) {
    return x - std::floor(x);
}

} // namespace diagnostics
