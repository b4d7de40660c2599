#include "engine/model/EnergyCurves.h"

#include <algorithm>
#include <array>

namespace engine {

// Dividing by the weights actually used keeps the ends from sagging. For 0, 0, 1 the first value
// is 1 * 1 / (3 + 2 + 1) = 0.17 and the last 3 * 1 / (1 + 2 + 3) = 0.5.
QList<double> smoothEnergyCurve(const QList<double>& values) {
    const qsizetype n = values.size();
    if (n < 3) {
        return values;
    }
    static constexpr std::array<double, 5> weights{1, 2, 3, 2, 1};
    QList<double> out;
    out.reserve(n);
    for (qsizetype j = 0; j < n; ++j) {
        double sum = 0;
        double weight = 0;
        for (qsizetype k = -2; k <= 2; ++k) {
            const qsizetype i = j + k;
            if (i >= 0 && i < n) {
                const double w = weights[static_cast<std::size_t>(k + 2)];
                sum += w * values.at(i);
                weight += w;
            }
        }
        out.append(sum / weight);
    }
    return out;
}

// The whole name has to match, not a part of it: "Chorus" gives 0.85, but "chorus 2" falls through
// to 0.4.
double sectionEnergyGuess(const QString& name) {
    const QString lower = name.toLower();
    struct Guess {
        const char* name;
        double energy;
    };
    static constexpr std::array<Guess, 8> guesses{{{"intro", 0.22},
                                                   {"verse", 0.45},
                                                   {"pre", 0.62},
                                                   {"chorus", 0.85},
                                                   {"bridge", 0.38},
                                                   {"breakdown", 0.38},
                                                   {"drop", 0.9},
                                                   {"outro", 0.2}}};
    for (const Guess& g : guesses) {
        if (lower == QLatin1String(g.name)) {
            return g.energy;
        }
    }
    return 0.4;
}

QList<double> planEnergyCurve(const QList<PlanSection>& plan, qint64 songBars) {
    if (songBars <= 0) {
        return {};
    }
    QList<double> raw(songBars, 0.35);
    for (const PlanSection& section : plan) {
        // Clipping to the song keeps the fill inside the list. With 4 bars, a section at bar 2 of
        // 4 bars fills only bars 2 and 3; one wholly outside is skipped. Where sections overlap,
        // the later one in the plan wins.
        const qint64 from = std::max<qint64>(section.start, 0);
        const qint64 to = std::min<qint64>(section.start + section.bars, songBars);
        if (from >= to) {
            continue;
        }
        const double guess = sectionEnergyGuess(section.name);
        std::fill(raw.begin() + from, raw.begin() + to, guess);
    }
    QList<double> out;
    out.reserve(songBars);
    for (qint64 i = 0; i < songBars; ++i) {
        const qint64 lo = std::max<qint64>(i - 2, 0);
        const qint64 hi = std::min<qint64>(i + 2, songBars - 1);
        double sum = 0;
        for (qint64 k = lo; k <= hi; ++k) {
            sum += raw.at(k);
        }
        // Near the ends the window is shorter, so the divisor is its real size: bar 0 of a long
        // song averages bars 0 to 2 and divides by 3.
        out.append(sum / static_cast<double>(hi - lo + 1));
    }
    return out;
}

QList<PathStep> indexedPathSteps(const QList<PathStep>& steps) {
    const bool complete =
        std::all_of(steps.cbegin(), steps.cend(), [](const PathStep& s) { return s.step; });
    if (complete) {
        return steps; // shared, not copied
    }
    // Numbers that came with the steps stay; only the gaps take their index, so an unnumbered
    // third step gets 2.
    QList<PathStep> out = steps;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!out.at(i).step) {
            out[i].step = i;
        }
    }
    return out;
}

QList<PathStep> pathFromHistory(const QList<HistoryItem>& history) {
    QList<PathStep> out;
    out.reserve(history.size());
    for (qsizetype i = 0; i < history.size(); ++i) {
        const HistoryItem& item = history.at(i);
        PathStep step;
        step.bar = item.bar;
        step.label = item.label;
        step.section = item.section;
        step.move = item.move.value_or(QString());
        // An energy the engine recorded wins over the guess from the section's name.
        step.energy = item.energy ? *item.energy : sectionEnergyGuess(item.section);
        step.step = i;
        out.append(std::move(step));
    }
    return out;
}

} // namespace engine
