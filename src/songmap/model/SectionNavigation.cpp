/*
 * Works out section starts, names and neighbours from the plan and a position in bars, keeping no
 * state. firstStartAfter returns its first match, so it needs the ascending order that
 * sectionStarts produces.
 */
#include "songmap/model/SectionNavigation.h"

#include <algorithm>

namespace songmap {

namespace {
constexpr double firstBarMargin = 1.0;
constexpr double aheadMargin = 0.05;
} // namespace

QList<qint64> sectionStarts(const QList<engine::PlanSection>& plan, qint64 songBars) {
    const qint64 below = std::max<qint64>(songBars, 1);
    QList<qint64> starts{0};
    for (const engine::PlanSection& section : plan) {
        if (section.start < below) {
            starts.append(section.start);
        }
    }
    // std::unique drops only adjacent repeats, so the sort must come first; a plan starting at 0
    // repeats the seeded 0.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

QString sectionNameAt(const QList<engine::PlanSection>& plan, qint64 bar) {
    QString name = QStringLiteral("the top");
    for (const engine::PlanSection& section : plan) {
        if (section.start <= bar) {
            name = section.name;
        }
    }
    return name;
}

qint64 previousStartBefore(const QList<qint64>& starts, double position) {
    qint64 best = 0;
    for (const qint64 start : starts) {
        // With starts 0, 8 and 16, position 8.6 gives 0, as 8 is not below 7.6, while 9.5 gives 8.
        if (static_cast<double>(start) < position - firstBarMargin) {
            best = std::max(best, start);
        }
    }
    return best;
}

std::optional<qint64> firstStartAfter(const QList<qint64>& starts, double position) {
    for (const qint64 start : starts) {
        if (static_cast<double>(start) > position + aheadMargin) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace songmap
