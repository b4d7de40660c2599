#pragma once

// A small least-recently-used cache shared between the threads that paint
// map slices: values are immutable and handed out shared, so a reader keeps
// what it found even when a later insert pushes it out. Bounded by the sum
// of the values' costs.

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cstddef>
#include <list>
#include <memory>
#include <utility>

namespace songmap {

template <typename Key, typename Value> class SharedLru {
public:
    explicit SharedLru(std::size_t capacity)
        : capacity_(capacity) {}

    // The value under `key`, marked as used; null when there is none.
    std::shared_ptr<const Value> find(const Key& key) {
        const QMutexLocker lock(&mutex_);
        const auto found = index_.constFind(key);
        if (found == index_.cend()) {
            return nullptr;
        }
        order_.splice(order_.begin(), order_, *found);
        return (*found)->value;
    }

    // Keeps `value` under `key` (replacing what was there), then drops the
    // least recently used entries until the costs fit the capacity. A value
    // costlier than the whole capacity is handed back without being kept.
    std::shared_ptr<const Value> insert(const Key& key, Value value, std::size_t cost) {
        auto shared = std::make_shared<const Value>(std::move(value));
        if (cost > capacity_) {
            return shared;
        }
        const QMutexLocker lock(&mutex_);
        const auto found = index_.constFind(key);
        if (found != index_.cend()) {
            used_ -= (*found)->cost;
            order_.erase(*found);
            index_.remove(key);
        }
        order_.push_front(Entry{key, shared, cost});
        index_.insert(key, order_.begin());
        used_ += cost;
        while (used_ > capacity_ && !order_.empty()) {
            used_ -= order_.back().cost;
            index_.remove(order_.back().key);
            order_.pop_back();
        }
        return shared;
    }

    std::size_t used() const {
        const QMutexLocker lock(&mutex_);
        return used_;
    }

private:
    struct Entry {
        Key key;
        std::shared_ptr<const Value> value;
        std::size_t cost = 0;
    };
    mutable QMutex mutex_;
    std::list<Entry> order_; // most recently used first
    QHash<Key, typename std::list<Entry>::iterator> index_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

} // namespace songmap
