/*
 * Turns the bodies of HTTP answers into small value structs, and an intent into notice text or a
 * request value. Each body is read inside a callback given to readJsonObject, which copies what it
 * keeps into Qt types, and a body that yields nothing becomes a default struct. A member of the
 * wrong type counts as absent without spoiling the rest of the reply. What readReplyBody returns
 * goes on to replyOutcome and errorOrStatus. Detected seed values come out unclamped, so
 * clampedSeedDetected is a separate step.
 */
#include "summon/model/SummonReplies.h"

#include "engine/wire/EngineText.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"
#include "summon/model/Genre.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace summon {

namespace {

namespace wire = engine::wire;

// A JSON value of a reply as a whole number when it is one (an integral
// real counts too).
std::optional<qint64> wholeNumber(simdjson::dom::element value) {
    int64_t whole = 0;
    if (value.get_int64().get(whole) == simdjson::SUCCESS) {
        return whole;
    }
    // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow. So 5.0 gives
    // 5, while 5.5 gives nothing. An integer too large for int64_t also reaches this branch and is
    // turned away by the bound.
    double real = 0;
    if (value.get_double().get(real) == simdjson::SUCCESS && std::isfinite(real) &&
        std::fabs(real) < 1e15 && std::floor(real) == real) {
        return static_cast<qint64>(real);
    }
    return std::nullopt;
}

std::optional<double> number(simdjson::dom::element value) {
    if (!wire::isNumber(value)) {
        return std::nullopt;
    }
    return wire::realValue(value);
}

// The detected values as the engine sends them: the tonic a whole number
// (kept as sent) or a note name, the tempo and confidence plain numbers.
engine::SeedDetected readDetected(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"tonic", "minor", "bpm", "confidence"};
    const wire::Fields f(json, names);
    engine::SeedDetected detected;
    if (const std::optional<simdjson::dom::element> tonic = f.value("tonic")) {
        // A number is tried before a name and is not reduced to an octave: 14 stays 14. A name
        // that pitchClassFromName does not know leaves the tonic unset.
        if (const std::optional<qint64> whole = wholeNumber(*tonic)) {
            detected.tonic = whole;
        } else if (const std::optional<QString> name = wire::readText(*tonic)) {
            if (const std::optional<int> pitch = engine::pitchClassFromName(*name)) {
                detected.tonic = *pitch;
            }
        }
    }
    detected.minor = f.boolean("minor");
    if (const std::optional<simdjson::dom::element> bpm = f.value("bpm")) {
        detected.bpm = number(*bpm);
    }
    if (const std::optional<simdjson::dom::element> confidence = f.value("confidence")) {
        detected.confidence = number(*confidence);
    }
    return detected;
}

// The simdjson lookup passes its error along the chain, so a missing key and a member that is not
// an object both end as nothing.
std::optional<simdjson::dom::object> objectMember(simdjson::dom::object json, const char* key) {
    simdjson::dom::object member;
    if (json[key].get_object().get(member) == simdjson::SUCCESS) {
        return member;
    }
    return std::nullopt;
}

// Splitting at single spaces keeps the empty parts, so doubled spaces survive the join; empty
// parts are skipped. "NEO SOUL" becomes "Neo Soul".
QString capitalisedWords(const QString& text) {
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word = word.left(1).toUpper() + word.mid(1).toLower();
        }
    }
    return words.join(u' ');
}

} // namespace

ReplyBody readReplyBody(const QString& body) {
    const QByteArray bytes = body.toUtf8();
    return wire::readJsonObject(
               bytes,
               [](simdjson::dom::object json) {
                   ReplyBody read;
                   bool ok = false;
                   if (json["ok"].get_bool().get(ok) == simdjson::SUCCESS) {
                       read.ok = ok;
                   }
                   // The view points into the parsed document, so the text is copied, with its
                   // explicit length, before the callback returns.
                   std::string_view error;
                   if (json["error"].get_string().get(error) == simdjson::SUCCESS) {
                       read.error =
                           QString::fromUtf8(error.data(), static_cast<qsizetype>(error.size()));
                   }
                   return read;
               })
        .value_or(ReplyBody{});
}

// The order of the tests matters: 404, 405 and a flagged 422 must be caught before the general
// test for 400 and above, which would call them refused. The error text is also looked at before
// "ok", so a 200 with "ok" false and "unknown action" is TooOld.
ReplyOutcome replyOutcome(int status, const ReplyBody& body, bool unprocessableIsTooOld) {
    if (status == 0) {
        return ReplyOutcome::NoAnswer;
    }
    if (status == 404 || status == 405 || (unprocessableIsTooOld && status == 422) ||
        body.error.startsWith(QLatin1String("unknown action"))) {
        return ReplyOutcome::TooOld;
    }
    // An unset "ok" does not equal false, so a reply without that key is not a refusal.
    if (status > 399 || body.ok == false) {
        return ReplyOutcome::Refused;
    }
    return ReplyOutcome::Answered;
}

QString errorOrStatus(const ReplyBody& body, int status) {
    return body.error.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : body.error;
}

SeedReply readSeedReply(const QString& body) {
    const QByteArray bytes = body.toUtf8();
    return wire::readJsonObject(
               bytes,
               [](simdjson::dom::object json) {
                   SeedReply read;
                   // A reply without a "seed" object is read as the seed itself. When there is
                   // one, the path comes from it alone; only "detected" falls back to the top
                   // level.
                   const simdjson::dom::object seed = objectMember(json, "seed").value_or(json);
                   std::optional<simdjson::dom::object> detected = objectMember(seed, "detected");
                   if (!detected) {
                       detected = objectMember(json, "detected");
                   }
                   if (detected) {
                       read.detected = readDetected(*detected);
                   }
                   std::string_view path;
                   if (seed["path"].get_string().get(path) == simdjson::SUCCESS) {
                       read.path =
                           QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
                   }
                   return read;
               })
        .value_or(SeedReply{});
}

engine::SeedDetected clampedSeedDetected(engine::SeedDetected detected) {
    // The snapshot's clamps, applied through the intent that would carry it.
    engine::Intent carrier;
    carrier.seed = engine::SeedInfo{};
    carrier.seed->detected = std::move(detected);
    engine::sanitizeIntent(carrier);
    // Both optionals are read unchecked, so this relies on sanitizeIntent leaving the seed and its
    // detected values in place.
    return *carrier.seed->detected;
}

QString genreDisplayName(const QString& genreId) {
    if (const Genre* genre = Genre::lookup(genreId)) {
        return capitalisedWords(genre->title);
    }
    // Replacing works in place, hence the copy. "neo_soul" passes through "NEO SOUL" to "Neo
    // Soul".
    QString id = genreId;
    return capitalisedWords(id.replace(u'_', u' ').toUpper());
}

QString intentSummary(const QString& separator, const engine::Intent& intent) {
    // A tempo of 123.9 shows as 123 and one that is not finite as 0. From 1e15 up the number is
    // printed in short form, so the cast to qint64 stays in range.
    const double bpm = std::isfinite(intent.bpm) ? std::trunc(intent.bpm) : 0;
    const QString tempo = std::fabs(bpm) < 1e15 ? QString::number(static_cast<qint64>(bpm))
                                                : QString::number(bpm, 'g', 6);
    return QStringList{genreDisplayName(intent.genre), intent.keyName(),
                       tempo + QStringLiteral(" BPM"),
                       QString::number(intent.lengthBars) + QStringLiteral(" bars")}
        .join(separator);
}

QString sharpKeyName(qint64 tonic) {
    static const std::array<const char*, 12> names{"C",  "C#", "D",  "D#", "E",  "F",
                                                   "F#", "G",  "G#", "A",  "A#", "B"};
    // The second step lifts negative remainders into 0..11, so the index always fits: -1 gives 11,
    // "B", and 14 gives 2, "D".
    return QString::fromLatin1(names.at(static_cast<std::size_t>(((tonic % 12) + 12) % 12)));
}

QJsonObject configureValue(const engine::Intent& intent) {
    // The tempo goes out with its fraction, unlike in intentSummary.
    QJsonObject value{{QStringLiteral("bpm"), intent.bpm},
                      {QStringLiteral("key"), sharpKeyName(intent.tonic)},
                      {QStringLiteral("minor"), intent.minor},
                      {QStringLiteral("song_bars"), intent.lengthBars}};
    if (intent.profile == QLatin1String("tzok") || intent.profile == QLatin1String("zelkor")) {
        value.insert(QStringLiteral("profile"), intent.profile);
    }
    return value;
}

} // namespace summon
