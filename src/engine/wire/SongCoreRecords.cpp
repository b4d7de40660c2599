/*
 * Turns the JSON objects of the song core into plain records and supplies the built-in pads. The
 * decoders share one pattern: list the keys, wrap the object in wire::Fields, start from the
 * defaults of the struct and fill it field by field. Optional fields take the result of the reader
 * directly, so a missing value stays visible as missing. Larger records call the decoders of their
 * parts, as decodeWireMap does for steps, ghosts and loop. Apart from a few limits applied while
 * reading, values come out as sent and sanitizeSnapshot brings them into range afterwards.
 */
#include "engine/wire/SongCoreRecords.h"

#include "engine/wire/EngineText.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

using wire::assign;

namespace {

constexpr qsizetype kTempoNoteCharacters = 200;

} // namespace

DetectedKey decodeDetectedKey(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"tonic", "minor", "confidence"};
    const wire::Fields f(json, names);
    DetectedKey key;
    // The tonic may come as a number or as a note name. The number is tried first; if neither can
    // be read, the default of DetectedKey stays.
    if (const std::optional<qint64> tonic = f.lenientInt("tonic")) {
        // The remainder takes the sign of the dividend in C++, so 12 is added and the remainder
        // taken again: -1 gives -1, then 11, and 14 gives 2, then 14, then 2.
        key.tonic = ((*tonic % 12) + 12) % 12;
    } else if (const std::optional<QString> name = f.text("tonic")) {
        // A name that pitchClassFromName cannot resolve gives 0, not the default of the struct.
        key.tonic = pitchClassFromName(*name).value_or(0);
    }
    assign(key.minor, f.boolean("minor"));
    assign(key.confidence, f.lenientDouble("confidence"));
    return key;
}

// A non-finite confidence becomes 0. The tonic is left alone: one sent as a number was already
// folded into 0..11 while decoding.
void sanitizeDetectedKey(DetectedKey& key) {
    key.confidence = wire::unitValue(key.confidence);
}

Cfg decodeCfg(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"bpm",     "key",      "minor",
                                                           "profile", "songBars", "tempoNote"};
    const wire::Fields f(json, names);
    Cfg cfg;
    // Taken as sent, like songBars below; sanitizeSnapshot later replaces a tempo outside 20..400
    // and clamps the length.
    assign(cfg.bpm, f.lenientDouble("bpm"));
    assign(cfg.key, f.text("key"));
    assign(cfg.minor, f.boolean("minor"));
    assign(cfg.profile, f.text("profile"));
    assign(cfg.songBars, f.lenientInt("songBars"));
    // An empty note counts as no note, so a reader who finds the optional filled has text to show.
    if (std::optional<QString> note = f.text("tempoNote"); note && !note->isEmpty()) {
        cfg.tempoNote = firstCharacters(*note, kTempoNoteCharacters);
    }
    return cfg;
}

PlanSection decodePlanSection(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"name", "start", "bars"};
    const wire::Fields f(json, names);
    PlanSection section;
    assign(section.name, f.text("name"));
    assign(section.start, f.lenientInt("start"));
    assign(section.bars, f.lenientInt("bars"));
    return section;
}

Option decodeOption(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 8> names{"label", "move", "why",  "energy",
                                                           "hue",   "new",  "gone", "stackAfter"};
    const wire::Fields f(json, names);
    Option option;
    // label and why are read through cleanedText because they are texts for display; move is taken
    // as plain text.
    option.label = f.cleanedText("label").value_or(QString());
    assign(option.move, f.text("move"));
    option.why = f.cleanedText("why").value_or(QString());
    assign(option.energy, f.lenientDouble("energy"));
    option.hue = f.text("hue");
    // These are lane roles, read uncleaned just as Lane::role is, so that the two still compare
    // equal.
    assign(option.newLanes, f.textList("new"));
    assign(option.goneLanes, f.textList("gone"));
    // Stays optional, so that an option without this list can be told from one whose list is
    // empty.
    option.stackAfter = f.textList("stackAfter");
    return option;
}

Lane decodeLane(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 19> names{
        "role",          "name",          "peaks",         "phase",         "bars",
        "gainDb",        "defaultDb",     "defaultGainDb", "gainDefaultDb", "mute",
        "solo",          "level",         "active",        "passes",        "detectedKey",
        "pendingActive", "pendingRemove", "stretched",     "stretch"};
    const wire::Fields f(json, names);
    Lane lane;
    assign(lane.role, f.text("role"));
    assign(lane.name, f.text("name"));
    assign(lane.peaks, f.realList("peaks"));
    assign(lane.phase, f.lenientDouble("phase"));
    assign(lane.bars, f.lenientDouble("bars"));
    // A length of 0 or below becomes 0.25, so it is positive even before sanitising. NaN compares
    // false and passes through; sanitizeLane turns it into 2.
    if (lane.bars < 0.25) {
        lane.bars = 0.25;
    }
    lane.gainDb = f.lenientDouble("gainDb");
    // Three key names lead to this one field and are handed to firstOf in this order. Each of them
    // is listed in names as well.
    lane.defaultDb = wire::firstOf({f.lenientDouble("defaultDb"), f.lenientDouble("defaultGainDb"),
                                    f.lenientDouble("gainDefaultDb")});
    lane.mute = f.boolean("mute");
    lane.solo = f.boolean("solo");
    lane.level = f.lenientDouble("level");
    lane.active = f.boolean("active");
    lane.passes = f.lenientInt("passes");
    // A record of its own, decoded here but sanitised through sanitizeLane, which calls
    // sanitizeDetectedKey when it is present.
    lane.detectedKey = f.record("detectedKey", decodeDetectedKey);
    lane.pendingActive = f.boolean("pendingActive");
    lane.pendingRemove = f.boolean("pendingRemove");
    lane.stretched = f.boolean("stretched");
    lane.stretch = f.lenientDouble("stretch");
    return lane;
}

PathStep decodePathStep(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 7> names{
        "bar", "label", "move", "energy", "section", "step", "substituted"};
    const wire::Fields f(json, names);
    PathStep step;
    assign(step.bar, f.lenientInt("bar"));
    step.label = f.cleanedText("label").value_or(QString());
    assign(step.move, f.text("move"));
    assign(step.energy, f.lenientDouble("energy"));
    assign(step.section, f.text("section"));
    // Optional and unchecked here; sanitizeMap empties it when the number is negative.
    step.step = f.lenientInt("step");
    assign(step.substituted, f.textList("substituted"));
    return step;
}

Ghost decodeGhost(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"bar", "labels"};
    const wire::Fields f(json, names);
    Ghost ghost;
    assign(ghost.bar, f.lenientInt("bar"));
    assign(ghost.labels, f.cleanedTextList("labels"));
    return ghost;
}

// Accepts any pair of numbers. sanitizeMap then shortens a loop that runs past the end and removes
// one that starts outside the song or lasts less than a bar.
LoopSpan decodeLoopSpan(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"start", "bars"};
    const wire::Fields f(json, names);
    LoopSpan loop;
    assign(loop.start, f.lenientInt("start"));
    assign(loop.bars, f.lenientInt("bars"));
    return loop;
}

WireMap decodeWireMap(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"path", "ghosts", "energy", "loop"};
    const wire::Fields f(json, names);
    WireMap map;
    assign(map.path, f.recordList("path", decodePathStep));
    assign(map.ghosts, f.recordList("ghosts", decodeGhost));
    assign(map.energy, f.realList("energy"));
    // Optional, unlike the three lists above: a map without a loop has none, while LoopSpan on its
    // own would default to 4 bars from bar 0.
    map.loop = f.record("loop", decodeLoopSpan);
    return map;
}

HistoryItem decodeHistoryItem(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"bar", "label", "section", "move",
                                                           "energy"};
    const wire::Fields f(json, names);
    HistoryItem item;
    assign(item.bar, f.lenientInt("bar"));
    assign(item.label, f.text("label"));
    assign(item.section, f.text("section"));
    item.move = f.text("move");
    // Left empty when missing, unlike the energy of a PathStep, which has a default of 0.3.
    item.energy = f.lenientDouble("energy");
    return item;
}

Knobs decodeKnobs(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"energy", "wander", "length", "tone"};
    const wire::Fields f(json, names);
    Knobs knobs;
    assign(knobs.energy, f.lenientDouble("energy"));
    assign(knobs.wander, f.lenientDouble("wander"));
    assign(knobs.length, f.lenientDouble("length"));
    assign(knobs.tone, f.lenientDouble("tone"));
    return knobs;
}

void Knobs::setField(const QString& name, double value) {
    if (name == QLatin1String("energy")) {
        energy = value;
    } else if (name == QLatin1String("wander")) {
        wander = value;
    } else if (name == QLatin1String("length")) {
        length = value;
    } else {
        // Reached by "tone" and by any unknown name alike. The comparisons above are
        // case-sensitive, so "Energy" ends here too, and a new knob needs its own branch before
        // this one.
        tone = value;
    }
}

Pad decodePad(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"id", "label", "name"};
    const wire::Fields f(json, names);
    Pad pad;
    // The id is kept as sent; sanitising cuts only the label and the name.
    assign(pad.id, f.lenientInt("id"));
    assign(pad.label, f.text("label"));
    assign(pad.name, f.text("name"));
    return pad;
}

const QList<Pad>& defaultPads() {
    // A function-local static is built on the first call, and C++ makes that safe when several
    // threads call at once. The returned reference stays valid until static objects are destroyed
    // at exit. The empty third member leaves each name blank, so these pads carry only a label.
    static const QList<Pad> pads{
        Pad{0, QStringLiteral("KICK"), {}},
        Pad{1, QStringLiteral("SNARE"), {}},
        Pad{2, QStringLiteral("HAT"), {}},
        Pad{3, QStringLiteral("FILL"), {}},
    };
    return pads;
}

} // namespace engine
