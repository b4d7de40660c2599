#pragma once

#include <concepts>
#include <utility>

namespace engine {

// The one setter rule of every observed property: a value whose type has an
// equality is compared with the stored one, and an equal value notifies
// nobody; a different value (or one of a type without equality, such as the
// pair-valued requests) is stored and announced once through `changed` (a
// signal of the owner's class or of one it derives from). Returns whether it
// notified.
template <typename T, typename Owner, typename Announcer, typename Value>
bool publishIfChanged(Owner* owner, T& stored, Value&& value, void (Announcer::*changed)()) {
    if constexpr (std::equality_comparable<T>) {
        if (stored == value) {
            return false;
        }
    }
    stored = std::forward<Value>(value);
    (owner->*changed)();
    return true;
}

} // namespace engine
