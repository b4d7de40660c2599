#pragma once

#include "diagnostics/model/SnapshotFuzzRun.h"

#include <QStringList>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace engine {
class EngineClient;
}
namespace library {
class LibraryModel;
}

namespace app {

class AppShell;
class Features;

// The snapshot self-test's window: the application's main window over a
// client of its own that is never started (its link offline, so no engine
// is launched or contacted), drawn by Qt Quick's software renderer. Its
// appearance starts nothing: no keyboard monitor, no test hooks. Make it
// before any other window; one per process.
class FuzzWindow {
public:
    FuzzWindow();
    ~FuzzWindow();
    FuzzWindow(const FuzzWindow&) = delete;
    FuzzWindow& operator=(const FuzzWindow&) = delete;

    // The window and its client are there.
    bool loaded() const { return window_ != nullptr && features_ != nullptr; }
    engine::EngineClient& client() const;
    library::LibraryModel* library() const;
    // Renders of the main window at 1440 × 900 and of the preferences.
    diagnostics::FuzzRenders renders() const;

private:
    std::unique_ptr<AppShell> shell_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    Features* features_ = nullptr;
    QQuickWindow* window_ = nullptr;
    QQuickWindow* preferences_ = nullptr;
};

// The command line asks for the snapshot self-test ("--fuzz-snapshots"
// anywhere); read before the application object exists, so that the run can
// use the offscreen platform.
bool snapshotFuzzRequested(int argc, char** argv);

// When the arguments ask for it, runs the self-test before any window of the
// application's own opens and prints its one summary line on standard
// output. Gives the exit status (0 once the run survived); nothing when the
// self-test was not asked for.
std::optional<int> runSnapshotFuzzIfRequested(const QStringList& arguments);

} // namespace app
