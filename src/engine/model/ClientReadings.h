#pragma once

#include <QtGlobal>
#include <optional>

namespace engine {

// What the apply step, the motion rule and the play actions read of the
// client's own features. Each is registered on the client by the install
// function of the feature that keeps it; one never registered reads as its
// default here, which is how the client behaves without that feature.

// Listening back as published after the review applier ran, and the in-app
// imitation of it while one is installed.
struct ListeningState {
    struct Imitation {
        bool active = false;
        bool running = false;
    };
    bool active = false;
    qint64 frontier = 0;
    bool atFrontier = false;
    std::optional<Imitation> imitation;
};

// The in-app recording imitation, while installed (it drives the clock as a
// clock source of its own, not through this).
struct RecordingImitation {};

// What the ready rule asks of the library, and whether an in-app imitation
// stands in for the engine's library (its block is then not applied).
struct LibraryReadiness {
    bool welcomeScanningOrReady = false; // first-run stage scanning or ready
    bool hasOfflineFolders = false;      // a library folder is offline
    bool nothingPlayable = false;        // no playable song
    bool imitated = false;
};

} // namespace engine
