/*
 * Serves the key rows to views, field by field through roles or as a whole KeyOption. Both ways
 * read the same rows_ and answer a row outside the list with an invalid QVariant.
 */
#include "engine/model/KeyOptionListModel.h"

namespace engine {

QVariant KeyOptionListModel::get(int row) const {
    // The check must come first, because QList::at asserts on a bad index in debug builds and is
    // undefined in release builds.
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    return QVariant::fromValue(rows_.at(row));
}

int KeyOptionListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children, so it must report 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant KeyOptionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) {
        return {};
    }
    const KeyOption& k = rows_.at(index.row());
    switch (role) {
    case IdRole:
        return k.id;
    case LabelRole:
    case Qt::DisplayRole:
        return k.label;
    case MoveRole:
        return k.move;
    case WhyRole:
        return k.why;
    case EnergyRole:
        return k.energy;
    case HueRole:
        return k.hue;
    case NewLanesRole:
        return k.newLanes;
    case GoneLanesRole:
        return k.goneLanes;
    case StackAfterRole:
        return k.stackAfter;
    // Wraps a copy of the whole key, so a delegate can pass it on as one value.
    case OptionRole:
        return QVariant::fromValue(k);
    default:
        return {};
    }
}

QHash<int, QByteArray> KeyOptionListModel::roleNames() const {
    // Delegates bind to these names. A new role needs its enum value, a case in data and an entry
    // here, or views cannot reach it by name.
    return {{IdRole, "id"},
            {LabelRole, "label"},
            {MoveRole, "move"},
            {WhyRole, "why"},
            {EnergyRole, "energy"},
            {HueRole, "hue"},
            {NewLanesRole, "newLanes"},
            {GoneLanesRole, "goneLanes"},
            {StackAfterRole, "stackAfter"},
            {OptionRole, "option"}};
}

} // namespace engine
