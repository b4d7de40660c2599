/*
 * Builds library records from JSON objects and works out what changed between two health reports.
 * Each decoder starts from a default record, collects the object's keys in Fields and copies over
 * what could be read, so it returns a record even for an empty object. The health and row decoders
 * call the smaller decoders for their nested parts. healthDelta reads no JSON: it compares two
 * finished reports and fills the same delta record that a report can carry. Nothing is shared
 * between calls.
 */
#include "engine/wire/LibraryRecords.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/EngineText.h"
#include "engine/wire/Lenient.h"

#include <QSet>
#include <algorithm>

namespace engine {

namespace {

// Runs a reader that Fields has no method for, such as the count maps, on the raw value. A missing
// key gives nothing without calling the reader, but a null is passed on to it, unlike in
// strictField.
template <class Fields, class Reader>
auto readWith(const Fields& f, std::string_view name, Reader reader)
    -> decltype(reader(std::declval<simdjson::dom::element>())) {
    if (const std::optional<simdjson::dom::element> value = f.value(name)) {
        return reader(*value);
    }
    return std::nullopt;
}

// The name serves both as the key for comparing cells and as the text stored in a delta. The count
// `n` is left out, so a cell whose count moved but which is still thin remains the same cell.
QString cellName(const LibThin& cell) {
    return cell.role + QLatin1Char(' ') + cell.band;
}

QSet<QString> cellNames(const QList<LibThin>& cells) {
    QSet<QString> names;
    for (const LibThin& cell : cells) {
        names.insert(cellName(cell));
    }
    return names;
}

// Names in `from` that are not in `without`: {a, b} without {b, c} gives [a]. A QSet has no
// dependable iteration order, so the sort is what makes equal inputs give equal lists, which the
// == of LibDelta relies on.
QStringList sortedDifference(const QSet<QString>& from, const QSet<QString>& without) {
    QStringList names;
    for (const QString& name : from) {
        if (!without.contains(name)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QString LibRoot::displayName() const {
    if (label && !label->isEmpty()) {
        return *label;
    }
    return blocks::lastPathComponent(path);
}

QString LibRow::packName() const {
    if (pack && !pack->isEmpty()) {
        return *pack;
    }
    // The file's own name is dropped first, so that the last part left is the folder: "Drums" for
    // "/samples/Drums/kick.wav".
    return blocks::lastPathComponent(blocks::deletingLastPathComponent(path));
}

LibRoot decodeLibRoot(simdjson::dom::object json) {
    // A name read below must also stand in this list; Fields gives nothing for an undeclared name,
    // with no error. Keeping the list in reading order lets each lookup succeed on its first try.
    static constexpr std::array<std::string_view, 9> names{
        "id", "path", "label", "lastScan", "nFiles", "nPresent", "nUsable", "exists", "nestedIn"};
    const wire::Fields f(json, names);
    LibRoot root;
    wire::assign(root.id, f.lenientInt("id"));
    wire::assign(root.path, f.text("path"));
    root.label = f.text("label");
    root.lastScan = f.lenientDouble("lastScan");
    wire::assign(root.nFiles, f.lenientInt("nFiles"));
    wire::assign(root.nPresent, f.lenientInt("nPresent"));
    wire::assign(root.nUsable, f.lenientInt("nUsable"));
    // Starts as true, so a folder counts as existing unless the engine sends false.
    wire::assign(root.exists, f.boolean("exists"));
    root.nestedIn = f.lenientInt("nestedIn");
    return root;
}

// A count that is missing or unreadable stays 0 and can't be told from a real zero. Fractions are
// rounded, so 12.5 is stored as 13.
LibTotals decodeLibTotals(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"files",   "analysed", "usable",
                                                           "missing", "dups",     "errors"};
    const wire::Fields f(json, names);
    LibTotals totals;
    wire::assign(totals.files, f.lenientInt("files"));
    wire::assign(totals.analysed, f.lenientInt("analysed"));
    wire::assign(totals.usable, f.lenientInt("usable"));
    wire::assign(totals.missing, f.lenientInt("missing"));
    wire::assign(totals.dups, f.lenientInt("dups"));
    wire::assign(totals.errors, f.lenientInt("errors"));
    return totals;
}

LibThin decodeLibThin(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"role", "band", "n"};
    const wire::Fields f(json, names);
    LibThin cell;
    wire::assign(cell.role, f.text("role"));
    wire::assign(cell.band, f.text("band"));
    wire::assign(cell.n, f.lenientInt("n"));
    return cell;
}

// `fromScan` is deliberately not among the names: a delta read from JSON keeps it false, even if
// such a key is sent.
LibDelta decodeLibDelta(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"since", "files",  "usable",
                                                           "roles", "filled", "newlyThin"};
    const wire::Fields f(json, names);
    LibDelta delta;
    delta.since = f.lenientDouble("since");
    wire::assign(delta.files, f.lenientInt("files"));
    wire::assign(delta.usable, f.lenientInt("usable"));
    wire::assign(delta.roles, readWith(f, "roles", blocks::readCountMap));
    wire::assign(delta.filled, f.textList("filled"));
    wire::assign(delta.newlyThin, f.textList("newlyThin"));
    return delta;
}

LibHealth decodeLibHealth(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 9> names{
        "at", "totals", "roles", "bands", "grid", "keys", "thin", "sentences", "coverageDelta"};
    const wire::Fields f(json, names);
    LibHealth health;
    health.at = f.lenientDouble("at");
    // If totals is not an object, the counts all stay 0 and the rest of the report is still read.
    wire::assign(health.totals, f.record("totals", decodeLibTotals));
    wire::assign(health.roles, readWith(f, "roles", blocks::readCountMap));
    wire::assign(health.bands, f.textList("bands"));
    wire::assign(health.grid, readWith(f, "grid", blocks::readCountGrid));
    wire::assign(health.keys, readWith(f, "keys", blocks::readCountMap));
    // All or nothing: one element that is not an object leaves the whole list empty, and
    // healthDelta would then see no thin cells.
    wire::assign(health.thin, f.recordList("thin", decodeLibThin));
    wire::assign(health.sentences, f.textList("sentences"));
    // Cleaned in place after the read; when the read gave nothing the list is empty and the loop
    // does nothing.
    for (QString& sentence : health.sentences) {
        sentence = cleanLogLine(sentence);
    }
    // Stays optional, so a report without a delta differs from one whose delta is all zeros.
    health.coverageDelta = f.record("coverageDelta", decodeLibDelta);
    return health;
}

// Every field is optional, so an empty object gives an analysis that is present but holds nothing.
LibAnalysis decodeLibAnalysis(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"bpm",     "bpmConf", "key",
                                                           "keyConf", "bars",    "error"};
    const wire::Fields f(json, names);
    LibAnalysis analysis;
    analysis.bpm = f.lenientDouble("bpm");
    analysis.bpmConf = f.lenientDouble("bpmConf");
    analysis.key = f.text("key");
    analysis.keyConf = f.lenientDouble("keyConf");
    analysis.bars = f.lenientInt("bars");
    analysis.error = f.text("error");
    return analysis;
}

// Only what was sent counts as a correction: an empty note or a tempo of 0 is present, while null
// or a wrong kind leaves the field absent.
LibOverride decodeLibOverride(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"role", "bpm", "key", "bars", "note"};
    const wire::Fields f(json, names);
    LibOverride corrections;
    corrections.role = f.text("role");
    corrections.bpm = f.lenientDouble("bpm");
    corrections.key = f.text("key");
    corrections.bars = f.lenientInt("bars");
    corrections.note = f.text("note");
    return corrections;
}

LibEvidence decodeLibEvidence(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"source", "bpm", "key", "role", "conf"};
    const wire::Fields f(json, names);
    LibEvidence evidence;
    wire::assign(evidence.source, f.text("source"));
    evidence.bpm = f.lenientDouble("bpm");
    evidence.key = f.text("key");
    evidence.role = f.text("role");
    evidence.conf = f.lenientDouble("conf");
    return evidence;
}

LibRow decodeLibRow(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 25> names{
        "id",       "name",    "path",     "pack",    "rootId", "missing", "duration",
        "role",     "roleSrc", "roleConf", "bpm",     "bpmSrc", "bpmConf", "key",
        "keySrc",   "keyConf", "keyAgree", "bars",    "energy", "usable",  "reason",
        "override", "you",     "analysis", "evidence"};
    const wire::Fields f(json, names);
    LibRow row;
    wire::assign(row.id, f.lenientInt("id"));
    wire::assign(row.name, f.text("name"));
    wire::assign(row.path, f.text("path"));
    row.pack = f.text("pack");
    row.rootId = f.lenientInt("rootId");
    wire::assign(row.missing, f.boolean("missing"));
    row.duration = f.lenientDouble("duration");
    row.role = f.text("role");
    row.roleSrc = f.text("roleSrc");
    row.roleConf = f.lenientDouble("roleConf");
    row.bpm = f.lenientDouble("bpm");
    row.bpmSrc = f.text("bpmSrc");
    row.bpmConf = f.lenientDouble("bpmConf");
    row.key = f.text("key");
    row.keySrc = f.text("keySrc");
    row.keyConf = f.lenientDouble("keyConf");
    row.keyAgree = readWith(f, "keyAgree", blocks::flagOrNumber);
    row.bars = f.lenientInt("bars");
    row.energy = f.lenientDouble("energy");
    wire::assign(row.usable, f.boolean("usable"));
    // Not a plain assignment like its neighbours, because the text must be cut to the 80
    // characters the record allows; an absent reason stays absent.
    if (const std::optional<QString> reason = f.text("reason")) {
        row.reason = firstCharacters(*reason, 80);
    }
    // An empty object still gives a present override with no corrections in it; only a missing
    // key, null or another kind leaves it absent.
    row.override = f.record("override", decodeLibOverride);
    wire::assign(row.you, f.boolean("you"));
    row.analysis = f.record("analysis", decodeLibAnalysis);
    wire::assign(row.evidence, f.recordList("evidence", decodeLibEvidence));
    return row;
}

// Differences are after minus before, so the argument order matters: 100 files before and 120
// after give 20, and a shrinking library gives negative numbers. `since` is the time of the
// earlier report, absent if that report had none.
LibDelta healthDelta(const LibHealth& before, const LibHealth& after) {
    LibDelta delta;
    delta.since = before.at;
    delta.files = after.totals.files - before.totals.files;
    delta.usable = after.totals.usable - before.totals.usable;
    // Roles are gathered from both reports, so that one found in only one of them is still
    // compared.
    QSet<QString> roles;
    for (auto it = before.roles.cbegin(); it != before.roles.cend(); ++it) {
        roles.insert(it.key());
    }
    for (auto it = after.roles.cbegin(); it != after.roles.cend(); ++it) {
        roles.insert(it.key());
    }
    for (const QString& role : roles) {
        // A role missing from a report counts as 0: one that had 5 files and vanished gives -5, a
        // new one with 3 gives 3. Unchanged roles are left out of the map.
        const qint64 change = after.roles.value(role, 0) - before.roles.value(role, 0);
        if (change != 0) {
            delta.roles.insert(role, change);
        }
    }
    const QSet<QString> thinBefore = cellNames(before.thin);
    const QSet<QString> thinAfter = cellNames(after.thin);
    // The same difference taken both ways. With "kick slow" and "bass fast" thin before, and "bass
    // fast" and "pad mid" thin after, `filled` is "kick slow" and `newlyThin` is "pad mid".
    delta.filled = sortedDifference(thinBefore, thinAfter);
    delta.newlyThin = sortedDifference(thinAfter, thinBefore);
    // Takes part in ==, so this delta never equals one straight from decodeLibDelta, even when the
    // numbers agree.
    delta.fromScan = true;
    return delta;
}

} // namespace engine
