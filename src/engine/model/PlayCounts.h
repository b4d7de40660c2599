#pragma once

// How many of each play control the instrument has.
namespace engine {

// The lit keys that offer the song's next moves ("1"–"8").
inline constexpr int keyCount = 8;
// The pads under the knobs ("Z", "X", "C", "V").
inline constexpr int padCount = 4;

} // namespace engine
