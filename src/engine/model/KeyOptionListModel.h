#pragma once

#include "engine/model/KeyOption.h"
#include "engine/model/RowListModel.h"

namespace engine {

// The lit keys as the key row repeats them, one row per key.
class KeyOptionListModel final : public RowListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        LabelRole,
        MoveRole,
        WhyRole,
        EnergyRole,
        HueRole,
        NewLanesRole,
        GoneLanesRole,
        StackAfterRole,
        OptionRole,
    };

    using RowListModel::RowListModel;

    // Replaces the list row by row; returns whether anything changed.
    bool assign(const QList<KeyOption>& next) { return syncRows(rows_, next); }
    const QList<KeyOption>& rows() const { return rows_; }
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<KeyOption> rows_;
};

} // namespace engine
