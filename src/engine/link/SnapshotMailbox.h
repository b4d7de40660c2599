#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <memory>
#include <optional>

// One slot between the stream's worker thread and the main thread: the worker
// leaves each decoded snapshot there, replacing one not taken yet, so a main
// thread that fell behind applies only the newest state.
namespace engine {

struct Snapshot;

class SnapshotMailbox {
public:
    struct Letter {
        quint64 socket = 0;
        std::shared_ptr<const Snapshot> snapshot;
    };

    // Leaves a snapshot of `socket`, dropping one still waiting. True when
    // the slot was empty: the reader must then be told (it has been told
    // already otherwise, and will find this one instead).
    bool put(quint64 socket, std::shared_ptr<const Snapshot> snapshot) {
        const QMutexLocker lock(&mutex_);
        const bool wasEmpty = !letter_;
        letter_ = Letter{socket, std::move(snapshot)};
        return wasEmpty;
    }

    // The newest snapshot left, emptying the slot; nothing when it is empty.
    std::optional<Letter> take() {
        const QMutexLocker lock(&mutex_);
        std::optional<Letter> letter = std::move(letter_);
        letter_.reset();
        return letter;
    }

private:
    QMutex mutex_;
    std::optional<Letter> letter_;
};

} // namespace engine
