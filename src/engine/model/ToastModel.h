#pragma once

#include "engine/model/RowListModel.h"
#include "engine/model/TimeBase.h"
#include "engine/model/Toast.h"

#include <QHash>
#include <functional>
#include <optional>

namespace engine {

// The visible toasts (oldest first, at most three) as a list model, the
// first-in first-out queue of those waiting for room, and one dismissal
// timer per visible toast.
class ToastModel final : public RowListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,
        TitleRole,
        DetailRole,
        PathRole,
        HasPathRole,
        FolderRole,
        ToastRole,
    };

    static constexpr int maxVisible = 3;

    struct Queued {
        Toast toast;
        double seconds = 0;
    };

    // `keepMotion` is told how long the surface should keep animating when
    // a toast appears.
    ToastModel(TimeBase& time, std::function<void(double)> keepMotion, QObject* parent = nullptr);
    ~ToastModel() override;

    // Cleans the texts, drops a toast whose title and detail equal a visible
    // one's, shows it when there is room (dismissed after `seconds`), and
    // queues it otherwise.
    void post(Toast toast, double seconds);
    // Shows the toast in the place of its visible twin (the same cleaned
    // title and detail) with a timer of its own, the twin's cancelled: no
    // waiting toast moves up meanwhile. Without a twin it is posted.
    void replace(Toast toast, double seconds);
    // Removes the toast with that id, or the newest one without an id, then
    // fills free places from the queue.
    void dismiss(std::optional<QUuid> id);

    const QList<Toast>& visible() const { return rows_; }
    const QList<Queued>& queue() const { return queue_; }
    bool hasTimer(const QUuid& id) const { return timers_.contains(id); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void startTimer(const QUuid& id, double seconds);

    TimeBase& time_;
    std::function<void(double)> keepMotion_;
    QList<Toast> rows_;
    QList<Queued> queue_;
    QHash<QUuid, TimeBase::Handle> timers_;
};

// " — " becomes ": ", then any other em dash "·".
QString cleanToastText(const QString& text);

} // namespace engine
