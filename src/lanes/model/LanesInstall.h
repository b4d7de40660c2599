#pragma once

#include "lanes/model/OutputWatcher.h"

#include <memory>

namespace engine {
class ClientLink;
class EngineClient;
} // namespace engine

namespace songmap {
class ListeningBack;
}

namespace lanes {

class Devices;
class Mixer;
class MockRecorder;
class Recorder;
class VocalSpace;

// The lanes features of one client, each owned by the client.
struct LanesFeatures {
    Mixer* mixer = nullptr;
    Recorder* recorder = nullptr;
    Devices* devices = nullptr;
    VocalSpace* vocalSpace = nullptr;

    // Hands the recording, mixer and input requests to the in-app recording
    // mock instead of the engine (none: the engine again).
    void setMockRecorder(MockRecorder* mock) const;
    // Hands the mixer and the recorder the song map's listening back.
    void setListeningBack(const songmap::ListeningBack* listening) const;
};

// Creates the lanes features on the client, registers their appliers in the
// apply order (recording and input first, the output check, the lane list,
// vocal space), registers what the client reads of them and starts the
// output follow when the link starts. `watcher` reads the system's default output.
LanesFeatures installLanes(engine::EngineClient& client, engine::ClientLink& link,
                           std::unique_ptr<OutputWatcher> watcher = makeSystemOutputWatcher());

} // namespace lanes
