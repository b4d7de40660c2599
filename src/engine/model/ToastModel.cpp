/*
 * Keeps the list of visible toasts, a queue of those that found no room, and one timer for each
 * toast shown. A new toast has its text cleaned, is compared with the visible ones, and is then
 * shown or queued. When its timer fires or it is dismissed, its row goes and the queue fills the
 * free place. Row changes are announced to views through the begin and end calls around them.
 */
#include "engine/model/ToastModel.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double toastMotionSeconds = 0.6;
} // namespace

// The spaced dash must be replaced first: "A — B" becomes "A: B" and "A—B" becomes "A·B". In the
// other order the spaced form would no longer be found.
QString cleanToastText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral(" — "), QStringLiteral(": "));
    out.replace(QStringLiteral("—"), QStringLiteral("·"));
    return out;
}

ToastModel::ToastModel(TimeBase& time, std::function<void(double)> keepMotion, QObject* parent)
    : RowListModel(parent)
    , time_(time)
    , keepMotion_(std::move(keepMotion)) {}

// The pending tasks capture this model, so they are cancelled before it goes. The time base must
// outlive the model.
ToastModel::~ToastModel() {
    for (const TimeBase::Handle handle : std::as_const(timers_)) {
        time_.cancel(handle);
    }
}

void ToastModel::post(Toast toast, double seconds) {
    toast.title = cleanToastText(toast.title);
    toast.detail = cleanToastText(toast.detail);
    for (const Toast& shown : std::as_const(rows_)) {
        // Compared after cleaning, as the rows hold cleaned text. The id plays no part: the same
        // words under a new id are dropped, and the running timer is not extended.
        if (shown.title == toast.title && shown.detail == toast.detail) {
            return;
        }
    }
    if (rows_.size() >= maxVisible) {
        // The duration is stored with the toast; its timer starts only once it is shown.
        queue_.append({std::move(toast), seconds});
        return;
    }
    const QUuid id = toast.id;
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append(std::move(toast));
    endInsertRows();
    emit countChanged();
    startTimer(id, seconds);
}

void ToastModel::replace(Toast toast, double seconds) {
    toast.title = cleanToastText(toast.title);
    toast.detail = cleanToastText(toast.detail);
    const auto twin = std::find_if(rows_.cbegin(), rows_.cend(), [&toast](const Toast& shown) {
        return shown.title == toast.title && shown.detail == toast.detail;
    });
    if (twin == rows_.cend()) {
        post(std::move(toast), seconds);
        return;
    }
    // Row and old id are taken from the iterator before the removal below invalidates it. The
    // number of rows ends up unchanged, so countChanged is not emitted.
    const int row = static_cast<int>(twin - rows_.cbegin());
    if (const auto timer = timers_.find(twin->id); timer != timers_.end()) {
        time_.cancel(*timer);
        timers_.erase(timer);
    }
    // Out and in again at the same row: the view shows it arriving.
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    const QUuid id = toast.id;
    beginInsertRows({}, row, row);
    rows_.insert(row, std::move(toast));
    endInsertRows();
    startTimer(id, seconds);
}

void ToastModel::startTimer(const QUuid& id, double seconds) {
    if (keepMotion_) {
        keepMotion_(toastMotionSeconds);
    }
    // A toast posted twice with one id keeps only its newest timer.
    if (const auto old = timers_.find(id); old != timers_.end()) {
        time_.cancel(*old);
    }
    timers_.insert(id, time_.schedule(seconds, *this, [this, id] {
        // The handle is spent once the task runs, so it is forgotten first and dismiss finds no
        // timer to cancel.
        timers_.remove(id);
        dismiss(id);
    }));
}

void ToastModel::dismiss(std::optional<QUuid> id) {
    if (!id) {
        if (rows_.isEmpty()) {
            return;
        }
        // Without an id, the newest visible toast is dismissed.
        id = rows_.constLast().id;
    }
    if (const auto timer = timers_.find(*id); timer != timers_.end()) {
        time_.cancel(*timer);
        timers_.erase(timer);
    }
    bool removed = false;
    // Backwards, so that a removal does not shift rows still to be checked; the loop goes on
    // because two rows may share an id.
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        if (rows_.at(i).id == *id) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            rows_.removeAt(i);
            endRemoveRows();
            removed = true;
        }
    }
    if (removed) {
        emit countChanged();
    }
    // Each pass takes one toast off the queue, so the loop ends even when post drops it as a
    // duplicate of a visible one.
    while (rows_.size() < maxVisible && !queue_.isEmpty()) {
        Queued first = queue_.takeFirst();
        post(std::move(first.toast), first.seconds);
    }
}

int ToastModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ToastModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) {
        return {};
    }
    const Toast& t = rows_.at(index.row());
    switch (role) {
    case IdRole:
        return t.id;
    case KindRole:
        return QVariant::fromValue(t.kind);
    case TitleRole:
    case Qt::DisplayRole:
        return t.title;
    case DetailRole:
        return t.detail;
    case PathRole:
        return t.pathText();
    case HasPathRole:
        return t.hasPath();
    case FolderRole:
        return t.folder;
    case ToastRole:
        return QVariant::fromValue(t);
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
    return {{IdRole, "id"},         {KindRole, "kind"},  {TitleRole, "title"},
            {DetailRole, "detail"}, {PathRole, "path"},  {HasPathRole, "hasPath"},
            {FolderRole, "folder"}, {ToastRole, "toast"}};
}

} // namespace engine
