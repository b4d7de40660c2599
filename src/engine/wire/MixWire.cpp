/*
 * Reads the master, mixer and vocal-space blocks, then brings their levels into range in a second
 * step. The decoders store numbers as sent, so the matching sanitize function must run on a block
 * before its values can be taken as limited. The sanitizers change the struct in place.
 */
#include "engine/wire/MixWire.h"

#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

namespace {
// Shared by the master and the role faders, so both accept the same gains. The vocal dip has its
// own lower limit of -60.
constexpr double lowestGainDb = -120;
constexpr double highestGainDb = 24;
} // namespace

MasterWire decodeMasterWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"level", "gainDb"};
    const wire::Fields f(json, names);
    MasterWire master;
    master.level = f.lenientDouble("level");
    master.gainDb = f.lenientDouble("gainDb");
    return master;
}

MixerRoleWire decodeMixerRoleWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"gainDb", "defaultDb"};
    const wire::Fields f(json, names);
    MixerRoleWire fader;
    fader.gainDb = f.lenientDouble("gainDb");
    fader.defaultDb = f.lenientDouble("defaultDb");
    return fader;
}

VocalSpaceWire decodeVocalSpaceWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"on", "auto", "youLive", "dipActive",
                                                           "dipDb"};
    const wire::Fields f(json, names);
    VocalSpaceWire vocal;
    wire::assign(vocal.on, f.boolean("on"));
    // Without a readable "auto" this stays true, while the other flags fall back to false.
    wire::assign(vocal.autoOn, f.boolean("auto"));
    wire::assign(vocal.youLive, f.boolean("youLive"));
    wire::assign(vocal.dipActive, f.boolean("dipActive"));
    wire::assign(vocal.dipDb, f.lenientDouble("dipDb"));
    return vocal;
}

std::optional<MixerWire> readMixerWire(simdjson::dom::element value) {
    // decodeMixerRoleWire can't fail, so an unreadable gain leaves just that gain empty and does
    // not cost the whole map.
    return wire::readRecordMap(value, decodeMixerRoleWire);
}

void sanitizeMasterWire(MasterWire& master) {
    wire::clampPresent(master.level, 0.0, 2.0);
    wire::clampPresent(master.gainDb, lowestGainDb, highestGainDb);
}

void sanitizeMixerWire(MixerWire& mixer) {
    // Iterates by reference to edit the values in place; the role keys are not touched.
    for (MixerRoleWire& fader : mixer) {
        wire::clampPresent(fader.gainDb, lowestGainDb, highestGainDb);
        wire::clampPresent(fader.defaultDb, lowestGainDb, highestGainDb);
    }
}

void sanitizeVocalSpaceWire(VocalSpaceWire& vocal) {
    vocal.dipDb = wire::finiteGuarded(vocal.dipDb, -60, 24, 0);
}

} // namespace engine
