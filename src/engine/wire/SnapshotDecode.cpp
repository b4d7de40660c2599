/*
 * Turns the bytes of one engine message into a Snapshot. decodeSnapshot has the bytes parsed into
 * a JSON object, lets readSnapshot copy the keys into typed fields, and sanitises the result only
 * when there is one. readSnapshot hands nested objects to the decoder of each record and does no
 * range checks of its own, so a caller that uses it directly gets raw values.
 */
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/Snapshot.h"

namespace engine {

using wire::assign;

Snapshot readSnapshot(simdjson::dom::object json) {
    // The size is written out by hand: more names than it states do not compile, while fewer leave
    // empty names at the end. Raise it together with each added key.
    static constexpr std::array<std::string_view, 43> names{
        "cfg",          "ready",          "running",      "bar",          "beat",
        "bpm",          "beatsToNextBar", "brainBar",     "songBars",     "section",
        "sectionStart", "sectionBars",    "plan",         "options",      "armed",
        "layers",       "lanes",          "map",          "knobs",        "pads",
        "history",      "underruns",      "latencyMs",    "log",          "barFlash",
        "transport",    "export",         "songComplete", "audio",        "rec",
        "monitor",      "master",         "mixer",        "gainDefaults", "review",
        "intent",       "summon",         "parse",        "library",      "atmos",
        "vocalSpace",   "song",           "engine"};
    const wire::Fields f(json, names);
    Snapshot s;
    assign(s.cfg, f.record("cfg", decodeCfg));
    assign(s.ready, f.boolean("ready"));
    assign(s.running, f.boolean("running"));
    assign(s.bar, f.lenientInt("bar"));
    assign(s.beat, f.lenientDouble("beat"));
    s.bpm = f.lenientDouble("bpm");
    s.beatsToNextBar = f.lenientDouble("beatsToNextBar");
    assign(s.brainBar, f.lenientInt("brainBar"));
    // Needs cfg to be read already: a message with no songBars of its own but a cfg.songBars of 32
    // gets 32 here. The copy is taken before any clamping, so sanitizeSnapshot clamps both values.
    s.songBars = f.lenientInt("songBars").value_or(s.cfg.songBars);
    assign(s.section, f.text("section"));
    assign(s.sectionStart, f.lenientInt("sectionStart"));
    assign(s.sectionBars, f.lenientInt("sectionBars"));
    assign(s.plan, f.recordList("plan", decodePlanSection));
    assign(s.options, f.recordList("options", decodeOption));
    s.armed = f.lenientInt("armed");
    assign(s.layers, f.textMap("layers"));
    s.lanes = f.recordList("lanes", decodeLane);
    s.map = f.record("map", decodeWireMap);
    s.knobs = f.record("knobs", decodeKnobs);
    s.pads = f.recordList("pads", decodePad);
    assign(s.history, f.recordList("history", decodeHistoryItem));
    assign(s.underruns, f.lenientInt("underruns"));
    assign(s.latencyMs, f.lenientDouble("latencyMs"));
    assign(s.log, f.cleanedTextList("log"));
    assign(s.barFlash, f.lenientInt("barFlash"));
    s.transport = f.text("transport");
    s.exportWire = f.record("export", decodeExportWire);
    s.songComplete = f.boolean("songComplete");
    s.audio = f.record("audio", decodeAudioWire);
    s.rec = f.record("rec", decodeRecWire);
    s.monitor = f.record("monitor", decodeMonitorWire);
    s.master = f.record("master", decodeMasterWire);
    // readMixerWire takes the element itself, not an object like the decoders around it, so
    // telling kinds of value apart is left to it.
    if (const std::optional<simdjson::dom::element> mixer = f.value("mixer")) {
        s.mixer = readMixerWire(*mixer);
    }
    s.gainDefaults = f.realMap("gainDefaults");
    s.review = f.record("review", decodeReviewWire);
    s.intent = f.record("intent", decodeIntent);
    s.summon = f.record("summon", decodeSummonWire);
    s.parse = f.record("parse", decodeParseWire);
    s.library = f.record("library", decodeLibraryWire);
    s.sendsAtmos = f.has("atmos");
    s.atmos = f.record("atmos", decodeAtmosWire);
    s.vocalSpace = f.record("vocalSpace", decodeVocalSpaceWire);
    s.song = f.record("song", decodeSongWire);
    s.engine = f.record("engine", decodeEngineWire);
    return s;
}

std::optional<Snapshot> decodeSnapshot(QByteArrayView bytes) {
    std::optional<Snapshot> snapshot = wire::readJsonObject(bytes, [](simdjson::dom::object json) {
        // Declared before the scope that points to it: locals are destroyed in reverse order, so
        // the scope ends while the pool still exists. Both last for one message.
        wire::TextPool pool;
        const wire::TextPoolScope scope(&pool);
        return readSnapshot(json);
    });
    // Waits until the whole message is read, because the bar limits depend on the final songBars.
    if (snapshot) {
        sanitizeSnapshot(*snapshot);
    }
    return snapshot;
}

} // namespace engine
