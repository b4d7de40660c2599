#pragma once

#include "engine/wire/ReplyBody.h"

#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <optional>

// How listening-back requests read the engine's replies. Pure functions of
// the HTTP status (0 when no HTTP answer came) and the body text.
namespace songmap {

// The shared readers of engine replies, as listening back uses them.
using engine::engineTooOld;
using engine::noAnswerDetail;
using engine::replyBar;
using engine::replyObject;
using engine::replyText;

// The verdict of the one listening-back reply checker.
struct ReviewReplyVerdict {
    enum class Kind {
        Done,     // success (a body that is not JSON counts as one)
        TooOld,   // 404, 405 or "unknown action…"
        Refused,  // "ok" false, or an HTTP error status
        NoAnswer, // no HTTP answer at all (network error, time-out)
    };
    Kind kind = Kind::Done;
    QString detail; // for Refused: the engine's error, or "HTTP <status>"

    bool failed() const { return kind != Kind::Done; }
};
ReviewReplyVerdict checkReviewReply(int status, const QString& body);

// The retry rule of the press that follows a branch.
struct PressRetryVerdict {
    enum class Kind {
        Done,  // taken, or refused without a word
        Retry, // the engine is still landing the branch: ask again shortly
        Toast, // refused: tell the player (detail holds the text)
    };
    Kind kind = Kind::Done;
    QString detail;
};
// attempt counts from 0; retries stop after attempt 15.
PressRetryVerdict pressAfterBranchVerdict(int status, const QString& body, int attempt);

inline constexpr int maxBranchRetryAttempt = 15;
inline constexpr double branchRetrySeconds = 0.25;

// The texts of the notices.
inline constexpr auto tooOldTitle = "Listening back needs a newer sound engine";
inline constexpr auto tooOldDetail = "⌥-click still branches there (that erases what follows).";
inline constexpr auto unavailableDetail =
    "⌥-click to branch there instead (that erases what follows).";

} // namespace songmap
