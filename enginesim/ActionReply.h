#pragma once

#include <QJsonObject>

namespace enginesim {

// The answer to one action: HTTP status and JSON body.
struct ActionReply {
    int status = 200;
    QJsonObject body;

    bool operator==(const ActionReply&) const = default;
};

} // namespace enginesim
