#pragma once

// The drag and click rules of the mood pad and the key dial: where a pointer
// puts the mood, where the mood's dot sits, which dial position a point
// faces, which key a position names in each ring, a step round the circle of
// fifths, and the words the dial writes. Pure functions of their inputs.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace summon {

// A value rounded to hundredths, halves away from zero; a value that is not
// a finite number gives 0.
double roundHundredths(double value);

// ---- Mood pad ---------------------------------------------------------------

struct Mood {
    double bright = 0;
    double intense = 0;
    bool operator==(const Mood&) const = default;
};

// The pad's inset from each edge, in points.
inline constexpr double moodInset = 12;

// The mood under a pointer at `point` on a pad of `size`: right is more
// intense, up is brighter, each limited to 0..1 and rounded to hundredths. A
// pad with less than 1 point of room left inside its insets is not divided by
// that room.
Mood moodFromDrag(QPointF point, QSizeF size);
// The dot's centre for a mood (not limited: values outside 0..1 land
// outside the insets).
QPointF moodDotCentre(double bright, double intense, QSizeF size);
// "bright 0.50 · intense 0.40"
QString moodReadout(double bright, double intense);
// "Warm · Moving"
QString moodWordsText(double bright, double intense);

// ---- Key dial ---------------------------------------------------------------

// Tonic by dial position 0..11 (clockwise from twelve o'clock): C, G, D, …
const QList<int>& fifthsOrder();
// The outer ring's major keys and the inner ring's minor keys by position.
const QStringList& fifthsMajorNames();
const QStringList& fifthsMinorNames();
// "C", "C♯", "D", "E♭", … by pitch class; any tonic is taken mod 12 first.
QString noteName(qint64 tonic);
// A tonic in 0..11 (the positive remainder).
qint64 pitchClassOf(qint64 tonic);

// The dial position a point faces seen from the centre: straight up is 0,
// the boundaries lie 15° either side of each position. A point on the centre
// counts as straight right (3); a point that is not a number gives 0.
int dialPosition(QPointF point, QPointF centre);
// The tonic of a position in a ring: the position's major key, or its
// relative minor (a minor third below) on the inner ring. Positions outside
// 0..11 wrap.
qint64 tonicAtPosition(int position, bool minor);
// The tonic a number of fifths away (sharps up, flats down), in 0..11.
qint64 tonicAfterFifths(qint64 tonic, int fifths);

// What a click at `distance` from the dial's centre hits, for a dial of
// radius `radius` (the distance is divided by a radius of 1 or more only).
enum class DialRing { middle, inner, outer, outside };
DialRing dialRing(double distance, double radius);

// A drag turns the dial once it has moved more than this many points.
inline constexpr double dialTurnDistance = 6;
bool dialTurns(QPointF translation);

// "relative minor: F♯ MINOR" / "relative major: C MAJOR"
QString relativeKeyText(qint64 tonic, bool minor);

} // namespace summon
