#pragma once

#include <QString>
#include <QVariant>

namespace app {

// Below this surface width the top bar drops its centre caption.
inline constexpr double topBarCompactBelow = 1320.0;
bool topBarCompact(double surfaceWidth);

// "F# major", "A minor"; an empty key still gets its space before the mode.
QString topBarKeyText(const QString& key, bool minor);
// The tempo rounded to a whole number ("%.0f").
QString topBarTempoText(double bpm);
// The tempo group's tooltip: the note with its first character upper-cased;
// empty (no tooltip) without a note.
QString tempoNoteTooltip(const QVariant& tempoNote);
// Whether the amber dot shows: whenever a note is set, even an empty one.
bool tempoNoteDot(const QVariant& tempoNote);

} // namespace app
