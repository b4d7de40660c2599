#pragma once

#include <QProcessEnvironment>

// The environment the engine is started with.
namespace engine {

// A copy of base with PATH prefixed by the system folders, VELMORIN_PORT set to
// port, VELMORIN_PORT_FALLBACK "1" (removed when the engine must take that port
// or none: a window on a port of its own), VELMORIN_DEV "1" for a development
// script (removed otherwise) and VELMORIN_KEEP_ENGINE "1" when the engine is to
// outlive the application (left as inherited otherwise).
QProcessEnvironment engineEnvironment(QProcessEnvironment base, int port, bool development,
                                      bool keepEngine, bool portFallback = true);

} // namespace engine
