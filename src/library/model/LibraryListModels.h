#pragma once

// The library's lists as views repeat them: the browse page's file rows and
// the sample folders. Updated row by row, so an unchanged row keeps its
// delegate; a new page of rows replaces the old one at once.

#include "engine/model/RowListModel.h"
#include "engine/wire/LibraryRecords.h"

#include <QList>
#include <QStringList>

namespace library {

// Not final: its QML declaration (QML_FOREIGN) derives from it.
class LibRowListModel : public engine::RowListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        PackNameRole,
        RootIdRole,
        MissingRole,
        DurationRole,
        LabelRole, // the row's role ("drums", …)
        RoleSourceRole,
        BpmRole,
        BpmSourceRole,
        KeyRole,
        KeySourceRole,
        BarsRole,
        UsableRole,
        ReasonRole,
        YouRole,
        // What the row's cells show (worked out by the browse rules).
        OfflineRole,
        KeyTextRole,
        TempoTextRole,
        BarsTextRole,
        DurationTextRole,
        ChipRoleRole,
        ChipTextRole,
        ChipHelpRole,
        RoleTagRole, // {text, pink, user, blank}
        KeyTagRole,
        BpmTagRole,
        EvidenceTagsRole,
        OverrideSummaryRole,
        StateToneRole, // "offline", "ready" or "notReady"
        StateTextRole,
    };

    using RowListModel::RowListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<engine::LibRow>& rows() const { return rows_; }
    // The same page again (a refresh): only the rows that differ change, and
    // the place read stays. Returns whether anything changed.
    bool setRows(const QList<engine::LibRow>& rows) { return syncRows(rows_, rows); }
    // Another page in place of the one shown (the next page, or a page of
    // another filter): every row at once, with one dataChanged over the rows
    // both pages hold and the rest added or removed at the end; then
    // pageShown. Returns whether any row changed.
    bool showPage(const QList<engine::LibRow>& rows);
    // Replaces the row at `index` (one notification) when it differs.
    bool replaceAt(qsizetype index, const engine::LibRow& row);
    // The paths of the folders that are offline now; rows under them say so.
    void setOfflinePaths(const QStringList& paths);

signals:
    // A new page is shown: views start it from its first row.
    void pageShown();

private:
    QList<engine::LibRow> rows_;
    QStringList offlinePaths_;
};

// Not final: its QML declaration (QML_FOREIGN) derives from it.
class LibRootListModel : public engine::RowListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PathRole,
        DisplayNameRole,
        LastScanRole,
        FilesRole,
        PresentRole,
        UsableRole,
        ExistsRole,
        NestedInRole,
    };

    using RowListModel::RowListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<engine::LibRoot>& roots() const { return roots_; }
    bool setRoots(const QList<engine::LibRoot>& roots) { return syncRows(roots_, roots); }

private:
    QList<engine::LibRoot> roots_;
};

} // namespace library
