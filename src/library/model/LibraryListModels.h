#pragma once

// The library's lists as views repeat them: the browse page's file rows and
// the sample folders. Rows follow what they show (a file by its id, a folder
// by its id): a row that stays keeps its delegate, and the hover, press or
// armed state in it, however rows come, go or move around it.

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
    // The same page again (a refresh): files that left go, new ones come in
    // at their places, files that stay keep their rows, and the place read
    // stays. Returns whether anything changed.
    bool setRows(const QList<engine::LibRow>& rows);
    // Another page in place of the one shown (the next page, or a page of
    // another filter): the files it does not hold go at once, then the view
    // hears pageShown and the new files come in (a file both pages hold
    // keeps its row). Returns whether any row changed.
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
    bool setRoots(const QList<engine::LibRoot>& roots);

private:
    QList<engine::LibRoot> roots_;
};

} // namespace library
