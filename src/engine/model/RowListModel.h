#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <algorithm>
#include <type_traits>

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
    // Its two halves, for a model that does something between them: the
    // rows whose key the next list does not hold go (each run of them at
    // once); then the rest are moved to their places, new ones inserted
    // (each run at once) and changed records updated. Neither tells
    // countChanged.
    template <typename T, typename Key>
    bool dropRowsWithout(QList<T>& rows, const QList<T>& next, Key key);
    template <typename T, typename Key>
    bool placeRowsByKey(QList<T>& rows, const QList<T>& next, Key key);

private:
    // How many rows hold each key.
    template <typename T, typename Key> static auto keyCounts(const QList<T>& rows, Key& key);
};

template <typename T, typename Key> auto RowListModel::keyCounts(const QList<T>& rows, Key& key) {
    QHash<std::decay_t<std::invoke_result_t<Key&, const T&>>, qsizetype> counts;
    counts.reserve(rows.size());
    for (const T& row : rows) {
        ++counts[key(row)];
    }
    return counts;
}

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
    bool changed = dropRowsWithout(rows, next, key);
    changed = placeRowsByKey(rows, next, key) || changed;
    if (rows.size() != oldCount) {
        emit countChanged();
    }
    return changed;
}

template <typename T, typename Key>
bool RowListModel::dropRowsWithout(QList<T>& rows, const QList<T>& next, Key key) {
    // How many rows of each key the next list holds; the first that many of
    // the rows shown with that key stay.
    auto wanted = keyCounts(next, key);
    QList<bool> kept(rows.size(), false);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto found = wanted.find(key(rows.at(i)));
        if (found != wanted.end() && *found > 0) {
            --*found;
            kept[i] = true;
        }
    }
    // Each run of rows that go is one removal, from the bottom up.
    bool changed = false;
    for (qsizetype end = rows.size(); end > 0;) {
        if (kept.at(end - 1)) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !kept.at(begin - 1)) {
            --begin;
        }
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        rows.remove(begin, end - begin);
        endRemoveRows();
        changed = true;
        end = begin;
    }
    return changed;
}

template <typename T, typename Key>
bool RowListModel::placeRowsByKey(QList<T>& rows, const QList<T>& next, Key key) {
    using Id = std::decay_t<std::invoke_result_t<Key&, const T&>>;
    // The keys of the rows not placed yet, with how many rows hold each.
    auto waiting = keyCounts(rows, key);
    const auto isWaiting = [&waiting](const Id& id) {
        const auto found = waiting.constFind(id);
        return found != waiting.cend() && *found > 0;
    };
    bool changed = false;
    qsizetype i = 0;
    while (i < next.size()) {
        const Id id = key(next.at(i));
        if (i < rows.size() && key(rows.at(i)) == id) {
            // In its place: its record brought up to date.
            --waiting[id];
            if (!(rows.at(i) == next.at(i))) {
                rows[i] = next.at(i);
                const QModelIndex at = index(static_cast<int>(i));
                emit dataChanged(at, at);
                changed = true;
            }
            ++i;
            continue;
        }
        if (!isWaiting(id)) {
            // New rows: each run of them is one insertion.
            qsizetype end = i + 1;
            while (end < next.size() && !isWaiting(key(next.at(end)))) {
                ++end;
            }
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
            rows.insert(i, end - i, next.at(i));
            std::copy(next.cbegin() + i, next.cbegin() + end, rows.begin() + i);
            endInsertRows();
            changed = true;
            i = end;
            continue;
        }
        // A row further down moves up to its place; the next turn updates it.
        qsizetype at = i + 1;
        while (!(key(rows.at(at)) == id)) {
            ++at;
        }
        beginMoveRows({}, static_cast<int>(at), static_cast<int>(at), {}, static_cast<int>(i));
        rows.move(at, i);
        endMoveRows();
        changed = true;
    }
    // Rows left past the list (only when the two lists disagree on keys
    // twice over) go too.
    if (rows.size() > next.size()) {
        beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(rows.size() - 1));
        rows.erase(rows.begin() + next.size(), rows.end());
        endRemoveRows();
        changed = true;
    }
    return changed;
}

} // namespace engine
