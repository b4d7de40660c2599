#pragma once

namespace engine {
class ClientLink;
class EngineClient;
} // namespace engine
namespace lanes {
struct LanesFeatures;
}
namespace play {
class Atmos;
}

namespace diagnostics {

class MockAtmos;
class MockRec;

// The in-app simulations of one client, each owned by the client.
struct DiagnosticsFeatures {
    MockAtmos* mockAtmos = nullptr; // always made; state 0 shows the engine's ATMOS
    MockRec* mockRec = nullptr;     // only when its switch is on
};

// The switches, read once per run:
//   VELMORIN_MOCK_REC=1 (or the user default VelmorinMockRec): the recording
//       mock answers recording, mixer, input and stem export requests;
//   VELMORIN_MOCK_TWO_CLOCK=1 (or VelmorinMockTwoClock): its input and output
//       are different devices;
//   VELMORIN_MOCK_ATMOS=1…6: the ATMOS mock starts in that state;
//   VELMORIN_MOCK_VOCAL=1…3: a fixed vocal-space state shows.
bool mockRecEnabled();

// Makes the simulations and hands them their seams in the lanes and ATMOS
// features; the recording mock starts its tick when the link starts.
DiagnosticsFeatures installDiagnostics(engine::EngineClient& client, engine::ClientLink& link,
                                       const lanes::LanesFeatures& lanes, play::Atmos& atmos);

} // namespace diagnostics
