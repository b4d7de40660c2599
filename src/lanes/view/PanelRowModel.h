#pragma once

#include "engine/model/RowListModel.h"

#include <QStringList>
#include <QVariantMap>

namespace lanes {

// The rows of the lanes panel as its row views repeat them: one record of
// named values per row (its kind, lane, mixer state, badges and help texts).
// A replaced list touches only the rows that changed, so a row view (and a
// fader drag in it) survives the snapshots.
class PanelRowModel : public engine::RowListModel {
    Q_OBJECT

public:
    using engine::RowListModel::RowListModel;

    // The names every record carries, in role order.
    static const QStringList& keys();

    bool assign(const QList<QVariantMap>& next) { return syncRows(rows_, next); }
    const QList<QVariantMap>& rows() const { return rows_; }
    Q_INVOKABLE QVariantMap get(int row) const { return rows_.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QVariantMap> rows_;
};

} // namespace lanes
