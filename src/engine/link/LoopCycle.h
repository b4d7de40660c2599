#pragma once

#include <optional>

namespace engine {

// The loop length after the current one: none, 2, 4, 8, none again; any length
// set elsewhere (3, 16 …) goes back to none.
inline std::optional<int> nextLoopBars(std::optional<int> current) {
    if (!current) {
        return 2;
    }
    switch (*current) {
    case 2:
        return 4;
    case 4:
        return 8;
    default:
        return std::nullopt;
    }
}

} // namespace engine
