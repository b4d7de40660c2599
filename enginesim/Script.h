#pragma once

#include "Options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace enginesim {

// A scripted snapshot sequence: one message per non-blank line, sent verbatim (so a script
// may hold malformed messages on purpose). Each connection plays it from the start.
class Script {
public:
    Script() = default;
    Script(QList<QByteArray> lines, ScriptEnd end);

    // Loads path; returns false with error set when it cannot be read.
    bool load(const QString& path, ScriptEnd end, QString* error);

    qsizetype size() const { return lines_.size(); }
    // The message to send as the index-th message of a connection, or none.
    std::optional<QByteArray> messageAt(qsizetype index) const;

private:
    QList<QByteArray> lines_;
    ScriptEnd end_ = ScriptEnd::RepeatLast;
};

} // namespace enginesim
