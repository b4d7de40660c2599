#include "engine/link/ListenerOwner.h"

#include <QFile>
#include <QList>
#include <unistd.h>

namespace engine {

namespace {

constexpr auto listenState = "0A";

// The uid of the listener bound to address (hex as the kernel writes it) on port.
std::optional<uint> findListener(const QString& table, QStringView address, int port) {
    // Port 8080 on loopback gives "0100007F:1f90". The kernel writes upper-case digits, so the
    // comparison below ignores case.
    const QString local = QStringLiteral("%1:%2").arg(address).arg(port, 4, 16, QLatin1Char('0'));
    const auto lines = QStringView(table).split(u'\n', Qt::SkipEmptyParts);
    for (const QStringView line : lines) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        const auto fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 8) {
            continue;
        }
        // The table's heading line is dropped here too, since its second field is no address.
        if (fields[1].compare(local, Qt::CaseInsensitive) != 0 ||
            fields[3].compare(QLatin1String(listenState), Qt::CaseInsensitive) != 0) {
            continue;
        }
        bool ok = false;
        const uint uid = fields[7].toUInt(&ok);
        if (ok) {
            return uid;
        }
    }
    return std::nullopt;
}

QString readProcTable(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll());
}

} // namespace

std::optional<uint> listenerUid(const QString& tcpTable, const QString& tcp6Table, int port) {
    if (port < 0 || port > 65535) {
        return std::nullopt;
    }
    if (auto uid = findListener(tcpTable, u"0100007F", port)) {
        return uid;
    }
    if (auto uid = findListener(tcpTable, u"00000000", port)) {
        return uid;
    }
    if (auto uid = findListener(tcp6Table, u"0000000000000000FFFF00000100007F", port)) {
        return uid;
    }
    return findListener(tcp6Table, u"00000000000000000000000000000000", port);
}

ListenerCheck checkLocalListener(int port) {
    const QString tcp = readProcTable("/proc/net/tcp");
    const QString tcp6 = readProcTable("/proc/net/tcp6");
    // A table that can be read has at least its heading line, so two empty texts mean that nothing
    // could be read, not that nobody listens.
    if (tcp.isEmpty() && tcp6.isEmpty()) {
        return ListenerCheck::Unknown;
    }
    const auto uid = listenerUid(tcp, tcp6, port);
    if (!uid) {
        return ListenerCheck::NoListener;
    }
    return *uid == ::getuid() ? ListenerCheck::SameUser : ListenerCheck::OtherUser;
}

} // namespace engine
