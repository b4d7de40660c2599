/*
 * Turns the lane list and the panel's height into what the lanes panel draws. planRows sets the
 * rows and the compact flag. rowGeometry takes the row count, that flag and the height, and
 * hiddenBelow works on a scroll area of such rows. lanesExtraHeight repeats the gaps and compact
 * row height of rowGeometry, so the two must change together.
 */
#include "lanes/model/LanesLayout.h"

#include "engine/model/LaneTables.h"
#include "lanes/model/TakeRoles.h"

#include <algorithm>
#include <cmath>

namespace lanes {

// Placeholders are told apart by index alone, so the first one keeps its id when the lanes above
// it change.
QString PanelRow::id() const {
    switch (kind) {
    case RowKind::lane:
    case RowKind::take:
        return lane.role;
    case RowKind::placeholder:
        return QStringLiteral("placeholder-") + QString::number(placeholder);
    case RowKind::rec:
        break;
    }
    return QStringLiteral("rec");
}

RowPlan planRows(const QList<engine::LaneModel>& lanes) {
    RowPlan plan;
    QList<PanelRow> takes;
    for (const engine::LaneModel& lane : orderedLanes(lanes)) {
        PanelRow row;
        row.lane = lane;
        if (engine::isTakeRole(lane.role)) {
            row.kind = RowKind::take;
            takes.append(row);
        } else {
            row.kind = RowKind::lane;
            plan.rows.append(row);
        }
    }
    // Counted before the placeholders go in, while the rows hold engine lanes alone. Two engine
    // lanes and one take give two placeholders, so six rows with the recording row.
    plan.engineLanes = static_cast<int>(plan.rows.size());
    plan.takeLanes = static_cast<int>(takes.size());
    plan.placeholders = std::max(0, 5 - (plan.engineLanes + plan.takeLanes));
    for (int i = 0; i < plan.placeholders; ++i) {
        PanelRow row;
        row.kind = RowKind::placeholder;
        row.placeholder = i;
        plan.rows.append(row);
    }
    plan.rows.append(takes);
    PanelRow rec;
    rec.kind = RowKind::rec;
    plan.rows.append(rec);
    // Placeholders do not count towards compact, nor does the recording row.
    plan.compact = plan.engineLanes + plan.takeLanes >= 7;
    return plan;
}

RowGeometry rowGeometry(int rowCount, bool compact, double height) {
    RowGeometry g;
    const int n = std::max(rowCount, 1);
    g.rows = n;
    g.gap = n <= 6 ? 6 : (n <= 8 ? 4 : 3);
    g.minRowH = compact ? 28 : 22;
    g.stripWidth = compact ? 162 : 196;
    // Eleven compact rows in a height of 250 leave floor((250 - 30) / 11) = 20 each, which is
    // raised to 28. They then need 338 and do not fit, so ten rows scroll through 250 - 28 - 3 =
    // 219. A height that is not finite gives the minimum row height.
    const double free = std::floor((height - (n - 1) * g.gap) / n);
    g.rowH = std::min(std::max(std::isfinite(free) ? free : g.minRowH, g.minRowH), 40.0);
    g.fits = n * g.rowH + (n - 1) * g.gap <= height + 0.5;
    const int m = n - 1;
    g.contentHeight = std::max((g.rowH + g.gap) * m - g.gap, 0.0);
    g.visibleHeight = g.fits ? g.contentHeight : std::max(height - g.rowH - g.gap, 0.0);
    return g;
}

int hiddenBelow(int scrollRows, double rowH, double gap, double scrollY, double visibleHeight) {
    int count = 0;
    for (int i = 0; i < scrollRows; ++i) {
        // With rows of 28, gaps of 3 and 219 visible, tops from 205 down count: of ten unscrolled
        // rows, the last three. Rows scrolled off the top are not counted.
        if (i * (rowH + gap) - scrollY >= visibleHeight - rowH / 2) {
            ++count;
        }
    }
    return count;
}

double lanesExtraHeight(int laneCount) {
    if (laneCount < 7) {
        return 0;
    }
    const int m = std::min(laneCount, 10);
    const double g = laneCount == 7 ? 4 : 3;
    // Lanes plus the recording row at 28 each, with the gaps, less a base of 250: 2 for seven
    // lanes, 88 for ten or more.
    return std::max(std::ceil(g * m + 28.0 * m + 28 - 250), 0.0);
}

// Overdub is checked first, so its wording wins whether or not there are takes.
QString recHint(const QString& targetRole, bool overdub, bool hasTakes,
                const std::optional<QString>& input) {
    const QString label = engine::laneLabel(targetRole);
    if (!input) {
        return QStringLiteral("no input · click ") + label + QStringLiteral(" to choose one");
    }
    const QString prefix = overdub     ? QStringLiteral("R overdubs ")
                           : !hasTakes ? QStringLiteral("R records ")
                                       : QStringLiteral("next take → ");
    return prefix + label + QStringLiteral(" · input ") + *input;
}

QString morePillText(int count) {
    return QStringLiteral("+") + QString::number(count);
}

QString morePillHelp(int count) {
    return QString::number(count) + QStringLiteral(" more lane") +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" below · scroll");
}

} // namespace lanes
