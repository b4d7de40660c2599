#pragma once

// Engine texts made readable, and note names read as pitch classes.

#include <QString>
#include <optional>

namespace engine {

// Tidies an engine text for the player: speaker tags with bracketed codes,
// bracketed codes and parenthesised asides go, spaces before punctuation and
// runs of spaces collapse, horizontal whitespace is trimmed from both ends
// (line breaks stay) and a lower-case first letter is raised. A text with
// neither "[" nor "(" comes back unchanged. Safe from any thread.
QString cleanLogLine(const QString& text);

// A note name as a pitch class 0..11: the first character (any case) one of
// C D E F G A B, then each "#" or "♯" adds one and each "b" or "♭" takes one
// away; other characters are ignored. Nothing for an empty text or another
// first letter.
std::optional<int> pitchClassFromName(const QString& name);

// The first `count` user-perceived characters of a text (the whole text when
// it is not longer).
QString firstCharacters(const QString& text, qsizetype count);

} // namespace engine
