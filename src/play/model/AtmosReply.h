#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// How ATMOS requests read the engine's replies, and what the player is told.
// Pure functions.
namespace play {

// The caption of a texture: "fit 0.82 · pitched", "fit 0.82", or the kind
// alone when the fit is unknown or the kind is "noise"; nothing when there is
// nothing to say.
std::optional<QString> textureCaption(std::optional<double> fit, const QString& kind);

// What to do with the reply to "atmos".
struct AtmosReplyVerdict {
    enum class Kind {
        TooOld,    // 404, 405 or "unknown action…": the newer-engine notice
        NoAnswer,  // no HTTP answer at all: a failure, nothing is announced
        AskBranch, // the change would branch the song: the branch card asks
        Retry,     // a send after a branch that the engine is still landing
        Refused,   // notice "ATMOS" with the detail
        HttpError, // notice "ATMOS" with "HTTP <status>"
        Unchanged, // nothing changed, nothing said
        Announce,  // tell what the engine will do (reply may be empty)
    };
    Kind kind = Kind::Announce;
    QString detail;
    QJsonObject reply;
};
// retrying marks a send that follows a confirmed branch; attempt counts its
// retries from 0 and stops after 15.
AtmosReplyVerdict atmosReplyVerdict(int status, const QString& body, bool retrying, int attempt);

struct AtmosNotice {
    QString title;
    QString detail;
    double seconds = 0;
    bool operator==(const AtmosNotice&) const = default;
};
// The announcement of an op the engine took. texturePlaying: a texture plays
// as the reply arrives. Bars in the reply are read leniently and held within
// the song's songBars.
std::optional<AtmosNotice> atmosAnnouncement(const QString& op, const QJsonObject& reply,
                                             bool texturePlaying, qint64 songBars);

inline constexpr int maxAtmosRetryAttempt = 15;
inline constexpr double atmosRetrySeconds = 0.25;
inline constexpr auto atmosTooOldTitle = "ATMOS needs a newer sound engine";
inline constexpr auto atmosTooOldDetail =
    "This needs a newer sound engine. Please reinstall Velmorin.";

} // namespace play
