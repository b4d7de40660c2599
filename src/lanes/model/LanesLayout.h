#pragma once

#include "engine/model/LaneModel.h"

#include <QList>
#include <QString>

// Which rows the lanes panel shows and how they fit into its height.
namespace lanes {

enum class RowKind { lane, take, placeholder, rec };

// One row of the lanes panel, top to bottom.
struct PanelRow {
    RowKind kind = RowKind::placeholder;
    engine::LaneModel lane; // lane and take rows
    int placeholder = -1;   // the placeholder's index
    // Keeps a row's view across updates: the role, "placeholder-N" or "rec".
    QString id() const;
    bool operator==(const PanelRow&) const = default;
};

// The panel's rows: engine lanes, placeholders up to five rows of lanes, the
// take lanes, then the recording row. Compact with seven lanes or more.
struct RowPlan {
    QList<PanelRow> rows;
    int engineLanes = 0;
    int takeLanes = 0;
    int placeholders = 0;
    bool compact = false;
};

RowPlan planRows(const QList<engine::LaneModel>& lanes);

// Row height, gap and strip width for `rowCount` rows in a panel `height`
// tall; when they do not fit, the rows above the recording row scroll.
struct RowGeometry {
    int rows = 0;
    double gap = 6;
    double minRowH = 22;
    double rowH = 22;
    double stripWidth = 196;
    bool fits = true;
    // Scrolling layout: the visible height of the scroll area and the height
    // of its content (all rows but the recording row).
    double visibleHeight = 0;
    double contentHeight = 0;
};

RowGeometry rowGeometry(int rowCount, bool compact, double height);

// The rows of the scroll area (m of them) of which at most half is visible.
int hiddenBelow(int scrollRows, double rowH, double gap, double scrollY, double visibleHeight);

// The height the panel asks for beyond its base, so up to ten lanes fit.
double lanesExtraHeight(int laneCount);

// The hint beside the YOU header while the recorder is idle.
QString recHint(const QString& targetRole, bool overdub, bool hasTakes,
                const std::optional<QString>& input);

// The more pill's text and help.
QString morePillText(int count);
QString morePillHelp(int count);

} // namespace lanes
