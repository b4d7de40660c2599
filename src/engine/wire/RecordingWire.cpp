/*
 * Decodes the recording, audio-device and monitoring blocks, and limits the recording block
 * afterwards. Decoding keeps the numbers as sent; sanitizeRecWire then needs the song length, so
 * the song has to be sanitised before the recording. Optional members keep "not sent" apart from
 * zero or false, while plain members fall back to their defaults. The audio and monitor blocks
 * have no sanitising step here.
 */
#include "engine/wire/RecordingWire.h"

#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

namespace {

// The nested "latency" object, read only for its input latency.
std::optional<double> readInputMs(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 1> names{"inputMs"};
    const wire::Fields f(json, names);
    return f.lenientDouble("inputMs");
}

} // namespace

RecWire decodeRecWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 27> names{"state",        "level",
                                                            "countinBeats", "compensationMs",
                                                            "passes",       "detectedKey",
                                                            "inSongKey",    "livePeaks",
                                                            "startBar",     "elapsedBars",
                                                            "peaksPerBar",  "error",
                                                            "monitor",      "monitorLatencyMs",
                                                            "latency",      "nextRole",
                                                            "nextOverdub",  "nextPass",
                                                            "role",         "target",
                                                            "takeRole",     "overdub",
                                                            "inDevice",     "outDevice",
                                                            "twoClock",     "compMs",
                                                            "trimMs"};
    const wire::Fields f(json, names);
    RecWire rec;
    wire::assign(rec.state, f.text("state"));
    wire::assign(rec.level, f.lenientDouble("level"));
    rec.countinBeats = f.lenientInt("countinBeats");
    rec.compensationMs = f.lenientDouble("compensationMs");
    wire::assign(rec.passes, f.lenientInt("passes"));
    rec.detectedKey = f.record("detectedKey", decodeDetectedKey);
    rec.inSongKey = f.lenientDouble("inSongKey");
    wire::assign(rec.livePeaks, f.realList("livePeaks"));
    rec.startBar = f.lenientInt("startBar");
    rec.elapsedBars = f.lenientDouble("elapsedBars");
    rec.peaksPerBar = f.lenientDouble("peaksPerBar");
    rec.error = f.text("error");
    rec.monitor = f.boolean("monitor");
    rec.monitorLatencyMs = f.lenientDouble("monitorLatencyMs");
    // There are two layers: the outer optional says whether "latency" could be read as a record,
    // the inner one whether it held a usable "inputMs". The member is filled only when both are
    // present; an object without that number leaves it empty.
    if (std::optional<std::optional<double>> latency = f.record("latency", readInputMs)) {
        rec.inputLatencyMs = *latency;
    }
    rec.nextRole = f.text("nextRole");
    rec.nextOverdub = f.boolean("nextOverdub");
    rec.nextPass = f.lenientInt("nextPass");
    // The order decides when several keys are sent: "target" counts only if "role" gave no text,
    // and "takeRole" only if neither did.
    rec.role = wire::firstOf({f.text("role"), f.text("target"), f.text("takeRole")});
    rec.overdub = f.boolean("overdub");
    rec.inDevice = f.text("inDevice");
    rec.outDevice = f.text("outDevice");
    rec.twoClock = f.boolean("twoClock");
    rec.compMs = f.lenientDouble("compMs");
    rec.trimMs = f.lenientDouble("trimMs");
    return rec;
}

AudioWire decodeAudioWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 8> names{
        "inputs", "input",   "inputLatencyMs", "state",
        "device", "devices", "followDefault",  "systemDefault"};
    const wire::Fields f(json, names);
    AudioWire audio;
    // The lists are kept as optionals, so a list that was not sent can be told from one with no
    // devices in it.
    audio.inputs = f.textList("inputs");
    audio.input = f.text("input");
    audio.inputLatencyMs = f.lenientDouble("inputLatencyMs");
    audio.state = f.text("state");
    audio.device = f.text("device");
    audio.devices = f.textList("devices");
    audio.followDefault = f.boolean("followDefault");
    audio.systemDefault = f.text("systemDefault");
    return audio;
}

MonitorWire decodeMonitorWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"on", "latencyMs"};
    const wire::Fields f(json, names);
    MonitorWire monitor;
    // Without a readable flag monitoring counts as off. This is separate from the `monitor` field
    // of the recording block, which can be empty.
    wire::assign(monitor.on, f.boolean("on"));
    monitor.latencyMs = f.lenientDouble("latencyMs");
    return monitor;
}

// `songBars` must not be negative, or the range for `startBar` would be upside down. The times in
// milliseconds, such as compensationMs and trimMs, are left as decoded.
void sanitizeRecWire(RecWire& rec, qint64 songBars) {
    rec.level = wire::finiteGuarded(rec.level, 0, 2, 0);
    wire::clampPresent(rec.countinBeats, 0, 16);
    rec.passes = wire::clampInt(rec.passes, 0, 100'000);
    wire::clampPresent(rec.nextPass, 0, 100'000);
    wire::unitPresent(rec.inSongKey);
    // Cutting the list first means that the pass over the values below handles at most 16,384
    // peaks, however many were sent.
    wire::keepFirst(rec.livePeaks, 16'384);
    wire::unitValues(rec.livePeaks);
    // The upper end is included: in a song of 32 bars, a start bar of 40 becomes 32 and not 31.
    wire::clampPresent(rec.startBar, 0, songBars);
    wire::clampPresent(rec.elapsedBars, 0.0, 1024.0);
    // The lower limit is 1 and not 0, so a value that is present can be used as a divisor.
    wire::clampPresent(rec.peaksPerBar, 1.0, 1024.0);
    if (rec.detectedKey) {
        sanitizeDetectedKey(*rec.detectedKey);
    }
}

} // namespace engine
