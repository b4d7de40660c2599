/*
 * Builds the simulations of one client and plugs them into the recorder, the lanes, the link's
 * exporter and the ATMOS model it is handed. The ATMOS mock is made on each call, the recording
 * mock only behind its switch. The numbered environment settings come last, because they act on
 * objects that must exist by then. Callbacks left in other objects hold their mock through a
 * QPointer, since they may outlive it.
 */
#include "diagnostics/model/DiagnosticsInstall.h"

#include "diagnostics/model/MockAtmos.h"
#include "diagnostics/model/MockRec.h"
#include "diagnostics/model/MockVocalSpace.h"
#include "engine/link/ClientLink.h"
#include "engine/link/EnginePort.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Recorder.h"
#include "platform/UserDefaults.h"
#include "play/model/Atmos.h"

#include <QPointer>

namespace diagnostics {
namespace {

std::optional<qint64> numberSwitch(const char* environmentVariable) {
    return engine::parseDecimalInteger(qEnvironmentVariable(environmentVariable));
}

} // namespace

// The function-local static keeps the first answer, so a switch changed later in the run has no
// effect.
bool mockRecEnabled() {
    static const bool enabled = platform::devSwitch(platform::switches::mockRec);
    return enabled;
}

DiagnosticsFeatures installDiagnostics(engine::EngineClient& client, engine::ClientLink& link,
                                       const lanes::LanesFeatures& lanes, play::Atmos& atmos) {
    DiagnosticsFeatures f;
    f.mockAtmos = new MockAtmos(client, atmos, *lanes.recorder, &client);
    atmos.setMockAtmos(f.mockAtmos);
    // QPointer turns null when the mock is destroyed; from then on the callback leaves the shown
    // lanes untouched.
    lanes.recorder->hooks().addMockLanes = [mock = QPointer(f.mockAtmos)](auto& shown) {
        if (mock) {
            mock->addLane(shown);
        }
    };

    if (mockRecEnabled()) {
        f.mockRec = new MockRec(client, *lanes.recorder, *lanes.devices,
                                platform::devSwitch(platform::switches::mockTwoClock), &client);
        lanes.setMockRecorder(f.mockRec);
        const QPointer<MockRec> mock(f.mockRec);
        client.readRecordingImitationFrom([mock]() -> std::optional<engine::RecordingImitation> {
            if (!mock) {
                return std::nullopt;
            }
            return engine::RecordingImitation{};
        });
        link.exporter().setMockExport([mock] { return !mock.isNull(); },
                                      [mock](const engine::ExportWriter& exportShown) {
                                          if (mock) {
                                              mock->exportStems(exportShown);
                                          }
                                      });
        // The mock is the connection's receiver, so Qt drops the connection when the mock or the
        // link goes. A start signalled before this line is missed.
        QObject::connect(&link, &engine::ClientLink::started, f.mockRec, &MockRec::start);
    }

    // The range is checked on 64 bits before narrowing to int: 4294967297 is refused instead of
    // wrapping to state 1.
    if (const std::optional<qint64> state = numberSwitch("VELMORIN_MOCK_ATMOS");
        state && *state >= 1 && *state <= 6) {
        f.mockAtmos->setState(static_cast<int>(*state));
    }
    if (const std::optional<qint64> vocal = numberSwitch("VELMORIN_MOCK_VOCAL");
        vocal && *vocal >= 1 && *vocal <= 3) {
        setMockVocalSpace(static_cast<int>(*vocal), *lanes.vocalSpace);
    }
    return f;
}

} // namespace diagnostics
