/*
 * Turns the engine's recent songs into menu entries, and those into variant maps for a view. Songs
 * whose file is gone stay listed but disabled, and an empty list becomes one disabled placeholder.
 */
#include "songfiles/model/RecentMenu.h"

#include <QVariantMap>

namespace songfiles {

QList<RecentMenuItem> recentMenuItems(const QList<engine::RecentSong>& recent) {
    if (recent.isEmpty()) {
        return {RecentMenuItem{QStringLiteral("No recent songs"), QString(), false}};
    }
    QList<RecentMenuItem> items;
    items.reserve(recent.size());
    for (const engine::RecentSong& song : recent) {
        items.append(song.exists ? RecentMenuItem{song.name, song.path, true}
                                 : RecentMenuItem{song.name + QStringLiteral(" (missing)"),
                                                  song.path, false});
    }
    return items;
}

// Adds no placeholder of its own: an empty list gives an empty result, so the items should come
// from recentMenuItems.
QVariantList recentMenuValue(const QList<RecentMenuItem>& items) {
    QVariantList list;
    list.reserve(items.size());
    for (const RecentMenuItem& item : items) {
        list.append(QVariantMap{{QStringLiteral("title"), item.title},
                                {QStringLiteral("path"), item.path},
                                {QStringLiteral("enabled"), item.enabled}});
    }
    return list;
}

} // namespace songfiles
