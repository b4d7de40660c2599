/*
 * Keeps the last built layout with the model and size it came from, and rebuilds only when one of
 * them differs. Each rebuild passes its result to the log function, which does nothing unless the
 * test hooks are on.
 */
#include "songmap/model/MapLayoutCache.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace songmap {

MapLayoutCache::MapLayoutCache(bool testHooks, const MapTextMetrics& metrics)
    : metrics_(metrics)
    , testHooks_(testHooks) {}

// The returned reference points at the cache's own storage, so the next rebuild overwrites what it
// shows; copy the layout to keep it longer.
const MapLayout& MapLayoutCache::layoutFor(const engine::SongMapModel& model, double width,
                                           double height) {
    // The cheap size checks run before the model comparison. A NaN size never equals itself and
    // therefore rebuilds on every call.
    if (key_ && key_->width == width && key_->height == height && key_->model == model) {
        return value_;
    }
    value_ = buildMapLayout(model, width, height, metrics_);
    key_ = Key{model, width, height};
    ++builds_;
    logMapLabels(value_, testHooks_);
    return value_;
}

QString mapLabelsLogLine(const MapLayout& layout, const QDateTime& now) {
    const auto visible = std::count_if(layout.labels.cbegin(), layout.labels.cend(),
                                       [](const MapLabel& label) { return label.visible; });
    return QStringLiteral("%1 steps %2 labels %3 visible %4 hidden %5 overlaps %6\n")
        .arg(now.toUTC().toString(Qt::ISODate))
        .arg(layout.steps.size())
        .arg(layout.labels.size())
        .arg(visible)
        .arg(layout.hidden)
        .arg(layout.overlaps);
}

void logMapLabels(const MapLayout& layout, bool testHooks) {
    if (!testHooks) {
        return;
    }
    const QString folder = platform::logsFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("labels.log"));
    const QByteArray line = mapLabelsLogLine(layout, QDateTime::currentDateTimeUtc()).toUtf8();
    QFile existing(path);
    if (existing.exists() && existing.open(QIODevice::WriteOnly | QIODevice::Append)) {
        existing.write(line);
        return;
    }
    // QSaveFile writes to a temporary file and renames it on commit(), so a new log appears with
    // its whole line.
    QSaveFile fresh(path);
    if (fresh.open(QIODevice::WriteOnly)) {
        fresh.write(line);
        fresh.commit();
    }
}

} // namespace songmap
