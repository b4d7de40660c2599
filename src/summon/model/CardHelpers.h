#pragma once

// Small rules the SUMMON cards share: the mood words, a key's place on the
// circle of fifths, how the cards write numbers, and the energy arc a genre
// starts from with the resampling it uses.

#include <QList>
#include <QString>

namespace summon {

struct MoodWords {
    QString brightness; // "Very dark" … "Radiant"
    QString intensity;  // "Still" … "Fierce"
};

// The words for a mood, each by the first threshold its value is below.
MoodWords moodLabels(double bright, double intense);

// The key's place on the circle of fifths (C = 0, G = 1, … F = 11); a minor
// key takes its relative major's place. A tonic outside 0..11 gives 0.
int fifthsIndex(int tonic, bool minor);

// A whole value without a decimal point ("120"), any other with one
// ("92.5").
QString cardNumberText(double value);

// `n` values read off the curve by straight lines between its points, the
// first and last on its ends. No points give 0.5s; one point, or n = 1, its
// first point; n ≤ 0 nothing.
QList<double> resampleCurve(const QList<double>& points, int n);

// The genre's usual energy over the song, start to end, as `n` values
// rounded to hundredths.
QList<double> genreArcCurve(const QString& genre, int n);

} // namespace summon
