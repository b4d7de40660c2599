#pragma once

// The palette card's lanes and lit rule, and the feel sliders' drag rule.
// Pure functions of their inputs.

#include <QMap>
#include <QString>
#include <QStringList>

namespace summon {

// "drums", "bass", "chords", "pads", "lead", "vocal", in the card's order.
const QStringList& paletteLanes();
// The symbol of a lane's pill ("circle" for a role without one).
QString paletteLaneSymbol(const QString& role);
// A lane is lit when the palette allows it; one the palette does not name is
// lit, except the vocal lane, which is lit only when allowed outright.
bool paletteLit(const QMap<QString, bool>& palette, const QString& role);
// How many of the six lanes are lit.
int paletteLitCount(const QMap<QString, bool>& palette);
// "the brain adds only what’s lit · 5 of 6"
QString paletteCountText(const QMap<QString, bool>& palette);
// "Bass may be added: click to leave it out" / "Vocal is left out: click to
// allow it"
QString paletteTooltip(const QString& role, bool lit);

// The feel slider: the value a pointer at `x` on a slider `width` wide gives,
// 0..1 in hundredths (the track is inset 8 points at each end; a slider
// narrower than 17 points does not divide by its track).
double feelDragValue(double x, double width);
// The knob's centre for a value.
double feelKnobX(double value, double width);

} // namespace summon
