#pragma once

// The snapshot self-test: a seeded stream of damaged engine messages through
// the live receive path (decode with its sanitising, the client's apply step
// and every installed applier), then what the window computes from the
// result (two song-map layouts with random hit tests, the energy helpers,
// the lane order, the scorer's lines) and, every few frames, renders of the
// window and the preferences. A crash is the failure: each frame is saved
// before anything reads it, so the report file holds the one that crashed.

#include "diagnostics/model/FuzzRandom.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
}
namespace library {
class LibraryModel;
}

namespace diagnostics {

struct FuzzOptions {
    qint64 count = 1000;
    quint64 seed = 7;
    qint64 renderEvery = 1; // 0 or less: no renders
};

// The value after the first `name` in `arguments` when it is a whole decimal
// number in the 64-bit range; otherwise `fallback`.
qint64 intArgument(const QString& name, qint64 fallback, const QStringList& arguments);

// The self-test's options when the arguments ask for it ("--fuzz-snapshots"
// anywhere), nothing otherwise. A negative seed is 0 and a negative count 0.
std::optional<FuzzOptions> fuzzOptions(const QStringList& arguments);

struct FuzzCounts {
    qint64 decoded = 0;
    qint64 undecodable = 0;
    qint64 mapLayouts = 0;
    qint64 maxLabels = 0;
    qint64 hitTests = 0;
    qint64 windowRenders = 0;
    qint64 libraryOpenRenders = 0;
    qint64 preferencesRenders = 0;
    qint64 qualityFrames = 0;
    qint64 qualityAvailable = 0;
    qint64 qualityRunning = 0;
    qint64 qualityIncompatible = 0;

    bool operator==(const FuzzCounts&) const = default;
};

// What the application renders for the run; each gives true when an image
// resulted. Without them nothing is rendered.
struct FuzzRenders {
    std::function<bool()> window;
    std::function<bool()> preferences;
};

// The file that holds the last frame: "velmorin-fuzz-last.json" in the
// user's private folder; nothing when that folder cannot be made safely.
std::optional<QString> fuzzReportPath();

// The one summary line, with its line feed.
QString fuzzSummary(const FuzzOptions& options, const FuzzCounts& counts, double seconds);

// Runs the frames through `client` (never started, its link offline). The
// Library's open state and first-run card follow the frame index when
// `library` is given. Each frame goes to `reportPath` first (a failed write
// is ignored).
FuzzCounts runSnapshotFuzz(engine::EngineClient& client, library::LibraryModel* library,
                           const FuzzOptions& options, const FuzzRenders& renders,
                           const std::optional<QString>& reportPath);

} // namespace diagnostics
