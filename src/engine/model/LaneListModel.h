#pragma once

#include "engine/model/LaneModel.h"
#include "engine/model/RowListModel.h"

namespace engine {

// The lanes as the lanes panel repeats them, one row per lane.
class LaneListModel final : public RowListModel {
    Q_OBJECT

public:
    enum Role {
        RoleRole = Qt::UserRole + 1,
        NameRole,
        PeaksRole,
        BarsRole,
        GainDbRole,
        DefaultDbRole,
        MuteRole,
        SoloRole,
        ActiveRole,
        PassesRole,
        HasKeyRole,
        KeyTonicRole,
        KeyMinorRole,
        HasMixerRole,
        PendingActiveRole,
        PendingRemoveRole,
        StretchedRole,
        StretchRole,
        LaneRole,
    };

    using RowListModel::RowListModel;

    // Replaces the list lane by lane (a lane is its role), so a lane that
    // stays keeps its row however lanes come, go or move around it; returns
    // whether anything changed.
    bool assign(const QList<LaneModel>& next) {
        return syncRowsByKey(rows_, next, [](const LaneModel& lane) { return lane.role; });
    }
    const QList<LaneModel>& rows() const { return rows_; }
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<LaneModel> rows_;
};

} // namespace engine
