#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ui {

// A type preset: which families set the display and the text face, and how
// much each face is scaled. No family means the system font.
struct TypeSet {
    QString key;
    std::optional<QString> display;
    std::optional<QString> text;
    double displayScale = 1.0;
    double textScale = 1.0;
    double capsTracking = 0.0;
    double displayTracking = 0.0;

    bool operator==(const TypeSet&) const = default;

    // The four built-in presets, "system", "sg-in", "so-fi" and "mr-px".
    static const std::vector<TypeSet>& presets();

    // The preset for a wanted key: an exact, case-sensitive match, else "sg-in".
    // No value (the variable is unset) also gives "sg-in".
    static const TypeSet& resolve(const std::optional<QString>& wanted);

    // The preset of this run, chosen once from VELMORIN_TYPE.
    static const TypeSet& current();
};

} // namespace ui
