#pragma once

// Reading the engine's answers to the SUMMON requests ("summon", "configure",
// "seed") and the texts the model shows for them. Pure functions; the model
// decides what each outcome does.

#include "engine/wire/IntentWire.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace summon {

// The two keys every reply may carry. A body that is not a JSON object
// reads as one without keys.
struct ReplyBody {
    std::optional<bool> ok; // only a Boolean counts
    QString error;          // the "error" text, else empty

    bool operator==(const ReplyBody&) const = default;
};
ReplyBody readReplyBody(const QString& body);

// What an answer means for the request that got it.
enum class ReplyOutcome {
    Answered, // anything else: the reply or the next snapshot carries the result
    NoAnswer, // status 0: no HTTP answer came (refused connection, time-out)
    TooOld,   // 404 or 405, or an error text beginning "unknown action"
    Refused,  // "ok" is false, or any other status of 400 or more
};

// `unprocessableIsTooOld`: a 422 also means the engine is too old (the
// reading request).
ReplyOutcome replyOutcome(int status, const ReplyBody& body, bool unprocessableIsTooOld = false);

// The reply's error text, else "HTTP " and the status.
QString errorOrStatus(const ReplyBody& body, int status);

// The seed a "seed" reply carries: from its "seed" object when there is one,
// else from the reply itself; "detected" may also sit at the top level.
struct SeedReply {
    std::optional<QString> path;
    std::optional<engine::SeedDetected> detected;

    bool operator==(const SeedReply&) const = default;
};
SeedReply readSeedReply(const QString& body);

// The clamps a seed's detected values get in a snapshot: a tempo outside 20
// to 400 is dropped, the confidence kept in 0..1, the tonic a pitch class.
engine::SeedDetected clampedSeedDetected(engine::SeedDetected detected);

// The genre as notices name it: the built-in title, else the id with "_" as
// spaces, capitalised word by word ("House", "Neo Soul").
QString genreDisplayName(const QString& genreId);

// "House · C minor · 124 BPM · 64 bars": the notices' description of an
// intent (tempo cut to a whole number toward zero).
QString intentSummary(const QString& separator, const engine::Intent& intent);

// The key name "configure" takes: C, C#, D, … (sharps only).
QString sharpKeyName(qint64 tonic);

// The value of "configure": bpm, key, minor, song_bars, and the profile for
// the engine's two own sound profiles only.
QJsonObject configureValue(const engine::Intent& intent);

} // namespace summon
