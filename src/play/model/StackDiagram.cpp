/*
 * Lays out a lane-stack diagram as plain data: positions, kinds and change texts, with no drawing.
 * stackDiagramRows filters the removed lanes once, then builds the tiers from the bottom up, using
 * stackTier to pick the lanes of a tier and stackDeltaText for its net change. stackDeltaPointSize
 * stands apart and shares only the row pitch, so a change to rowPitch moves both the rows and the
 * text size.
 */
#include "play/model/StackDiagram.h"

#include "engine/model/LaneTables.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace play {

namespace {

constexpr double cellWidth = 15;
constexpr double cellHeight = 9;
constexpr double cellPitch = 17;
constexpr double rowPitch = 11;

} // namespace

int stackTier(const QString& role) {
    static const QStringList drums{QStringLiteral("drums"), QStringLiteral("kick"),
                                   QStringLiteral("snare"), QStringLiteral("hat"),
                                   QStringLiteral("perc")};
    if (drums.contains(role)) {
        return 0;
    }
    if (role == QLatin1String("bass")) {
        return 1;
    }
    if (role == QLatin1String("chords") || role == QLatin1String("pads")) {
        return 2;
    }
    return 3;
}

QString stackDeltaText(int delta) {
    if (delta > 0) {
        return QStringLiteral("+%1").arg(delta);
    }
    if (delta < 0) {
        // Widened before negating, because the lowest int has no positive counterpart in an int.
        return QStringLiteral("\u2212%1").arg(-static_cast<qint64>(delta));
    }
    return QStringLiteral("0");
}

double stackDeltaPointSize(double figureHeightAt12, double scale) {
    constexpr double size = 12;
    const double clear = rowPitch - figureHeightAt12; // between two tiers' texts
    if (!std::isfinite(figureHeightAt12) || !std::isfinite(scale) || !(scale > 0) || scale >= 1 ||
        !(figureHeightAt12 > 0) || !(clear > 0)) {
        return size;
    }
    // The room is the text height that leaves the same gap on screen after scaling. With figures 9
    // high the gap is 2; at scale 0.8 the room is 11 - 2 / 0.8 = 8.5, which gives 12 * 8.5 / 9,
    // about 11.3 points.
    const double room = rowPitch - clear / scale;
    return std::max(size * room / figureHeightAt12, 6.0);
}

QList<StackRow> stackDiagramRows(const QStringList& stackAfter, const QStringList& added,
                                 const QStringList& gone, double width, double height) {
    const QSet<QString> after(stackAfter.begin(), stackAfter.end());
    const QSet<QString> addedSet(added.begin(), added.end());
    QStringList removed;
    for (const QString& role : gone) {
        // A lane listed as gone but still in the stack counts as kept, so it isn't drawn twice.
        if (!after.contains(role)) {
            removed << role;
        }
    }

    QList<StackRow> rows;
    rows.reserve(4);
    for (int tier = 0; tier < 4; ++tier) {
        QStringList kept;
        for (const QString& role : stackAfter) {
            if (stackTier(role) == tier) {
                kept << role;
            }
        }
        // Stable, so lanes with equal sort indexes stay in stackAfter's order.
        std::stable_sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) {
            return engine::laneSortIndex(a) < engine::laneSortIndex(b);
        });
        QStringList dropped;
        for (const QString& role : removed) {
            if (stackTier(role) == tier) {
                dropped << role;
            }
        }

        StackRow row;
        row.tier = tier;
        // At height 50, tier 0 starts at y 37 and tier 3 at y 4.
        row.y = height - rowPitch * (tier + 1) - 2;
        const auto count = kept.size() + dropped.size();
        // Centres the run in at most 88 units. The last cell has no gap after it, hence the 2
        // taken off: three cells span 49 and start at 19.5 when width is 128 or more.
        const double x0 = (std::min(width - 40, 88.0) - (cellPitch * count - 2)) / 2;
        int j = 0;
        int nNew = 0;
        for (const QString& role : kept) {
            const bool isNew = addedSet.contains(role);
            nNew += isNew ? 1 : 0;
            row.cells.append({role, isNew ? StackCell::Kind::added : StackCell::Kind::kept,
                              QRectF(x0 + cellPitch * j++, row.y, cellWidth, cellHeight)});
        }
        for (const QString& role : dropped) {
            row.cells.append({role, StackCell::Kind::dropped,
                              QRectF(x0 + cellPitch * j++, row.y, cellWidth, cellHeight)});
        }
        row.delta = nNew - static_cast<int>(dropped.size());
        // The bottom tier shows its "0" whenever it has cells; the others show a text only for a
        // net change, so one added and one dropped lane cancel out.
        row.showsDelta = (count > 0 && tier == 0) || row.delta != 0;
        if (row.showsDelta) {
            row.deltaText = stackDeltaText(row.delta);
            row.deltaOpacity = row.delta == 0 ? 0.3 : 0.62;
        }
        rows.append(row);
    }
    return rows;
}

} // namespace play
