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

// How long an engine text may be by the time anything lays it out. Every text
// read from a message keeps at most engineTextGraphemes user-perceived
// characters (room for any file path), and no character more than
// codePointsPerGrapheme code points (a base with its marks, an emoji
// sequence): a runaway text can never hold up a view. Texts a view shows as a
// label (keys, pads, sections, lanes, steps) keep at most labelGraphemes.
inline constexpr qsizetype engineTextGraphemes = 4096;
inline constexpr qsizetype codePointsPerGrapheme = 16;
inline constexpr qsizetype labelGraphemes = 200;

// The text cut to its first `graphemes` user-perceived characters, each cut to
// its first `codePoints` code points (further marks are dropped). A text
// within both limits comes back as it is, not copied.
QString cutText(const QString& text, qsizetype graphemes, qsizetype codePoints);

// cutText with the limits of a label.
inline QString cutLabel(const QString& text) {
    return cutText(text, labelGraphemes, codePointsPerGrapheme);
}

} // namespace engine
