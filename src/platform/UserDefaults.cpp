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

bool devSwitch(const char* defaultsKey, const char* environmentVariable) {
    const QVariant stored = userDefault(defaultsKey);
    if (stored.isValid()) {
        return stored.toBool();
    }
    return qgetenv(environmentVariable) == "1";
}

} // namespace platform
