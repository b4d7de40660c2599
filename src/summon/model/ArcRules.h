#pragma once

// The energy arc editor's rules: where an energy and a section's handle sit,
// which handle a drag takes, the value a pointer gives, the six shape presets
// the shape button cycles through, and the short labels over the sections.
// Pure functions of their inputs.

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <optional>

namespace summon {

// The editor's y of energy 1 (its top) and of energy 0 (6 above its bottom).
inline constexpr double arcTop = 26;
double arcBottom(double height);
// y of an energy, limited to 0..1 (a value that is not a number counts as 0).
double arcY(double value, double height);
// The energy a pointer at `y` gives: limited to 0..1, rounded to hundredths.
double arcValueAt(double y, double height);

// The x of each section's handle, at the section's middle, over an editor
// `width` wide: the song runs to the end of the last section, or `songBars`
// without sections, and at least 1 bar.
QList<double> arcHandleXs(const QList<engine::PlanSection>& sections, qint64 songBars,
                          double width);
// The handle nearest to `x` (the lower index on a tie), or none.
std::optional<qsizetype> nearestHandle(const QList<double>& xs, double x);
// The index of the largest value (the first of equals), or none.
std::optional<qsizetype> arcPeak(const QList<double>& arc);

// The shapes in the button's order.
inline constexpr int arcShapeCount = 6;
// "the genre’s", "rise and fall", "slow burn", "two peaks", "late drop",
// "steady" (taken modulo 6, a negative remainder reads as "steady").
QString arcShapeName(int shape);
// The curve of a shape for `n` sections.
QList<double> arcPresetCurve(int shape, const QString& genre, int n);

// The short label over a section: its name in capitals (BREAK, PRE, or the
// first 6 letters of a long one), or its number from 1 when it has none.
QString arcSectionLabel(const QString& name, qsizetype index);

// Where the dragged handle's value is written: centred 15 above it, or, near
// the top, beside it at its height (right of it unless within 40 of the
// right edge).
struct ArcValueSpot {
    enum class Anchor { centre, leading, trailing };
    Anchor anchor = Anchor::centre;
    double x = 0;
    double y = 0;
    bool operator==(const ArcValueSpot&) const = default;
};
ArcValueSpot arcValueSpot(double handleX, double handleY, double width);

} // namespace summon
