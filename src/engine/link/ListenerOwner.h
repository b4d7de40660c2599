#pragma once

#include <QString>
#include <optional>

// Who owns the socket listening on a loopback port. Another user's server on the
// engine's port is not our engine, whatever it answers.
namespace engine {

// The uid owning the listening socket that a connection to 127.0.0.1:port
// reaches, read from the text of /proc/net/tcp and /proc/net/tcp6: a listener
// bound to 127.0.0.1 first, then one bound to 0.0.0.0, then the IPv6 listeners
// that also take IPv4 (::ffff:127.0.0.1, then ::). Nothing when none listens.
std::optional<uint> listenerUid(const QString& tcpTable, const QString& tcp6Table, int port);

enum class ListenerCheck { SameUser, OtherUser, NoListener, Unknown };

// Reads /proc/net/tcp[6] and compares the listener's uid with ours. Unknown when
// the tables cannot be read (a system without /proc).
ListenerCheck checkLocalListener(int port);

} // namespace engine
