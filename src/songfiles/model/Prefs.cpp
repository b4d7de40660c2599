/*
 * Reads the stored preferences from the user defaults in the constructor and from then on answers
 * from memory. Setters for stored values write through to the defaults even when the value is the
 * same, but emit their signal only on a real change; rememberInput edits the map in place and
 * emits after each edit. The engine's reply lives in memory alone and is gone with the instance.
 * Remembered inputs are keyed by the whole set of listed names, so a choice is found again only
 * when the same inputs are present.
 */
#include "songfiles/model/Prefs.h"

#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <algorithm>

namespace songfiles {

QString defaultOutDir() {
    static const QString folder = platform::musicFolder();
    return folder;
}

QString appSupportFolder() {
    return platform::appSupportFolder();
}

bool storedBool(const QVariant& stored, bool fallback) {
    return platform::storedBool(stored).value_or(fallback);
}

// The list is taken by value, so sorting it leaves the caller's order alone. "Mic, Line" and
// "Line, Mic" both give "Line | Mic" and so share one entry.
QString inputMemoryKey(QStringList names) {
    std::sort(names.begin(), names.end());
    return names.join(QStringLiteral(" | "));
}

Prefs& Prefs::shared() {
    static Prefs instance;
    return instance;
}

Prefs::Prefs(QObject* parent)
    : QObject(parent) {
    using namespace platform;
    const QVariant out = userDefault(keys::outDir);
    // The type decides, not the content: a value that is absent or not text gives the default
    // folder.
    outDir_ = out.typeId() == QMetaType::QString ? out.toString() : defaultOutDir();
    const QVariant takes = userDefault(keys::takesDir);
    if (takes.typeId() == QMetaType::QString) {
        takesDir_ = takes.toString();
    }
    quitEngineWithApp_ = storedBool(userDefault(keys::quitEngine), true);
    openLastSong_ = storedBool(userDefault(keys::openLastSong), false);
    const QVariantMap stored = userDefault(keys::inputMemory).toMap();
    // One value that is not text voids the whole map. Entries copied before it was met are cleared
    // below, so no partial memory is kept.
    bool allText = true;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) {
            allText = false;
            break;
        }
        inputMemory_.insert(it.key(), it.value().toString());
    }
    if (!allText) {
        inputMemory_.clear();
    }
}

void Prefs::setOutDir(const QString& folder) {
    platform::setUserDefault(platform::keys::outDir, folder);
    if (outDir_ != folder) {
        outDir_ = folder;
        emit outDirChanged();
    }
}

void Prefs::setTakesDir(const std::optional<QString>& folder) {
    if (folder) {
        platform::setUserDefault(platform::keys::takesDir, *folder);
    } else {
        // No folder removes the key instead of storing a blank text, so the next start finds it
        // unset and effectiveTakesDir falls back to outDir.
        platform::userDefaults()->remove(QLatin1String(platform::keys::takesDir));
    }
    if (takesDir_ != folder) {
        takesDir_ = folder;
        emit takesDirChanged();
    }
}

void Prefs::setQuitEngineWithApp(bool on) {
    platform::setUserDefault(platform::keys::quitEngine, on);
    if (quitEngineWithApp_ != on) {
        quitEngineWithApp_ = on;
        emit quitEngineWithAppChanged();
    }
}

void Prefs::setOpenLastSong(bool on) {
    platform::setUserDefault(platform::keys::openLastSong, on);
    if (openLastSong_ != on) {
        openLastSong_ = on;
        emit openLastSongChanged();
    }
}

QVariantMap Prefs::inputMemoryMap() const {
    QVariantMap map;
    for (auto it = inputMemory_.cbegin(); it != inputMemory_.cend(); ++it) {
        map.insert(it.key(), it.value());
    }
    return map;
}

void Prefs::setInputMemory(const QMap<QString, QString>& memory) {
    // The comparison must come before the assignment, which makes both sides equal. The assignment
    // must come before the write, because inputMemoryMap reads the member.
    const bool changed = inputMemory_ != memory;
    inputMemory_ = memory;
    platform::setUserDefault(platform::keys::inputMemory, inputMemoryMap());
    if (changed) {
        emit inputMemoryChanged();
    }
}

void Prefs::setEngineReply(const std::optional<QString>& reply) {
    if (engineReply_ != reply) {
        engineReply_ = reply;
        emit engineReplyChanged();
    }
}

QString Prefs::effectiveTakesDir() const {
    // With outDir "/music" and no takes folder chosen, this gives "/music/Takes".
    return takesDir_ ? *takesDir_ : QDir(outDir_).filePath(QStringLiteral("Takes"));
}

std::optional<QString> Prefs::rememberedInput(const QStringList& inputs) const {
    const auto it = inputMemory_.constFind(inputMemoryKey(inputs));
    if (it == inputMemory_.cend()) {
        return std::nullopt;
    }
    return it.value();
}

void Prefs::rememberInput(const std::optional<QString>& name, const QStringList& inputs) {
    // An empty list has no names to build a key from, so no choice is recorded for it.
    if (inputs.isEmpty()) {
        return;
    }
    const QString key = inputMemoryKey(inputs);
    if (name) {
        inputMemory_.insert(key, *name);
    } else {
        inputMemory_.remove(key);
    }
    platform::setUserDefault(platform::keys::inputMemory, inputMemoryMap());
    // The map was changed in place: readers are told every time.
    emit inputMemoryChanged();
}

} // namespace songfiles
