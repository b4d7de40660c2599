/*
 * Turns the engine's JSON about the song file, its autosave, the engine process and recently used
 * songs into plain records. Each decoder names its fields in one list and reads them through
 * wire::Fields. decodeSongWire hands nested objects to decodeSubstitutedClip and
 * decodeSongAutosave, while decodeRecentReply starts from a raw body and passes the list entries
 * to decodeRecentSong. The autosave counts are bounded during decoding, but the frontier stays as
 * read until sanitizeSongWire is called with the song's length.
 */
#include "engine/wire/SongWire.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/DecimalText.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace engine {

namespace {

// Absent, zero and negative counts all become 0: -3 gives 0, 12 stays 12. This keeps the
// autosave's bars and steps from going negative.
qint64 countOrZero(std::optional<qint64> read) {
    return read && *read > 0 ? *read : 0;
}

// A clip record fails as a whole when a name or path is sent but is not text.
std::optional<SubstitutedClip::Clip> decodeClip(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"name", "path"};
    const wire::Fields f(json, names);
    SubstitutedClip::Clip clip;
    for (const std::string_view name : names) {
        const std::optional<simdjson::dom::element> value = f.value(name);
        // An absent or null member just leaves its optional empty; it does not fail the record.
        if (!value || value->is_null()) {
            continue;
        }
        std::optional<QString> text = wire::readText(*value);
        if (!text) {
            return std::nullopt;
        }
        (name == "name" ? clip.name : clip.path) = std::move(text);
    }
    return clip;
}

// An absent clip and one that decodeClip refuses both come out as an empty optional, so callers
// cannot tell them apart.
std::optional<SubstitutedClip::Clip> clipField(const auto& fields, std::string_view name) {
    if (auto clip = fields.record(name, decodeClip)) {
        return *clip;
    }
    return std::nullopt;
}

// Seconds since 1970 written as a whole-text decimal number.
std::optional<QDateTime> momentFromSeconds(const QString& text) {
    if (text.isEmpty() || text.trimmed().size() != text.size()) {
        return std::nullopt;
    }
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds >= 1e11) {
        return std::nullopt;
    }
    // Fractions survive to the nearest millisecond: "1700000000.25" becomes 1700000000250.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
}

// An internet date-time (with a time zone), with or without fractional seconds.
std::optional<QDateTime> momentFromIsoText(const QString& text) {
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        // A text without a zone parses as local time and is refused, because the sender's zone is
        // unknown: "2024-05-01T10:00:00" gives nothing, the same text ending in "Z" or "+02:00" is
        // taken.
        if (moment.isValid() && moment.timeSpec() != Qt::LocalTime) {
            return moment;
        }
    }
    return std::nullopt;
}

} // namespace

QString SongAutosave::savedAtText(const QDateTime& now) const {
    // Seconds are tried first; an ISO text fails the number test and falls through to the second
    // reader.
    std::optional<QDateTime> moment = momentFromSeconds(savedAt);
    if (!moment) {
        moment = momentFromIsoText(savedAt);
    }
    if (!moment) {
        return {};
    }
    const QDateTime local = moment->toLocalTime();
    // Both moments are brought to local time before their dates are compared, so `now` may be in
    // any zone. The calendar day counts, not the distance: at 00:10 an autosave from 23:50 already
    // shows its date.
    const bool today = local.date() == now.toLocalTime().date();
    return QLocale().toString(local,
                              today ? QStringLiteral("HH:mm") : QStringLiteral("d MMM HH:mm"));
}

SongAutosave decodeSongAutosave(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"path",  "bars", "savedAt",
                                                           "steps", "name", "previous"};
    const wire::Fields f(json, names);
    SongAutosave autosave;
    wire::assign(autosave.path, f.text("path"));
    autosave.bars = countOrZero(f.lenientInt("bars"));
    // Text is tried first and kept unchanged. A number is written without decimals, 1700000000.0
    // as "1700000000", which savedAtText can parse again as seconds.
    if (std::optional<QString> text = f.text("savedAt")) {
        autosave.savedAt = std::move(*text);
    } else if (const std::optional<double> seconds = f.lenientDouble("savedAt")) {
        autosave.savedAt = wire::printfFixed(*seconds, 0);
    }
    autosave.steps = countOrZero(f.lenientInt("steps"));
    autosave.name = f.text("name");
    wire::assign(autosave.previous, f.boolean("previous"));
    return autosave;
}

SubstitutedClip decodeSubstitutedClip(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"role", "from", "to", "steps"};
    const wire::Fields f(json, names);
    SubstitutedClip clip;
    wire::assign(clip.role, f.text("role"));
    clip.from = clipField(f, "from");
    clip.to = clipField(f, "to");
    if (const std::optional<simdjson::dom::element> steps = f.value("steps")) {
        wire::assign(clip.steps, blocks::readWholeList(*steps));
    }
    return clip;
}

// path, name, savedAt and frontier stay optional, so a missing one differs from an empty or zero
// one. Unlike the autosave's, this savedAt has no fallback for numbers.
SongWire decodeSongWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 9> names{"path",     "name",        "savedAt",
                                                           "dirty",    "opened",      "listenReady",
                                                           "frontier", "substituted", "autosave"};
    const wire::Fields f(json, names);
    SongWire song;
    song.path = f.text("path");
    song.name = f.text("name");
    song.savedAt = f.text("savedAt");
    wire::assign(song.dirty, f.boolean("dirty"));
    wire::assign(song.opened, f.boolean("opened"));
    wire::assign(song.listenReady, f.boolean("listenReady"));
    song.frontier = f.lenientInt("frontier");
    wire::assign(song.substituted, f.recordList("substituted", decodeSubstitutedClip));
    song.autosave = f.record("autosave", decodeSongAutosave);
    return song;
}

EngineWire decodeEngineWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 5> names{"pid", "port", "keepEngine", "clients",
                                                           "shuttingDown"};
    const wire::Fields f(json, names);
    EngineWire engineWire;
    engineWire.pid = f.lenientInt("pid");
    engineWire.port = f.lenientInt("port");
    wire::assign(engineWire.keepEngine, f.boolean("keepEngine"));
    wire::assign(engineWire.clients, f.lenientInt("clients"));
    wire::assign(engineWire.shuttingDown, f.boolean("shuttingDown"));
    return engineWire;
}

QString songNameFromPath(const QString& path) {
    const QString last = blocks::lastPathComponent(path);
    // The base name of such a file is "song" in whichever folder it lies, so the folder names the
    // song instead. If the remaining path yields an empty name, "/", "." or "..", there is no
    // usable folder name and the result is "song".
    if (last == QLatin1String("song.velmorin")) {
        const QString folder = blocks::lastPathComponent(blocks::deletingLastPathComponent(path));
        if (!folder.isEmpty() && folder != QLatin1String("/") && folder != QLatin1String(".") &&
            folder != QLatin1String("..")) {
            return folder;
        }
    }
    // completeBaseName removes only the last suffix: "Take 1.2.velmorin" gives "Take 1.2".
    return QFileInfo(last).completeBaseName();
}

RecentSong decodeRecentSong(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"path", "name", "exists", "modified"};
    const wire::Fields f(json, names);
    RecentSong song;
    wire::assign(song.path, f.text("path"));
    wire::assign(song.name, f.text("name"));
    // An empty name is treated like a missing one. The path must be read before this point, since
    // the fallback is derived from it.
    if (song.name.isEmpty()) {
        song.name = songNameFromPath(song.path);
    }
    wire::assign(song.exists, f.boolean("exists"));
    song.modified = f.text("modified");
    return song;
}

std::optional<RecentReply> decodeRecentReply(QByteArrayView body) {
    const auto read = [](simdjson::dom::object json) -> std::optional<RecentReply> {
        static constexpr std::array<std::string_view, 1> names{"recent"};
        const wire::Fields f(json, names);
        RecentReply reply;
        const std::optional<simdjson::dom::element> recent = f.value("recent");
        // A null "recent" counts as absent and gives a reply without a list; one that is present
        // but unreadable fails the whole reply.
        if (recent && !recent->is_null()) {
            reply.recent = wire::readRecordList(*recent, decodeRecentSong);
            if (!reply.recent) {
                return std::nullopt;
            }
        }
        return reply;
    };
    // The outer optional is empty when the body cannot be read as an object, the inner one when
    // `read` refuses its content. Callers see the same empty result for both.
    if (std::optional<std::optional<RecentReply>> reply = wire::readJsonObject(body, read)) {
        return *reply;
    }
    return std::nullopt;
}

// A separate step after decoding, because the bar count is not among the fields decodeSongWire
// reads. With songBars 64, a frontier of 80 becomes 64 and -1 becomes 0.
void sanitizeSongWire(SongWire& song, qint64 songBars) {
    wire::clampPresent(song.frontier, 0, songBars);
}

} // namespace engine
