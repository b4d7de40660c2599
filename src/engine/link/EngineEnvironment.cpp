/*
 * Edits a by-value copy of the given environment and returns it, so the caller's own set stays
 * unchanged while the engine gets its port and switches.
 */
#include "engine/link/EngineEnvironment.h"

namespace engine {

QProcessEnvironment engineEnvironment(QProcessEnvironment base, int port, bool development,
                                      bool keepEngine, bool portFallback) {
    // The system folders come first, so they win over inherited ones: "/opt/bin" becomes
    // "/usr/bin:/bin:/usr/sbin:/sbin:/opt/bin".
    base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:") +
                                            base.value(QStringLiteral("PATH")));
    base.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port));
    if (portFallback) {
        base.insert(QStringLiteral("VELMORIN_PORT_FALLBACK"), QStringLiteral("1"));
    } else {
        // base may already hold this variable, so leaving it alone would not be enough.
        base.remove(QStringLiteral("VELMORIN_PORT_FALLBACK"));
    }
    if (development) {
        base.insert(QStringLiteral("VELMORIN_DEV"), QStringLiteral("1"));
    } else {
        base.remove(QStringLiteral("VELMORIN_DEV"));
    }
    if (keepEngine) {
        base.insert(QStringLiteral("VELMORIN_KEEP_ENGINE"), QStringLiteral("1"));
    }
    return base;
}

} // namespace engine
