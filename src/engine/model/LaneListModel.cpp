/*
 * Serves the lane rows to views, one role per field, plus the whole lane through LaneRole and get.
 * Both paths read rows_ at the time of the call, so the answers follow the list as it stands. Some
 * roles return stored members and others call the lane's own methods, which keeps those
 * derivations in LaneModel.
 */
#include "engine/model/LaneListModel.h"

namespace engine {

QVariant LaneListModel::get(int row) const {
    // Callers may pass a row that is gone, or -1 for no selection; both give an invalid QVariant.
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    return QVariant::fromValue(rows_.at(row));
}

int LaneListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so any valid parent reports 0 and only the root reports the list
    // size.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LaneListModel::data(const QModelIndex& index, int role) const {
    // The index may come from a view that has not caught up with the list, so its row is checked
    // against the current size before the lookup.
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) {
        return {};
    }
    const LaneModel& l = rows_.at(index.row());
    switch (role) {
    case RoleRole:
        return l.role;
    case NameRole:
    // Views that ask for Qt's standard display text get the lane's name.
    case Qt::DisplayRole:
        return l.name;
    case PeaksRole:
        // Stored under its own type, so a reader must ask the variant for that same type.
        return QVariant::fromValue(l.peaks);
    case BarsRole:
        return l.bars;
    case GainDbRole:
        return l.gainDb;
    case DefaultDbRole:
        return l.defaultDb;
    case MuteRole:
        return l.mute;
    case SoloRole:
        return l.solo;
    case ActiveRole:
        return l.active;
    case PassesRole:
        return l.passes;
    case HasKeyRole:
        return l.hasKey();
    case KeyTonicRole:
        return l.keyTonic();
    case KeyMinorRole:
        return l.keyMinor();
    case HasMixerRole:
        return l.hasMixer;
    case PendingActiveRole:
        return l.pendingActiveValue();
    case PendingRemoveRole:
        return l.pendingRemove;
    case StretchedRole:
        return l.stretched;
    case StretchRole:
        return l.stretchValue();
    case LaneRole:
        // The variant holds a copy of the LaneModel taken now; assigning to the row later does not
        // alter it.
        return QVariant::fromValue(l);
    default:
        return {};
    }
}

QHash<int, QByteArray> LaneListModel::roleNames() const {
    // A role left out here would still answer in data but could not be bound by name in QML.
    return {{RoleRole, "role"},
            {NameRole, "name"},
            {PeaksRole, "peaks"},
            {BarsRole, "bars"},
            {GainDbRole, "gainDb"},
            {DefaultDbRole, "defaultDb"},
            {MuteRole, "mute"},
            {SoloRole, "solo"},
            {ActiveRole, "active"},
            {PassesRole, "passes"},
            {HasKeyRole, "hasKey"},
            {KeyTonicRole, "keyTonic"},
            {KeyMinorRole, "keyMinor"},
            {HasMixerRole, "hasMixer"},
            {PendingActiveRole, "pendingActive"},
            {PendingRemoveRole, "pendingRemove"},
            {StretchedRole, "stretched"},
            {StretchRole, "stretch"},
            {LaneRole, "lane"}};
}

} // namespace engine
