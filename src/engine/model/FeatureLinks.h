#pragma once

#include "engine/model/ExportUI.h"
#include "engine/model/Toast.h"

#include <QList>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

struct Snapshot;

// What the apply step and the motion rule read of the features that later
// parts of the application add to the client (listening back, recording,
// library, SUMMON, export stems, test hooks). Each feature fills in its own
// entries when it is installed; an entry left empty reads as that feature
// being absent, which is how the client behaves until it exists.
struct FeatureLinks {
    // Listening back as published after the review applier ran.
    struct Review {
        bool active = false;
        qint64 frontier = 0;
        bool atFrontier = false;
    };
    // The in-app listening-back mock, while installed.
    struct MockReview {
        bool active = false;
        bool running = false;
    };
    // The in-app recording mock, while installed.
    struct MockRecorder {
        bool drivesClock = false;
    };
    // What the ready rule asks of the library model.
    struct Library {
        bool welcomeScanningOrReady = false; // first-run stage scanning or ready
        bool hasOfflineFolders = false;      // offlineFolderNames is not empty
        bool nothingPlayable = false;        // playableCount is 0
    };

    std::function<Review()> review;
    std::function<std::optional<MockReview>()> mockReview;
    std::function<std::optional<MockRecorder>()> mockRecorder;
    // The recording state is something other than "idle".
    std::function<bool()> recordingBusy;
    std::function<Library()> library;
    std::function<bool()> mockLibraryInstalled;
    // The user's energy-arc override for the song map, while it holds.
    std::function<std::optional<QList<double>>()> mapSectionEnergy;
    // The toast that announces a finished export with stems.
    std::function<Toast(const ExportUI&)> exportDoneToast;
    // Flags a feature keeps per connection are cleared when the socket fails.
    std::vector<std::function<void()>> connectionLost;
    // The application is ending: each runs once, in order, before the engine
    // is asked to shut down (while it still answers).
    std::vector<std::function<void()>> willTerminate;
    // The ring-timing probe of the test hooks; sees every clock anchor.
    std::function<void(qint64 bar, std::optional<double> beatsToNextBar, bool playing, double tempo,
                       double now)>
        logRingTiming;
    // The test hooks' per-frame probes: the armed key's countdown ring (the
    // clock's running flag, its bar-countdown bar and progress, the time) and
    // the song map's live layer (one call per drawn frame, and its counters).
    std::function<void(bool running, qint64 bar, double fill, double now)> recordRingFrame;
    std::function<void()> logFrameRate;
    std::function<void(const QString& name, const QString& note)> bumpFrameCounter;
};

// The features' snapshot appliers, in the order the apply step calls them.
enum class ApplierSlot {
    Recording,    // right after the clock anchor, with the apply's time stamp
    Review,       // before the song map is built, which reads the review
    OutputCheck,  // when the connection is marked live
    Lanes,        // publishes the lanes from serverLanes
    RecoverOffer, // only for snapshots that carry a song block
    Summon,
    Library, // only for snapshots with a library block and no library mock
    Atmos,
    VocalSpace,
    Song,
    Count, // not a slot: how many there are
};
inline constexpr auto applierSlotCount = static_cast<std::size_t>(ApplierSlot::Count);

using SnapshotApplier = std::function<void(const Snapshot& snapshot, double now)>;

} // namespace engine
