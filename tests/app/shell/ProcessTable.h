#pragma once

// What the system's process table says of the processes a test started
// through the real application (which it cannot reach through QProcess).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <optional>

namespace proc {

// The fields of /proc/<pid>/stat after the command name: state, parent,
// process group, ….
inline std::optional<QList<QByteArray>> statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0) {
        return std::nullopt;
    }
    return line.mid(end + 2).split(' ');
}

// Running, not a zombie waiting for a parent to collect it.
inline bool alive(qint64 pid) {
    const auto fields = statFields(pid);
    return fields && !fields->isEmpty() && fields->first() != "Z" && fields->first() != "X";
}

// The living processes whose stat fields `match` (pid, fields).
template <typename Match> QList<qint64> livingWhere(Match match) {
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) {
            continue;
        }
        const auto fields = statFields(pid);
        if (fields && fields->size() > 2 && alive(pid) && match(pid, *fields)) {
            found << pid;
        }
    }
    return found;
}

// The living processes of a process group.
inline QList<qint64> groupMembers(qint64 group) {
    return livingWhere([group](qint64, const QList<QByteArray>& fields) {
        return fields.at(2).toLongLong() == group;
    });
}

} // namespace proc
