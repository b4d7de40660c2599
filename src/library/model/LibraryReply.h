#pragma once

// The check every library answer passes before its handler sees it.
//
// A failure is an answer whose "ok" is the Boolean false, or a request that
// got no HTTP answer (status 0) or an error status (400 or more), whatever
// its "error" holds. A failure never reaches the op's handler; its text is
// the answer's "error" when it carries one, else that the sound engine did
// not answer, with the status.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace library {

struct LibraryReply {
    QJsonObject answer;             // the body as a JSON object; empty when it is none
    QByteArray body;                // the body as sent, for the typed answer records
    std::optional<QString> failure; // the note to show; absent on success
};

LibraryReply readLibraryReply(int status, const QByteArray& body);

// "the sound engine did not answer (<status>)"
QString engineDidNotAnswer(int status);
// "the sound engine's answer was too large (<n> MB)"
QString answerTooLarge(qsizetype bytes);

} // namespace library
