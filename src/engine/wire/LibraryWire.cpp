/*
 * Turns the JSON library block into plain structs with simdjson. decodeLibraryWire is the entry
 * point: it reads the flat fields itself and hands nested objects to the smaller decoders through
 * f.record and f.recordList, so a job, pack or mount is built by its own function and returned by
 * value. Scan jobs, mounts and folder news are stored as read. The quality branch is stricter: the
 * helpers at the top and decodeLibQualityJob limit counts, words and times while decoding, so
 * there is no separate sanitising call here for those.
 */
#include "engine/wire/LibraryWire.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/EngineText.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

#include <cmath>

namespace engine {

namespace {

// Fetches the raw element first so that `limit` can be passed on to lenientText. An absent key
// gives nothing, which lets callers keep a field's default or leave it empty.
template <class Fields>
std::optional<QString> shortText(const Fields& f, std::string_view name, qsizetype limit) {
    if (const std::optional<simdjson::dom::element> value = f.value(name)) {
        return blocks::lenientText(*value, limit);
    }
    return std::nullopt;
}

template <class Fields> std::optional<bool> flagOrNumber(const Fields& f, std::string_view name) {
    if (const std::optional<simdjson::dom::element> value = f.value(name)) {
        return blocks::flagOrNumber(*value);
    }
    return std::nullopt;
}

// A missing key and a list that can't be read both come back empty, so the caller can't tell them
// from a list that was sent empty.
template <class Fields> QList<qint64> wholeList(const Fields& f, std::string_view name) {
    if (const std::optional<simdjson::dom::element> value = f.value(name)) {
        return blocks::readWholeList(*value).value_or(QList<qint64>{});
    }
    return {};
}

// Nothing, zero and negative numbers all become 0, so -3 reads as 0 and 7 stays 7. Use it only
// where "not sent" and "none" may mean the same.
qint64 countOrZero(std::optional<qint64> read) {
    return read && *read > 0 ? *read : 0;
}

// One of the known words as sent, any other text "other".
QString knownOrOther(const QString& text, std::initializer_list<QLatin1String> known) {
    // The comparison is exact and case-sensitive: "running" is kept, but "Running" becomes
    // "other".
    for (const QLatin1String word : known) {
        if (text == word) {
            return text;
        }
    }
    return QStringLiteral("other");
}

// Drops a time instead of clamping it, since a clamped time would look real but be wrong. The
// limit itself is excluded and the sign is ignored: 1.7e9 is kept, while 1.7e12 and -1e11 become
// nothing.
std::optional<double> withinEpochRange(std::optional<double> seconds) {
    if (seconds && std::fabs(*seconds) >= 1e11) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace

// Relies on the limits set in decodeLibQualityJob: a negative `done` was already raised to 0
// there, so it counts as nothing scored. `phase` is tested before it is dereferenced, and a job
// without a phase is not starting.
bool LibQuality::Job::isStarting() const {
    return state == QLatin1String("running") && done == 0 && phase &&
           (*phase == QLatin1String("starting") || *phase == QLatin1String("loading"));
}

// Serves both the current and the last job. Numbers are not checked against each other, so done 12
// with total 10 comes through unchanged, and code that works out progress must cope with that and
// with a total of 0.
LibJob decodeLibJob(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 11> names{
        "state", "rootId", "done",      "total",      "rate", "etaS",
        "phase", "roots",  "startedAt", "finishedAt", "error"};
    const wire::Fields f(json, names);
    LibJob job;
    wire::assign(job.state, f.text("state"));
    job.rootId = f.lenientInt("rootId");
    wire::assign(job.done, f.lenientInt("done"));
    job.total = f.lenientInt("total");
    job.rate = f.lenientDouble("rate");
    job.etaS = f.lenientDouble("etaS");
    wire::assign(job.phase, f.text("phase"));
    // Here "roots" is a list of whole numbers. In the library block the same key holds mount
    // records.
    job.roots = wholeList(f, "roots");
    job.startedAt = f.lenientDouble("startedAt");
    job.finishedAt = f.lenientDouble("finishedAt");
    job.error = f.text("error");
    return job;
}

LibRebuild decodeLibRebuild(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"state", "installedBar"};
    const wire::Fields f(json, names);
    LibRebuild rebuild;
    // Both fields stay optional, so a rebuild object without a state can still be told from one
    // that names it.
    rebuild.state = f.text("state");
    rebuild.installedBar = f.lenientInt("installedBar");
    return rebuild;
}

LibMount decodeLibMount(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"id", "path", "label", "mounted",
                                                           "volume"};
    const wire::Fields f(json, names);
    LibMount mount;
    wire::assign(mount.id, f.lenientInt("id"));
    wire::assign(mount.path, f.text("path"));
    mount.label = f.text("label");
    // The default is true, so a folder sent without this flag counts as mounted.
    wire::assign(mount.mounted, f.boolean("mounted"));
    mount.volume = f.text("volume");
    return mount;
}

LibNewFolders decodeLibNewFolders(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"rootId", "root", "label", "folders"};
    const wire::Fields f(json, names);
    LibNewFolders found;
    found.rootId = f.lenientInt("rootId");
    wire::assign(found.root, f.text("root"));
    found.label = f.text("label");
    wire::assign(found.folders, f.textList("folders"));
    return found;
}

// Used for both the "pack" and the "incompatible" object, so a change to the limits here affects
// both.
LibQuality::Pack decodeLibQualityPack(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"version", "path", "format"};
    const wire::Fields f(json, names);
    LibQuality::Pack pack;
    pack.version = shortText(f, "version", 24);
    pack.path = shortText(f, "path", 1024);
    pack.format = f.lenientInt("format");
    return pack;
}

LibQuality::Job decodeLibQualityJob(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 10> names{
        "state",     "done",       "total", "rate", "etaS",
        "startedAt", "finishedAt", "error", "line", "phase"};
    const wire::Fields f(json, names);
    LibQuality::Job job;
    // Without a readable state the default "running" stays. A word outside the list becomes
    // "other", including "cancelling", which a LibJob would keep.
    if (const std::optional<QString> state = shortText(f, "state", 24)) {
        job.state = knownOrOther(*state, {QLatin1String("running"), QLatin1String("done"),
                                          QLatin1String("stopped"), QLatin1String("error")});
    }
    // `done` is made non-negative first, then `total`, and only then is `done` capped. With done
    // 12 and total 10 it ends as 10; with total -5 the total becomes 0 and so does `done`. Capping
    // before `total` is raised could leave `done` negative. Without a total there is no upper
    // limit.
    job.done = countOrZero(f.lenientInt("done"));
    job.total = f.lenientInt("total");
    if (job.total) {
        *job.total = qMax<qint64>(*job.total, 0);
        job.done = qMin(job.done, *job.total);
    }
    job.rate = f.lenientDouble("rate");
    wire::clampPresent(job.rate, 0.0, 1'000'000.0);
    job.etaS = f.lenientDouble("etaS");
    // A negative estimate is dropped, because 0 would claim that the job is about to end. A huge
    // one is only capped: -1 becomes nothing and 250,000,000 becomes 100,000,000.
    if (job.etaS) {
        if (*job.etaS < 0) {
            job.etaS.reset();
        } else {
            *job.etaS = qMin(*job.etaS, 100'000'000.0);
        }
    }
    job.startedAt = withinEpochRange(f.lenientDouble("startedAt"));
    job.finishedAt = withinEpochRange(f.lenientDouble("finishedAt"));
    // The length limit is applied before cleanLogLine. `line` below has the same limit but is not
    // passed through cleanLogLine.
    if (const std::optional<QString> error = shortText(f, "error", 300)) {
        job.error = cleanLogLine(*error);
    }
    job.line = shortText(f, "line", 300);
    job.phase = shortText(f, "phase", 24);
    return job;
}

LibQuality decodeLibQuality(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 9> names{"available",    "source", "pack",
                                                           "incompatible", "scored", "pending",
                                                           "weeded",       "auto",   "job"};
    const wire::Fields f(json, names);
    LibQuality quality;
    // Accepts a number as well as a Boolean, unlike the flags read with f.boolean. The defaults
    // differ: without a usable value `available` stays false, but `autoScore` stays true.
    wire::assign(quality.available, flagOrNumber(f, "available"));
    // Unlike the job's state, a missing source stays empty; only a text that was sent but is not
    // known becomes "other".
    if (const std::optional<QString> source = shortText(f, "source", 24)) {
        quality.source = knownOrOther(
            *source, {QLatin1String("env"), QLatin1String("prefs"), QLatin1String("pack")});
    }
    quality.pack = f.record("pack", decodeLibQualityPack);
    quality.incompatible = f.record("incompatible", decodeLibQualityPack);
    quality.scored = countOrZero(f.lenientInt("scored"));
    quality.pending = countOrZero(f.lenientInt("pending"));
    quality.weeded = countOrZero(f.lenientInt("weeded"));
    wire::assign(quality.autoScore, flagOrNumber(f, "auto"));
    quality.job = f.record("job", decodeLibQualityJob);
    return quality;
}

LibraryWire decodeLibraryWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 20> names{"dbPath",
                                                            "poolsFromLibrary",
                                                            "nRoots",
                                                            "nFiles",
                                                            "nUsable",
                                                            "job",
                                                            "lastJob",
                                                            "lastHealthAt",
                                                            "auditioning",
                                                            "auditionLevel",
                                                            "firstRun",
                                                            "message",
                                                            "rebuild",
                                                            "error",
                                                            "roots",
                                                            "unmounted",
                                                            "driveMessage",
                                                            "newFolders",
                                                            "newFoldersMessage",
                                                            "quality"};
    // The array holds each key that is read below. Its size is written out, so adding a key means
    // raising the count as well.
    const wire::Fields f(json, names);
    LibraryWire library;
    library.dbPath = f.text("dbPath");
    wire::assign(library.poolsFromLibrary, f.boolean("poolsFromLibrary"));
    wire::assign(library.nRoots, f.lenientInt("nRoots"));
    wire::assign(library.nFiles, f.lenientInt("nFiles"));
    wire::assign(library.nUsable, f.lenientInt("nUsable"));
    library.job = f.record("job", decodeLibJob);
    library.lastJob = f.record("lastJob", decodeLibJob);
    library.lastHealthAt = f.lenientDouble("lastHealthAt");
    library.auditioning = f.lenientInt("auditioning");
    wire::assign(library.auditionLevel, f.lenientDouble("auditionLevel"));
    wire::assign(library.firstRun, f.boolean("firstRun"));
    library.message = f.text("message");
    library.rebuild = f.record("rebuild", decodeLibRebuild);
    library.error = f.text("error");
    // The key and the member have different names: "roots" fills `mounts`, one LibMount per entry.
    wire::assign(library.mounts, f.recordList("roots", decodeLibMount));
    wire::assign(library.unmounted, f.textList("unmounted"));
    library.driveMessage = f.text("driveMessage");
    wire::assign(library.newFolders, f.recordList("newFolders", decodeLibNewFolders));
    library.newFoldersMessage = f.text("newFoldersMessage");
    // An empty optional here means that no quality record was read, which differs from a record
    // whose `available` is false.
    library.quality = f.record("quality", decodeLibQuality);
    return library;
}

} // namespace engine
