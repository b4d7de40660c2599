#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The loopback port the engine listens on, and the two addresses built from it.
namespace engine {

inline constexpr int defaultEnginePort = 8777;

// A whole decimal integer: an optional leading "+" or "-", then digits only, no
// spaces, within the 64-bit range. Anything else gives nothing.
std::optional<qint64> parseDecimalInteger(QStringView text);

// The configured port from the value of VELMORIN_PORT (nothing when unset) and the
// stored "VelmorinPort" user default (an invalid QVariant when missing). A
// VELMORIN_PORT outside 0..65535 forms no usable address and counts as unset.
int resolveEnginePort(const std::optional<QString>& environmentPort, const QVariant& storedPort);

// The configured port of this process, worked out once on first use.
int configuredEnginePort();

// Whether that port is this process's own: VELMORIN_PORT names a usable one.
// Such a window keeps to its port (the engine there, or one it launches
// there) and never follows the port file, which names the engine of the
// windows on the shared port.
bool enginePortIsOwn();

// "http://127.0.0.1:<port>" and "ws://127.0.0.1:<port>/ws".
QUrl engineBaseUrl(int port);
QUrl engineSocketUrl(int port);

// "http://127.0.0.1:<port>/act/<name>".
QUrl engineActionUrl(int port, const QString& actionName);

} // namespace engine
