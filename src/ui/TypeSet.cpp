/*
 * Keeps the type presets in one static list and picks an entry by key. current() reads the
 * environment once and passes the value to resolve(), which walks presets(). The references handed
 * out point into that list, so callers share one copy.
 */
#include "ui/TypeSet.h"

#include <QtGlobal>

namespace ui {

namespace {

const QString defaultKey = QStringLiteral("sg-in");

} // namespace

const std::vector<TypeSet>& TypeSet::presets() {
    static const std::vector<TypeSet> all{
        {QStringLiteral("system"), std::nullopt, std::nullopt, 1.0, 1.0, 0.08, 0.0},
        {QStringLiteral("sg-in"), QStringLiteral("VMsg"), QStringLiteral("VMin"), 0.97, 0.98, 0.07,
         -0.005},
        {QStringLiteral("so-fi"), QStringLiteral("VMso"), QStringLiteral("VMfi"), 0.93, 1.0, 0.06,
         -0.01},
        {QStringLiteral("mr-px"), QStringLiteral("VMmr"), QStringLiteral("VMpx"), 0.96, 0.98, 0.07,
         0.0},
    };
    return all;
}

const TypeSet& TypeSet::resolve(const std::optional<QString>& wanted) {
    const QString key = wanted.value_or(defaultKey);
    const TypeSet* fallback = nullptr;
    for (const TypeSet& preset : presets()) {
        if (preset.key == key) {
            return preset;
        }
        if (preset.key == defaultKey) {
            fallback = &preset;
        }
    }
    // Holds only while presets() has an entry whose key is defaultKey: an unknown key such as
    // "sg-xx" matches nothing, and the entry noted in the loop is returned.
    return *fallback;
}

const TypeSet& TypeSet::current() {
    static const TypeSet& chosen = []() -> const TypeSet& {
        if (!qEnvironmentVariableIsSet("VELMORIN_TYPE")) {
            return resolve(std::nullopt);
        }
        return resolve(qEnvironmentVariable("VELMORIN_TYPE"));
    }();
    return chosen;
}

} // namespace ui
