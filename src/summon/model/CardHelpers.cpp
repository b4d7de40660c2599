/*
 * Turns musical values into what the cards show, through small lookup tables and one
 * interpolation, keeping no state but constant tables. wordFor serves both moods of moodLabels,
 * and genreArcCurve picks a nine-point table, then passes it through resampleCurve before
 * rounding.
 */
#include "summon/model/CardHelpers.h"

#include "engine/wire/DecimalText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace summon {

namespace {

template <typename Word> struct Step {
    double below;
    Word word;
};

// The steps must be in ascending order, since the first limit above the value decides. A value
// equal to a limit moves on to the next word: a brightness of 0.36 is "Warm", not "Dark". NaN is
// below no limit and gets `otherwise`.
const char* wordFor(double value, const std::array<Step<const char*>, 4>& steps,
                    const char* otherwise) {
    for (const auto& step : steps) {
        if (value < step.below) {
            return step.word;
        }
    }
    return otherwise;
}

} // namespace

MoodWords moodLabels(double bright, double intense) {
    static constexpr std::array<Step<const char*>, 4> brightness{
        {{0.15, "Very dark"}, {0.36, "Dark"}, {0.62, "Warm"}, {0.82, "Bright"}}};
    static constexpr std::array<Step<const char*>, 4> intensity{
        {{0.2, "Still"}, {0.42, "Calm"}, {0.6, "Moving"}, {0.8, "Intense"}}};
    return {QString::fromLatin1(wordFor(bright, brightness, "Radiant")),
            QString::fromLatin1(wordFor(intense, intensity, "Fierce"))};
}

int fifthsIndex(int tonic, bool minor) {
    static constexpr std::array<int, 12> order{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    // The relative major lies three semitones above a minor tonic: A minor (9) becomes 12 % 12 =
    // 0, which is C, and E minor (4) becomes 7, which is G at place 1.
    const int pitch = minor ? (tonic + 3) % 12 : tonic;
    for (int i = 0; i < 12; ++i) {
        if (order.at(static_cast<std::size_t>(i)) == pitch) {
            return i;
        }
    }
    return 0;
}

QString cardNumberText(double value) {
    // The test looks at the value itself and not its rounded text, so 119.96 still takes the
    // branch with one decimal. Infinity equals its own truncation, hence the separate check.
    if (std::isfinite(value) && value == std::trunc(value)) {
        return engine::wire::printfFixed(value, 0);
    }
    return engine::wire::printfFixed(value, 1);
}

QList<double> resampleCurve(const QList<double>& points, int n) {
    if (n <= 0) {
        return {};
    }
    if (n == 1 || points.size() < 2) {
        return QList<double>(n, points.isEmpty() ? 0.5 : points.constFirst());
    }
    const qsizetype count = points.size();
    QList<double> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a =
            (static_cast<double>(i) / static_cast<double>(n - 1)) * static_cast<double>(count - 1);
        // The last value falls exactly on the last point, where j + 1 would run off the list;
        // holding j at count - 2 gives f = 1 there instead. With 3 points and n = 5, i = 1 reads
        // at 0.5, halfway between the first two.
        const qsizetype j = std::min(count - 2, static_cast<qsizetype>(a));
        const double f = a - static_cast<double>(j);
        out.append((1 - f) * points.at(j) + f * points.at(j + 1));
    }
    return out;
}

QList<double> genreArcCurve(const QString& genre, int n) {
    static const QList<double> driving{0.2, 0.3, 0.5, 0.75, 0.4, 0.8, 0.2, 0.85, 0.3};
    static const QList<double> ambient{0.1, 0.2, 0.3, 0.38, 0.3, 0.42, 0.28, 0.35, 0.12};
    static const QList<double> cinematic{0.12, 0.2, 0.35, 0.55, 0.3, 0.7, 0.45, 0.9, 0.2};
    static const QList<double> house{0.3, 0.45, 0.6, 0.75, 0.5, 0.8, 0.35, 0.85, 0.4};
    static const QList<double> lofi{0.2, 0.32, 0.4, 0.5, 0.36, 0.52, 0.3, 0.5, 0.2};
    static const QList<double> song{0.22, 0.38, 0.52, 0.72, 0.45, 0.78, 0.35, 0.82, 0.28};
    // A genre not named below keeps this general curve.
    const QList<double>* curve = &song;
    if (genre == QLatin1String("electronic_bass") || genre == QLatin1String("trap") ||
        genre == QLatin1String("drum_and_bass")) {
        curve = &driving;
    } else if (genre == QLatin1String("ambient")) {
        curve = &ambient;
    } else if (genre == QLatin1String("cinematic")) {
        curve = &cinematic;
    } else if (genre == QLatin1String("house")) {
        curve = &house;
    } else if (genre == QLatin1String("lofi")) {
        curve = &lofi;
    }
    // Resampling picks spots on the curve and does not average, so a small n can miss the peaks:
    // "house" with n = 3 reads points 0, 4 and 8 and gives 0.3, 0.5, 0.4. With n = 9 the table
    // comes back as it is.
    QList<double> out = resampleCurve(*curve, n);
    for (double& value : out) {
        value = std::round(value * 100.0) / 100.0; // halves away from zero
    }
    return out;
}

} // namespace summon
