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

} // namespace engine
