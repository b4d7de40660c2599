#pragma once

#include "engine/model/TimeBase.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <optional>

// The client's optimistic mixer state: what the user asked for and the engine
// has not confirmed yet.
namespace lanes {

// The fader, mute and solo of one lane as the user set them. A field without
// a value holds nothing back.
struct MixOverride {
    std::optional<double> gain;
    double gainAt = engine::distantPast;
    std::optional<bool> mute;
    std::optional<bool> solo;
    double toggledAt = engine::distantPast; // shared by mute and solo

    bool holdsAnything() const { return gain || mute || solo; }
    bool operator==(const MixOverride&) const = default;
};

// A take lane switched on or off, waiting for the engine to confirm.
struct PendingToggle {
    bool want = false;
    double at = 0;

    bool operator==(const PendingToggle&) const = default;
};

using MixOverrides = QHash<QString, MixOverride>;    // by lane role
using PendingToggles = QMap<QString, PendingToggle>; // by take role

} // namespace lanes
