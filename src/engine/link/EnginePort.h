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

// How a window keeps to its engine's port.
enum class PortRule {
    // No VELMORIN_PORT: the configured port and the engine the port file names,
    // shared by every such window; a launched engine may take another port.
    Shared,
    // VELMORIN_PORT names a port: the engine there, or one launched there
    // without leave to take another; the port file, which names the engine of
    // the windows on the shared port, is never read.
    Own,
    // VELMORIN_PORT=0, any free port: an engine of this window's own, launched
    // with leave to take any port and followed to the one it took through the
    // port file it writes after that launch (an older port file names the
    // shared engine and is not read).
    AnyFree,
};

// The rule for a value of VELMORIN_PORT (nothing when unset); a value that
// names no usable port counts as unset.
PortRule enginePortRule(const std::optional<QString>& environmentPort);

// The rule of this process, from its environment.
PortRule enginePortRule();

// "http://127.0.0.1:<port>" and "ws://127.0.0.1:<port>/ws".
QUrl engineBaseUrl(int port);
QUrl engineSocketUrl(int port);

// "http://127.0.0.1:<port>/act/<name>".
QUrl engineActionUrl(int port, const QString& actionName);

} // namespace engine
