/*
 * Works out which loopback port this process uses and how strictly it keeps to it, then builds the
 * engine's addresses from a port. The port and the rule go through the same strict parser and
 * range, so they agree on which environment values count. The functions that read the environment
 * pass its value to ones that take it as a parameter.
 */
#include "engine/link/EnginePort.h"

#include "platform/UserDefaults.h"

#include <QVariant>
#include <limits>

namespace engine {

std::optional<qint64> parseDecimalInteger(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Refuses an empty text and a lone sign.
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that the minimum 64-bit value fits.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const int digit = c - u'0';
        // Tests for overflow before it can happen. With value at -922337203685477580, digit 8
        // gives exactly that limit and passes, reaching the lowest number; digit 9 gives a limit
        // ending in 579 and is refused.
        if (value < (lowest + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest number has no positive counterpart in 64 bits, so 9223372036854775808 without
        // a minus is refused.
        if (value == lowest) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

int resolveEnginePort(const std::optional<QString>& environmentPort, const QVariant& storedPort) {
    if (environmentPort) {
        const auto parsed = parseDecimalInteger(*environmentPort);
        // Zero is accepted here, while a stored port must be at least 1. Values such as "70000" or
        // "abc" fall through to the stored port.
        if (parsed && *parsed >= 0 && *parsed <= 65535) {
            return static_cast<int>(*parsed);
        }
    }
    bool ok = false;
    const qlonglong stored = storedPort.toLongLong(&ok);
    if (ok && stored >= 1) {
        return static_cast<int>(stored);
    }
    return defaultEnginePort;
}

int configuredEnginePort() {
    static const int port = [] {
        std::optional<QString> environment;
        if (qEnvironmentVariableIsSet("VELMORIN_PORT")) {
            environment = qEnvironmentVariable("VELMORIN_PORT");
        }
        return resolveEnginePort(environment, platform::userDefault(platform::keys::port));
    }();
    return port;
}

PortRule enginePortRule(const std::optional<QString>& environmentPort) {
    if (!environmentPort) {
        return PortRule::Shared;
    }
    const auto parsed = parseDecimalInteger(*environmentPort);
    // Must match the range in resolveEnginePort; otherwise a window could claim a port of its own
    // while using the stored one.
    if (!parsed || *parsed < 0 || *parsed > 65535) {
        return PortRule::Shared;
    }
    return *parsed == 0 ? PortRule::AnyFree : PortRule::Own;
}

PortRule enginePortRule() {
    if (!qEnvironmentVariableIsSet("VELMORIN_PORT")) {
        return PortRule::Shared;
    }
    return enginePortRule(qEnvironmentVariable("VELMORIN_PORT"));
}

QUrl engineBaseUrl(int port) {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

QUrl engineSocketUrl(int port) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
}

QUrl engineActionUrl(int port, const QString& actionName) {
    QUrl url = engineBaseUrl(port);
    url.setPath(QStringLiteral("/act/") + actionName);
    return url;
}

} // namespace engine
