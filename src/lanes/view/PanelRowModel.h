#pragma once

#include "engine/model/RowListModel.h"

#include <QStringList>
#include <QVariantMap>

namespace lanes {

// The rows of the lanes panel as its row views repeat them: one record of
// named values per row (its kind, lane, mixer state, badges and help texts).
// Rows are matched by their `rowId` (a lane's role, a placeholder's index):
// a replaced list removes, moves and inserts rows and touches only those
// whose record changed, so a row view (and the press, drag or hold in it)
// stays with its lane when lanes come, go or move around it.
class PanelRowModel : public engine::RowListModel {
    Q_OBJECT

public:
    using engine::RowListModel::RowListModel;

    // The names every record carries, in role order.
    static const QStringList& keys();

    bool assign(const QList<QVariantMap>& next);
    const QList<QVariantMap>& rows() const { return rows_; }
    Q_INVOKABLE QVariantMap get(int row) const { return rows_.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QVariantMap> rows_;
};

} // namespace lanes
