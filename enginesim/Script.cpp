/*
 * Loads a line-based file into memory and answers index lookups from it. A lookup past the end is
 * settled by the end mode, so a caller can count upwards without knowing the length.
 */
#include "Script.h"

#include <QFile>
#include <utility>

namespace enginesim {

Script::Script(QList<QByteArray> lines, ScriptEnd end)
    : lines_(std::move(lines))
    , end_(end) {}

bool Script::load(const QString& path, ScriptEnd end, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = path + QStringLiteral(": ") + file.errorString();
        }
        return false;
    }
    QList<QByteArray> lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // Whitespace-only lines drop out, but a kept line goes in untrimmed, so its leading and
        // trailing blanks survive.
        if (!line.trimmed().isEmpty()) {
            lines.append(line);
        }
    }
    *this = Script(std::move(lines), end);
    return true;
}

std::optional<QByteArray> Script::messageAt(qsizetype index) const {
    if (lines_.isEmpty() || index < 0) {
        return std::nullopt;
    }
    if (index < lines_.size()) {
        return lines_[index];
    }
    switch (end_) {
    case ScriptEnd::RepeatLast:
        return lines_.back();
    case ScriptEnd::Loop:
        return lines_[index % lines_.size()];
    case ScriptEnd::Stop:
        break;
    }
    return std::nullopt;
}

} // namespace enginesim
