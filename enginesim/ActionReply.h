#pragma once

#include <QJsonObject>

namespace enginesim {

// The answer to one action: HTTP status and JSON body.
struct ActionReply {
    int status = 200;
    QJsonObject body;
    bool deferred = false; // answered later (a seed recording: SummonSim::takeFinishedRecording)

    bool operator==(const ActionReply&) const = default;
};

// {"ok": true} with the body's own fields.
inline ActionReply ok(QJsonObject body = {}) {
    body.insert(QStringLiteral("ok"), true);
    return {200, body};
}

// {"ok": false, "error": error}.
inline ActionReply refused(const QString& error, int status = 200) {
    return {status, QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}}};
}

// A request whose value the action cannot read: 400 "bad value: …".
inline ActionReply badValue(const QString& what) {
    return refused(QStringLiteral("bad value: ") + what, 400);
}

} // namespace enginesim
