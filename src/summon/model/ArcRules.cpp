/*
 * Holds the geometry and the preset curves of the energy arc editor, with no state between calls.
 * arcY and arcValueAt are inverses up to rounding and clamping, sharing arcBottom and arcTop, so a
 * change to one needs the same change in the other. arcHandleXs places the handles whose positions
 * nearestHandle searches, and arcShapeName and arcPresetCurve read the same shape number.
 */
#include "summon/model/ArcRules.h"

#include "summon/model/CardHelpers.h"
#include "summon/model/MoodKeyRules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace summon {

namespace {

const QList<double> riseAndFall{0.2, 0.45, 0.7, 0.85, 0.7, 0.45, 0.2};
const QList<double> twoPeaks{0.2, 0.5, 0.82, 0.4, 0.3, 0.6, 0.9, 0.45, 0.2};
const QList<double> lateDrop{0.2, 0.28, 0.35, 0.42, 0.5, 0.25, 0.95, 0.9, 0.3};
constexpr double steadyEnergy = 0.55;

// All values but the last climb along a power curve towards 0.92, and the last falls back to 0.48.
// For n = 5 that gives about 0.12, 0.21, 0.38, 0.63 and 0.48.
QList<double> slowBurn(int n) {
    if (n <= 0) {
        return {};
    }
    if (n == 1) {
        return {0.5};
    }
    QList<double> out;
    out.reserve(n);
    for (int i = 0; i < n - 1; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        out.append(0.12 + 0.8 * std::pow(t, 1.6));
    }
    out.append(0.12 + 0.8 * 0.45);
    return out;
}

} // namespace

double arcBottom(double height) {
    return height - 6;
}

double arcY(double value, double height) {
    // The test for NaN comes first because std::clamp would hand a NaN straight through. At height
    // 126 the bottom is 120, so a value of 0.5 sits at 120 - 0.5 * 94 = 73.
    const double c = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    const double bottom = arcBottom(height);
    return bottom - c * (bottom - arcTop);
}

double arcValueAt(double y, double height) {
    const double bottom = arcBottom(height);
    double v = bottom - y;
    // An editor less than 33 high has under 1 of drawing range; skipping the division there avoids
    // dividing by zero or by a negative range.
    if (bottom - arcTop >= 1) {
        v /= bottom - arcTop;
    }
    v = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    return roundHundredths(v);
}

QList<double> arcHandleXs(const QList<engine::PlanSection>& sections, qint64 songBars,
                          double width) {
    double total =
        sections.isEmpty()
            ? static_cast<double>(songBars)
            : static_cast<double>(sections.constLast().start + sections.constLast().bars);
    // Only the last section's end counts, so the sections must be in song order. Two sections of 8
    // bars over a width of 320 give a total of 16 and handles at 80 and 240.
    total = std::max(total, 1.0);
    QList<double> xs;
    xs.reserve(sections.size());
    for (const engine::PlanSection& s : sections) {
        xs.append(width * (static_cast<double>(s.start) + static_cast<double>(s.bars) / 2) / total);
    }
    return xs;
}

std::optional<qsizetype> nearestHandle(const QList<double>& xs, double x) {
    std::optional<qsizetype> best;
    double bestDistance = 0;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        const double d = std::abs(xs.at(i) - x);
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<qsizetype> arcPeak(const QList<double>& arc) {
    if (arc.isEmpty()) {
        return std::nullopt;
    }
    qsizetype peak = 0;
    for (qsizetype i = 1; i < arc.size(); ++i) {
        if (arc.at(i) > arc.at(peak)) {
            peak = i;
        }
    }
    return peak;
}

QString arcShapeName(int shape) {
    static const QStringList names{
        QStringLiteral("the genre\u2019s"), QStringLiteral("rise and fall"),
        QStringLiteral("slow burn"),        QStringLiteral("two peaks"),
        QStringLiteral("late drop"),        QStringLiteral("steady")};
    // The remainder keeps the sign of `shape`: -1 reads as "steady" but -6 as shape 0.
    // arcPresetCurve sorts negative numbers the same way through its default case, and the order
    // of names must match its cases.
    const int s = shape % arcShapeCount;
    return s < 0 ? names.at(5) : names.at(s);
}

QList<double> arcPresetCurve(int shape, const QString& genre, int n) {
    // A list cannot be built with a negative size, so the count is limited before the steady case
    // uses it.
    const int count = std::max(n, 0);
    switch (shape % arcShapeCount) {
    case 0:
        return genreArcCurve(genre, count);
    case 1:
        return resampleCurve(riseAndFall, count);
    case 2:
        return slowBurn(count);
    case 3:
        return resampleCurve(twoPeaks, count);
    case 4:
        return resampleCurve(lateDrop, count);
    default:
        return QList<double>(count, steadyEnergy);
    }
}

QString arcSectionLabel(const QString& name, qsizetype index) {
    const QString u = name.toUpper();
    if (u.isEmpty()) {
        return QString::number(index + 1);
    }
    if (u == QLatin1String("BREAKDOWN")) {
        return QStringLiteral("BREAK");
    }
    if (u == QLatin1String("PRE") || u == QLatin1String("PRECHORUS") ||
        u == QLatin1String("PRE-CHORUS")) {
        return QStringLiteral("PRE");
    }
    // Names of up to 7 letters stay whole and longer ones drop to 6, so INSTRUMENTAL becomes
    // INSTRU.
    if (u.size() < 8) {
        return u;
    }
    return u.left(6);
}

ArcValueSpot arcValueSpot(double handleX, double handleY, double width) {
    // The value goes above the handle from y = 41 down. Nearer the top, at width 300, a handle at
    // x = 259 has its value start at 272, while one at 260 has it end at 247.
    if (handleY - 15 >= arcTop) {
        return {ArcValueSpot::Anchor::centre, handleX, handleY - 15};
    }
    if (handleX < width - 40) {
        return {ArcValueSpot::Anchor::leading, handleX + 13, handleY};
    }
    return {ArcValueSpot::Anchor::trailing, handleX - 13, handleY};
}

} // namespace summon
