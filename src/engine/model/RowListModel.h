#pragma once

#include <QAbstractListModel>
#include <QList>
#include <algorithm>

namespace engine {

// A list model over value records that a view repeats. Replacing the list
// touches only what changed: a row whose record differs gets one dataChanged,
// extra rows are inserted or removed at the end, and an equal list emits
// nothing at all, so delegates are not rebuilt on every snapshot.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount({}); }

signals:
    void countChanged();

protected:
    template <typename T> bool syncRows(QList<T>& rows, const QList<T>& next);
    // The same for rows that have an identity (`key` of a row): rows whose
    // key is gone are removed, the others moved to their new place, new ones
    // inserted there, and a row whose record differs gets one dataChanged. A
    // row that stays keeps its place in the views (and the delegate showing
    // it) however rows come, go or move around it.
    template <typename T, typename Key>
    bool syncRowsByKey(QList<T>& rows, const QList<T>& next, Key key);
};

template <typename T> bool RowListModel::syncRows(QList<T>& rows, const QList<T>& next) {
    const qsizetype oldCount = rows.size();
    const qsizetype newCount = next.size();
    const qsizetype common = std::min(oldCount, newCount);
    bool changed = false;
    for (qsizetype i = 0; i < common; ++i) {
        if (!(rows.at(i) == next.at(i))) {
            rows[i] = next.at(i);
            const QModelIndex at = index(static_cast<int>(i));
            emit dataChanged(at, at);
            changed = true;
        }
    }
    if (newCount > oldCount) {
        beginInsertRows({}, static_cast<int>(oldCount), static_cast<int>(newCount - 1));
        for (qsizetype i = oldCount; i < newCount; ++i) {
            rows.append(next.at(i));
        }
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, static_cast<int>(newCount), static_cast<int>(oldCount - 1));
        rows.erase(rows.begin() + newCount, rows.end());
        endRemoveRows();
    }
    if (newCount != oldCount) {
        emit countChanged();
        changed = true;
    }
    return changed;
}

template <typename T, typename Key>
bool RowListModel::syncRowsByKey(QList<T>& rows, const QList<T>& next, Key key) {
    const qsizetype oldCount = rows.size();
    bool changed = false;
    // The rows whose key is gone, from the bottom up.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const auto id = key(rows.at(i));
        const bool kept =
            std::any_of(next.begin(), next.end(), [&](const T& row) { return key(row) == id; });
        if (!kept) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            rows.removeAt(i);
            endRemoveRows();
            changed = true;
        }
    }
    // Then top down: each row moved up to its place or inserted there, and
    // its record brought up to date.
    for (qsizetype i = 0; i < next.size(); ++i) {
        const T& row = next.at(i);
        const auto id = key(row);
        qsizetype at = -1;
        for (qsizetype j = i; j < rows.size() && at < 0; ++j) {
            if (key(rows.at(j)) == id) {
                at = j;
            }
        }
        if (at < 0) {
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
            rows.insert(i, row);
            endInsertRows();
            changed = true;
            continue;
        }
        if (at != i) {
            beginMoveRows({}, static_cast<int>(at), static_cast<int>(at), {}, static_cast<int>(i));
            rows.move(at, i);
            endMoveRows();
            changed = true;
        }
        if (!(rows.at(i) == row)) {
            rows[i] = row;
            const QModelIndex changedAt = index(static_cast<int>(i));
            emit dataChanged(changedAt, changedAt);
            changed = true;
        }
    }
    // Rows left past the list (a key twice) go too.
    if (rows.size() > next.size()) {
        beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(rows.size() - 1));
        rows.erase(rows.begin() + next.size(), rows.end());
        endRemoveRows();
        changed = true;
    }
    if (rows.size() != oldCount) {
        emit countChanged();
    }
    return changed;
}

} // namespace engine
