/*
 * Turns the "atmos" object into an AtmosWire and, as a separate step, brings its numbers into
 * range. Decoding sets no numeric limits here, so sanitizeAtmosWire has to follow before a caller
 * relies on them; it takes the song length as an argument because the block doesn't carry it.
 */
#include "engine/wire/AtmosWire.h"

#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

AtmosWire decodeAtmosWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 10> names{
        "name",  "pack",   "fit",        "kind",     "sinceBar",
        "state", "gainDb", "pendingBar", "nextName", "recent"};
    const wire::Fields f(json, names);
    AtmosWire atmos;
    wire::assign(atmos.name, f.text("name"));
    wire::assign(atmos.pack, f.text("pack"));
    atmos.fit = f.lenientDouble("fit");
    wire::assign(atmos.kind, f.text("kind"));
    atmos.sinceBar = f.lenientInt("sinceBar");
    wire::assign(atmos.state, f.text("state"));
    atmos.gainDb = f.lenientDouble("gainDb");
    atmos.pendingBar = f.lenientInt("pendingBar");
    atmos.nextName = f.text("nextName");
    wire::assign(atmos.recent, f.textList("recent"));
    return atmos;
}

void sanitizeAtmosWire(AtmosWire& atmos, qint64 songBars) {
    wire::unitPresent(atmos.fit);
    // Both bar positions may equal songBars itself: with 64 bars, 70 becomes 64 and -3 becomes 0.
    wire::clampPresent(atmos.sinceBar, 0, songBars);
    wire::clampPresent(atmos.pendingBar, 0, songBars);
    wire::clampPresent(atmos.gainDb, -120.0, 24.0);
    wire::keepFirst(atmos.recent, 64);
}

} // namespace engine
