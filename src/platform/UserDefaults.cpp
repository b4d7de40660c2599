/*
 * Reads and writes preferences through a short-lived QSettings handle per call, and resolves the
 * switches on top of them. A switch passes from its stored value through storedBool to devSwitch,
 * which falls back to the environment.
 */
#include "platform/UserDefaults.h"

namespace platform {

std::unique_ptr<QSettings> userDefaults() {
    return std::make_unique<QSettings>(QStringLiteral("quillfen"), QStringLiteral("Velmorin"));
}

QVariant userDefault(const char* key) {
    return userDefaults()->value(QLatin1String(key));
}

void setUserDefault(const char* key, const QVariant& value) {
    userDefaults()->setValue(QLatin1String(key), value);
}

std::optional<bool> storedBool(const QVariant& stored) {
    // Check the type first: toBool alone would turn other texts and numbers into Booleans.
    if (stored.typeId() == QMetaType::Bool) {
        return stored.toBool();
    }
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return std::nullopt;
}

bool devSwitch(const DevSwitch& which) {
    // Only a stored true decides here; false and no Boolean both fall through.
    if (storedBool(userDefault(which.defaultsKey)) == std::optional<bool>(true)) {
        return true;
    }
    return qgetenv(which.environmentVariable) == "1";
}

bool testHooksSwitch() {
    return devSwitch(switches::testHooks);
}

} // namespace platform
