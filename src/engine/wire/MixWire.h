#pragma once

// The mix blocks of a snapshot: master output ("master"), the faders per lane
// role ("mixer", a map keyed by role) and vocal-space ducking ("vocal_space").

#include "engine/wire/JsonFwd.h"

#include <QMap>
#include <QString>
#include <optional>

namespace engine {

// The master output.
struct MasterWire {
    std::optional<double> level;
    std::optional<double> gainDb;

    bool operator==(const MasterWire&) const = default;
};

// The fader of one lane role.
struct MixerRoleWire {
    std::optional<double> gainDb;
    std::optional<double> defaultDb; // one key only, unlike a lane's

    bool operator==(const MixerRoleWire&) const = default;
};

// Faders keyed by lane role, the roles exactly as sent.
using MixerWire = QMap<QString, MixerRoleWire>;

// Vocal-space ducking.
struct VocalSpaceWire {
    bool on = false;
    bool autoOn = true; // "auto": switches itself on and off
    bool youLive = false;
    bool dipActive = false;
    double dipDb = 0;

    bool operator==(const VocalSpaceWire&) const = default;
};

MasterWire decodeMasterWire(simdjson::dom::object json);
MixerRoleWire decodeMixerRoleWire(simdjson::dom::object json);
VocalSpaceWire decodeVocalSpaceWire(simdjson::dom::object json);

// "mixer": a map whose values must all be objects, else nothing.
std::optional<MixerWire> readMixerWire(simdjson::dom::element value);

void sanitizeMasterWire(MasterWire& master);
void sanitizeMixerWire(MixerWire& mixer);
void sanitizeVocalSpaceWire(VocalSpaceWire& vocal);

} // namespace engine
