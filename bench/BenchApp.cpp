#include "BenchApp.h"

#include <QGuiApplication>

namespace bench {

void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "velmorin-bench";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it at exit, after Qt's own
    // thread storage is gone, would crash.
    static auto* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

} // namespace bench
