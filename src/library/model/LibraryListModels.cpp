#include "library/model/LibraryListModels.h"

namespace library {

namespace {

template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

int LibRowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LibRowListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) {
        return {};
    }
    const engine::LibRow& row = rows_.at(index.row());
    switch (role) {
    case IdRole:
        return QVariant::fromValue(row.id);
    case NameRole:
        return row.name;
    case PathRole:
        return row.path;
    case PackNameRole:
        return row.packName();
    case RootIdRole:
        return optionalValue(row.rootId);
    case MissingRole:
        return row.missing;
    case DurationRole:
        return optionalValue(row.duration);
    case LabelRole:
        return optionalValue(row.role);
    case RoleSourceRole:
        return optionalValue(row.roleSrc);
    case BpmRole:
        return optionalValue(row.bpm);
    case BpmSourceRole:
        return optionalValue(row.bpmSrc);
    case KeyRole:
        return optionalValue(row.key);
    case KeySourceRole:
        return optionalValue(row.keySrc);
    case BarsRole:
        return optionalValue(row.bars);
    case UsableRole:
        return row.usable;
    case ReasonRole:
        return optionalValue(row.reason);
    case YouRole:
        return row.you;
    default:
        return {};
    }
}

QHash<int, QByteArray> LibRowListModel::roleNames() const {
    return {{IdRole, "fileId"},         {NameRole, "name"},        {PathRole, "path"},
            {PackNameRole, "packName"}, {RootIdRole, "rootId"},    {MissingRole, "missing"},
            {DurationRole, "duration"}, {LabelRole, "role"},       {RoleSourceRole, "roleSrc"},
            {BpmRole, "bpm"},           {BpmSourceRole, "bpmSrc"}, {KeyRole, "key"},
            {KeySourceRole, "keySrc"},  {BarsRole, "bars"},        {UsableRole, "usable"},
            {ReasonRole, "reason"},     {YouRole, "you"}};
}

bool LibRowListModel::replaceAt(qsizetype index, const engine::LibRow& row) {
    if (index < 0 || index >= rows_.size() || rows_.at(index) == row) {
        return false;
    }
    rows_[index] = row;
    const QModelIndex at = this->index(static_cast<int>(index));
    emit dataChanged(at, at);
    return true;
}

int LibRootListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(roots_.size());
}

QVariant LibRootListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= roots_.size()) {
        return {};
    }
    const engine::LibRoot& root = roots_.at(index.row());
    switch (role) {
    case IdRole:
        return QVariant::fromValue(root.id);
    case PathRole:
        return root.path;
    case DisplayNameRole:
        return root.displayName();
    case LastScanRole:
        return optionalValue(root.lastScan);
    case FilesRole:
        return QVariant::fromValue(root.nFiles);
    case PresentRole:
        return QVariant::fromValue(root.nPresent);
    case UsableRole:
        return QVariant::fromValue(root.nUsable);
    case ExistsRole:
        return root.exists;
    case NestedInRole:
        return optionalValue(root.nestedIn);
    default:
        return {};
    }
}

QHash<int, QByteArray> LibRootListModel::roleNames() const {
    return {{IdRole, "rootId"},         {PathRole, "path"},     {DisplayNameRole, "displayName"},
            {LastScanRole, "lastScan"}, {FilesRole, "nFiles"},  {PresentRole, "nPresent"},
            {UsableRole, "nUsable"},    {ExistsRole, "exists"}, {NestedInRole, "nestedIn"}};
}

} // namespace library
