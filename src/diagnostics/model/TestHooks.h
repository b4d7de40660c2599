#pragma once

#include "diagnostics/model/HookProbes.h"
#include "diagnostics/model/HookTargets.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform {
class HookBus;
}

namespace diagnostics {

class HookRegistry;

// The 108 hooks of the play surface, song map, lanes, ATMOS, SUMMON and
// Library; writes the one log line that says the hooks are on.
void installHooks(HookRegistry& registry, const HookTargets& targets);
// The 30 hooks of the application around the instrument.
void installAppHooks(HookRegistry& registry, const HookTargets& targets);

// The test hooks of one run: the registry with both sets, the probes wired
// into the features they watch, and the registry's service on the session
// bus. Made only while the switch is on (installTestHooks).
class TestHooks final : public QObject {
    Q_OBJECT

public:
    // Owns `window` (may be null) and hands it to the hooks.
    TestHooks(HookTargets targets, std::unique_ptr<HookWindow> window, const QString& tag,
              QObject* parent = nullptr);
    ~TestHooks() override;

    HookRegistry& registry() { return *registry_; }
    RingProbe& ring() { return ring_; }
    FrameProbe& frames() { return frames_; }
    // Opens the service on the session bus (or the named connection);
    // false when there is no bus or another run of the same tag holds it.
    bool openBus(const QString& connectionName = {});
    const QString& serviceName() const { return serviceName_; }

private:
    void wireProbes(const HookTargets& targets);

    std::unique_ptr<HookWindow> window_;
    HookRegistry* registry_;
    platform::HookBus* bus_ = nullptr;
    QString serviceName_;
    RingProbe ring_;
    FrameProbe frames_;
};

// When the switch ("VelmorinTestHooks", or VELMORIN_TEST_HOOKS=1) is on:
// makes the run's test hooks with the tag of VELMORIN_HOOK_TAG, as a child
// of `parent`, and opens them on the session bus. Otherwise registers
// nothing, logs nothing and returns null.
TestHooks* installTestHooks(const HookTargets& targets, std::unique_ptr<HookWindow> window,
                            QObject* parent);

} // namespace diagnostics
