/*
 * Serves file rows and sample folders to QML as two flat list models, turning each record field or
 * browse-rule result into a role value. Updates match old and new rows by id, through the helpers
 * of the shared base class, so that a row that stays is kept rather than rebuilt. Display values
 * are worked out on each read and not stored; those about offline state also depend on the offline
 * paths, so a change of these paths has to announce the affected roles itself.
 */
#include "library/model/LibraryListModels.h"

#include "library/model/BrowseRules.h"
#include "library/model/LibraryRules.h"

#include <algorithm>

namespace library {

namespace {

// An empty optional becomes an invalid QVariant, which QML sees as undefined, so a delegate can
// tell a missing tempo from a tempo of 0.
template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariantMap tagValue(const SourceTag& tag) {
    return {{QStringLiteral("text"), tag.text},
            {QStringLiteral("pink"), tag.pink},
            {QStringLiteral("user"), tag.user},
            {QStringLiteral("blank"), tag.blank}};
}

// The switch has no default, so a compiler can warn when a new tone is not handled; NotReady
// leaves through the final return.
QString toneName(StateTone tone) {
    switch (tone) {
    case StateTone::Offline:
        return QStringLiteral("offline");
    case StateTone::Ready:
        return QStringLiteral("ready");
    case StateTone::NotReady:
        break;
    }
    return QStringLiteral("notReady");
}

// The key that decides whether two rows are the same file. A changed name or tempo under the same
// id updates the row in place.
qint64 fileKey(const engine::LibRow& row) {
    return row.id;
}

qint64 folderKey(const engine::LibRoot& root) {
    return root.id;
}

} // namespace

// A valid parent means a view asks for the children of a row; a flat list has none.
int LibRowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LibRowListModel::data(const QModelIndex& index, int role) const {
    // A view may still ask with an index from before rows were dropped; it gets an invalid value
    // instead of a read past the end.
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
    case OfflineRole:
        // Offline is not a field of the row: it comes from comparing the row with offlinePaths_ at
        // the time of the read.
        return rowOffline(row, offlinePaths_);
    case KeyTextRole:
        return keyShown(row.key);
    case TempoTextRole:
        return tempoShown(row.bpm);
    case BarsTextRole:
        return barsShown(row.bars);
    case DurationTextRole:
        return durationText(row.duration);
    case ChipRoleRole:
        // The three chip roles all go through chipRole first, so the chip's role, text and help
        // agree with each other.
        return chipRole(row.role);
    case ChipTextRole:
        return chipText(chipRole(row.role));
    case ChipHelpRole:
        return chipHelp(chipRole(row.role));
    case RoleTagRole:
        return tagValue(sourceTag(row.roleSrc, row.roleConf));
    case KeyTagRole:
        return tagValue(sourceTag(row.keySrc, row.keyConf));
    case BpmTagRole:
        return tagValue(sourceTag(row.bpmSrc, row.bpmConf));
    case EvidenceTagsRole:
        return evidenceTags(row);
    case OverrideSummaryRole:
        return overrideSummary(row);
    case StateToneRole:
        // Tone and text take the same offline answer as OfflineRole, so the three cannot
        // contradict each other.
        return toneName(stateTone(row, rowOffline(row, offlinePaths_)));
    case StateTextRole:
        return stateText(row, rowOffline(row, offlinePaths_));
    default:
        return {};
    }
}

QHash<int, QByteArray> LibRowListModel::roleNames() const {
    // QML delegates bind to these names, so a role missing here cannot be reached from them. The
    // id goes out as "fileId", since `id` is reserved in QML, and LabelRole goes out as "role".
    return {{IdRole, "fileId"},
            {NameRole, "name"},
            {PathRole, "path"},
            {PackNameRole, "packName"},
            {RootIdRole, "rootId"},
            {MissingRole, "missing"},
            {DurationRole, "duration"},
            {LabelRole, "role"},
            {RoleSourceRole, "roleSrc"},
            {BpmRole, "bpm"},
            {BpmSourceRole, "bpmSrc"},
            {KeyRole, "key"},
            {KeySourceRole, "keySrc"},
            {BarsRole, "bars"},
            {UsableRole, "usable"},
            {ReasonRole, "reason"},
            {YouRole, "you"},
            {OfflineRole, "offline"},
            {KeyTextRole, "keyText"},
            {TempoTextRole, "tempoText"},
            {BarsTextRole, "barsText"},
            {DurationTextRole, "durationText"},
            {ChipRoleRole, "chipRole"},
            {ChipTextRole, "chipText"},
            {ChipHelpRole, "chipHelp"},
            {RoleTagRole, "roleTag"},
            {KeyTagRole, "keyTag"},
            {BpmTagRole, "bpmTag"},
            {EvidenceTagsRole, "evidenceTags"},
            {OverrideSummaryRole, "overrideSummary"},
            {StateToneRole, "stateTone"},
            {StateTextRole, "stateText"}};
}

void LibRowListModel::setOfflinePaths(const QStringList& paths) {
    if (offlinePaths_ == paths) {
        return;
    }
    offlinePaths_ = paths;
    // With no rows the last index would be row -1, so nothing is announced.
    if (!rows_.isEmpty()) {
        // One notification covers every row but names only the roles that read offlinePaths_. A
        // new role that uses these paths must be added here, or views keep showing its old value.
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1),
                         {OfflineRole, StateToneRole, StateTextRole});
    }
}

bool LibRowListModel::setRows(const QList<engine::LibRow>& rows) {
    return syncRowsByKey(rows_, rows, fileKey);
}

// Say files 1, 2, 3 are shown. A page of 3 and 4 keeps row 3, so 4 is placed first and pageShown
// follows. A page of 4 and 5 leaves no row after the drop, so pageShown comes first. The signal
// goes out even when the page is identical and false is returned.
bool LibRowListModel::showPage(const QList<engine::LibRow>& rows) {
    const qsizetype oldCount = rows_.size();
    // Compared before the drop below, which already alters rows_. The order of the rows counts as
    // well.
    const bool changed = rows_ != rows;
    dropRowsWithout(rows_, rows, fileKey);
    // A view that goes back to the top over no rows makes only the rows the
    // new page shows there; one that keeps rows of the old page goes back
    // once the new rows are in, above them or not.
    if (rows_.isEmpty()) {
        emit pageShown();
        placeRowsByKey(rows_, rows, fileKey);
    } else {
        placeRowsByKey(rows_, rows, fileKey);
        emit pageShown();
    }
    // The count is compared once around both steps, so replacing a full page by another of the
    // same length announces no change of count.
    if (rows_.size() != oldCount) {
        emit countChanged();
    }
    return changed;
}

bool LibRowListModel::replaceAt(qsizetype index, const engine::LibRow& row) {
    // An index out of range and an identical row end the same way: no signal, and false.
    if (index < 0 || index >= rows_.size() || rows_.at(index) == row) {
        return false;
    }
    rows_[index] = row;
    // The parameter hides the member function index(), hence `this->`.
    const QModelIndex at = this->index(static_cast<int>(index));
    // Without a list of roles Qt takes all of them as changed, which the derived texts and tags
    // need.
    emit dataChanged(at, at);
    return true;
}

// Folders are matched by id, so a rescan that only changes the counts keeps each folder's row.
bool LibRootListModel::setRoots(const QList<engine::LibRoot>& roots) {
    return syncRowsByKey(roots_, roots, folderKey);
}

int LibRootListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(roots_.size());
}

QVariant LibRootListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= roots_.size()) {
        return {};
    }
    const engine::LibRoot& root = roots_.at(index.row());
    // Role numbers belong to one model only: UsableRole is Qt::UserRole + 7 here and holds a count
    // of files, but + 15 in the file model, where it holds the row's own readiness.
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
