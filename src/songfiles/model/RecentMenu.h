#pragma once

#include "engine/wire/SongWire.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The File menu's Open Recent entries.
namespace songfiles {

struct RecentMenuItem {
    QString title;
    QString path; // empty for the placeholder
    bool enabled = false;

    bool operator==(const RecentMenuItem&) const = default;
};

// One item per song in the engine's order, titled with its name; a song whose
// file is gone reads "<name> (missing)" and cannot be chosen. With no songs, a
// single disabled "No recent songs".
QList<RecentMenuItem> recentMenuItems(const QList<engine::RecentSong>& recent);

// The items as maps with "title", "path" and "enabled", for the menu view.
QVariantList recentMenuValue(const QList<RecentMenuItem>& items);

} // namespace songfiles
