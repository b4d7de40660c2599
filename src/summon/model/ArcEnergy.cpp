/*
 * Converts between three views of a song's energy: one value per section, one per bar, and the
 * engine's samples, taken as evenly spread over the song. arcSections settles the sections, and
 * the other two functions call it with their own count, so that value i and section i cover the
 * same stretch. perBarEnergy spreads section values out over bars; sectionEnergyFromServer
 * averages samples back into sections.
 */
#include "summon/model/ArcEnergy.h"

#include "engine/model/EnergyCurves.h"

#include <algorithm>

namespace summon {

using engine::PlanSection;

QList<PlanSection> arcSections(const engine::SongMapModel& map, std::optional<qint64> count) {
    QList<PlanSection> plan;
    for (const PlanSection& section : map.plan) {
        if (section.bars > 0) {
            plan.append(section);
        }
    }
    const qint64 n = count ? *count : (plan.isEmpty() ? 9 : plan.size());
    if (n <= 0) {
        return {};
    }
    if (plan.size() == n) {
        return plan;
    }
    const qint64 g = std::max<qint64>(map.songBars, 1);
    QList<PlanSection> slices;
    slices.reserve(n);
    for (qint64 h = 0; h < n; ++h) {
        // Neighbouring slices share a rounded-down boundary, so with at least as many bars as
        // slices no bar is lost or doubled: 10 bars in 3 slices start at 0, 3 and 6 with lengths
        // 3, 3 and 4. With more slices than bars, starts repeat and the minimum length makes
        // slices overlap.
        const qint64 u = g * h / n;
        const qint64 v = g * (h + 1) / n;
        QString name;
        for (const PlanSection& section : std::as_const(plan)) {
            if (section.start <= u && u < section.start + section.bars) {
                name = section.name;
                break;
            }
        }
        slices.append(PlanSection{name, u, std::max<qint64>(v - u, 1)});
    }
    return slices;
}

QList<double> perBarEnergy(const engine::SongMapModel& map, const QList<double>& arc) {
    const qsizetype n = arc.size();
    const QList<PlanSection> sections = arcSections(map, n);
    const qint64 len = std::max<qint64>(map.songBars, 1);
    QList<double> bars(len, arc.isEmpty() ? 0.3 : arc.constLast());
    for (qsizetype i = 0; i < n && i < sections.size(); ++i) {
        const PlanSection& section = sections.at(i);
        // Clipping to the song keeps the writes inside `bars` when a section begins before 0 or
        // runs past the end. Where sections overlap, the later one wins.
        const qint64 from = std::max<qint64>(section.start, 0);
        const qint64 to = std::min<qint64>(section.start + section.bars, len);
        for (qint64 bar = from; bar < to; ++bar) {
            bars[bar] = arc.at(i);
        }
    }
    return engine::smoothEnergyCurve(bars);
}

QList<double> sectionEnergyFromServer(const engine::SongMapModel& map,
                                      const QList<double>& serverEnergy, qint64 count) {
    const QList<PlanSection> sections = arcSections(map, count);
    QList<double> out;
    out.reserve(sections.size());
    if (serverEnergy.isEmpty()) {
        for (const PlanSection& section : sections) {
            out.append(engine::sectionEnergyGuess(section.name));
        }
        return out;
    }
    const qint64 c = serverEnergy.size();
    const double d =
        static_cast<double>(c) / static_cast<double>(std::max<qint64>(map.songBars, 1));
    // Sample indices stay within the list whatever the plan says.
    const auto index = [](double x) { return static_cast<qint64>(std::clamp(x, 0.0, 9.0e15)); };
    for (const PlanSection& section : sections) {
        const qint64 lo = index(d * static_cast<double>(std::max<qint64>(section.start, 0)));
        const qint64 hi =
            index(d * static_cast<double>(std::max<qint64>(section.start + section.bars, 0)));
        // At least one sample is left in range, so the division below is not by 0. With 200
        // samples over 100 bars, 8 bars from bar 10 average samples 20 to 35; a section past the
        // song's end takes the last sample alone.
        const qint64 from = std::min(c - 1, lo);
        const qint64 to = std::min(c, std::max(hi, lo + 1));
        double sum = 0;
        for (qint64 i = from; i < to; ++i) {
            sum += serverEnergy.at(i);
        }
        out.append(sum / static_cast<double>(to - from));
    }
    return out;
}

} // namespace summon
