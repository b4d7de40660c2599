#pragma once

#include <QString>
#include <optional>

namespace engine {

// Lane roles and engine move words, turned into what every panel shows.
// A take ("YOU") role is "you" followed by nothing or by decimal digits whose
// value fits an int; "youth", "you_a", "you-2" or "you 3" are ordinary roles.
// All comparisons are exact and case-sensitive. Every view and model that
// tells takes from palette lanes asks isTakeRole.

// The take number of a YOU role ("you" is 0, "you3" is 3); nothing otherwise.
std::optional<int> youLaneNumber(const QString& role);
bool isTakeRole(const QString& role);

// Sort key: the twelve known roles 0..11 (drums, kick, snare, hat, perc,
// bass, chords, pads, lead, arp, vocal, fx), any other role 12, a YOU role
// 13 + its number (held within the int range for extreme numbers).
int laneSortIndex(const QString& role);

// The gain in dB a lane's fader returns to on reset.
double roleDefaultGainDb(const QString& role);

// Upper-case label of a lane: "YOU", "YOU 3", or the role upper-cased, cut to a
// label's length (the shown copy only: the role itself stays whole).
QString laneLabel(const QString& role);

// Display family of an engine move word: lift, build, add, drop, breakdown,
// remove, fill, swap, stop or hold.
QString moveFamily(const QString& move);

} // namespace engine
