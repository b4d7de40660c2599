/*
 * Decides which folders can be reached and derives the offline lists and file counts from that.
 * One helper, mountedGiven, holds the decision; rootMounted and rootsMounted differ only in how
 * they find a folder's mount entry. The offline lists add unmounted entries that match no folder.
 * The counts prefer the folder list while the caller says it is fresh, and otherwise fall back on
 * the engine's totals.
 */
#include "library/model/LibraryRules.h"

#include "engine/wire/BlockReading.h"
#include "library/model/LibraryTexts.h"
#include "library/model/LibraryTypes.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace library {

std::optional<qint64> wholeFromQml(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The limit of 1e15 lies below 2^53, so whole numbers survive the trip through double exactly
    // and the cast cannot overflow. 3.0 gives 3; 2.5 gives nothing.
    if (!ok || !std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 1e15) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

using engine::LibraryWire;
using engine::LibRoot;

namespace {

// Exclusive: a role with exactly 10 files is not thin.
constexpr qint64 thinBelow = 10;

// The totals below add up only such folders; the counts of a nested folder are left out.
bool topLevel(const LibRoot& root) {
    return !root.nestedIn.has_value();
}

} // namespace

// With folders 1 and 2 and mount entries 1 (unmounted), 5 (unmounted) and 7 (mounted), the result
// is the single place 1, that of entry 5.
QList<qsizetype> strayUnmountedPlaces(const QList<LibRoot>& roots, const LibraryWire& wire) {
    QSet<qint64> ids;
    for (const LibRoot& root : roots) {
        ids.insert(root.id);
    }
    QList<qsizetype> out;
    for (qsizetype i = 0; i < wire.mounts.size(); ++i) {
        const engine::LibMount& mount = wire.mounts.at(i);
        if (!mount.mounted && !ids.contains(mount.id)) {
            out << i;
        }
    }
    return out;
}

QList<engine::LibMount> strayUnmounted(const QList<LibRoot>& roots, const LibraryWire& wire) {
    QList<engine::LibMount> out;
    for (const qsizetype place : strayUnmountedPlaces(roots, wire)) {
        out << wire.mounts.at(place);
    }
    return out;
}

QStringList thinRoles(const std::optional<engine::LibHealth>& health) {
    QStringList out;
    if (!health) {
        return out;
    }
    for (const QString& role : mainRoles()) {
        const auto it = health->roles.constFind(role);
        if (it == health->roles.constEnd() || it.value() < thinBelow) {
            out << role;
        }
    }
    return out;
}

namespace {

// Whether the folder is reached, once its mount entry (if any) is known.
bool mountedGiven(const LibRoot& root, const engine::LibMount* mount, const LibraryWire& wire) {
    if (mount != nullptr) {
        return mount->mounted;
    }
    if (wire.unmounted.contains(root.path)) {
        return false;
    }
    if (const std::optional<QString> drive = volumeName(root.path);
        drive && wire.unmounted.contains(*drive)) {
        return false;
    }
    return root.exists;
}

} // namespace

bool rootMounted(const LibRoot& root, const LibraryWire& wire) {
    const auto mount = std::find_if(wire.mounts.cbegin(), wire.mounts.cend(),
                                    [&](const engine::LibMount& m) { return m.id == root.id; });
    return mountedGiven(root, mount == wire.mounts.cend() ? nullptr : &*mount, wire);
}

QList<bool> rootsMounted(const QList<LibRoot>& roots, const LibraryWire& wire) {
    // The first entry for an id decides, as in rootMounted.
    QHash<qint64, const engine::LibMount*> byId;
    // The hash holds pointers into wire.mounts, valid because wire is not changed while this runs.
    // It saves searching the entries again for each folder.
    byId.reserve(wire.mounts.size());
    for (const engine::LibMount& mount : wire.mounts) {
        // QHash::insert would replace an earlier entry, so without this check the last duplicate
        // would decide.
        if (!byId.contains(mount.id)) {
            byId.insert(mount.id, &mount);
        }
    }
    QList<bool> out;
    out.reserve(roots.size());
    for (const LibRoot& root : roots) {
        out << mountedGiven(root, byId.value(root.id, nullptr), wire);
    }
    return out;
}

QStringList offlineFolderPaths(const QList<LibRoot>& roots, const LibraryWire& wire) {
    QStringList out;
    const QList<bool> mounted = rootsMounted(roots, wire);
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (!mounted.at(i)) {
            out << roots.at(i).path;
        }
    }
    for (const engine::LibMount& mount : strayUnmounted(roots, wire)) {
        out << mount.path;
    }
    return out;
}

QStringList offlineFolderNames(const QList<LibRoot>& roots, const LibraryWire& wire) {
    // All offline ids are gathered before any name is added, because a nested folder may stand
    // ahead of its parent in the list.
    QSet<qint64> offlineIds;
    const QList<bool> mounted = rootsMounted(roots, wire);
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (!mounted.at(i)) {
            offlineIds.insert(roots.at(i).id);
        }
    }
    QStringList out;
    for (const LibRoot& root : roots) {
        if (!offlineIds.contains(root.id)) {
            continue;
        }
        // If folder 2 is nested in folder 1 and both are offline, only folder 1 is named. If only
        // folder 2 is offline, it is named itself.
        if (root.nestedIn && offlineIds.contains(*root.nestedIn)) {
            continue;
        }
        out << engine::blocks::lastPathComponent(root.path);
    }
    for (const engine::LibMount& mount : strayUnmounted(roots, wire)) {
        out << engine::blocks::lastPathComponent(mount.path);
    }
    // With mount entries present, an empty result means that nothing is offline, so the engine's
    // list is used only when there are none.
    if (out.isEmpty() && wire.mounts.isEmpty()) {
        return wire.unmounted;
    }
    return out;
}

bool rowOffline(const engine::LibRow& row, const QStringList& offlinePaths) {
    return std::any_of(offlinePaths.cbegin(), offlinePaths.cend(), [&row](const QString& path) {
        // The closing slash keeps "/Kits" from matching "/Kits2/a.wav". The comparison is
        // case-sensitive.
        const QString folder = path.endsWith(u'/') ? path : path + u'/';
        return row.path.startsWith(folder);
    });
}

QList<qint64> rootsStampOf(const LibraryWire& wire) {
    return {wire.nRoots, wire.nFiles, wire.nUsable};
}

qint64 presentFileCount(const QList<LibRoot>& roots, bool rootsFresh, const LibraryWire& wire) {
    if (rootsFresh) {
        qint64 sum = 0;
        for (const LibRoot& root : roots) {
            if (topLevel(root)) {
                // Clamped per folder, so a negative count cannot reduce the others: -5 and 100
                // give 100.
                sum += std::max<qint64>(root.nPresent, 0);
            }
        }
        return sum;
    }
    return std::max<qint64>(wire.nFiles, 0);
}

qint64 playableCount(const QList<LibRoot>& roots, bool rootsFresh, const LibraryWire& wire) {
    if (rootsFresh) {
        qint64 sum = 0;
        for (const LibRoot& root : roots) {
            if (topLevel(root) && rootMounted(root, wire)) {
                sum += std::max<qint64>(root.nUsable, 0);
            }
        }
        return sum;
    }
    // The test for an empty list is needed because none_of is true for one, which would turn
    // missing mount entries into a count of 0.
    if (!wire.mounts.isEmpty() &&
        std::none_of(wire.mounts.cbegin(), wire.mounts.cend(),
                     [](const engine::LibMount& mount) { return mount.mounted; })) {
        return 0;
    }
    // The list may be stale here, so it only serves to subtract. With 500 usable files and 120 in
    // an offline top-level folder, 380 remain; if more is subtracted than the engine counts, the
    // result is 0.
    qint64 unreachable = 0;
    for (const LibRoot& root : roots) {
        if (topLevel(root) && !rootMounted(root, wire)) {
            unreachable += std::max<qint64>(root.nUsable, 0);
        }
    }
    return std::max<qint64>(wire.nUsable - unreachable, 0);
}

} // namespace library
