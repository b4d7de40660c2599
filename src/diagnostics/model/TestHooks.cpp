/*
 * Builds the test hooks when the platform's switch is on and links them to the running
 * application. The constructor fills a registry with each area's hooks and points the review,
 * recorder and client at their writers and probes; only then does installTestHooks open the bus,
 * so a hook arriving by name finds the registry complete. The bus looks names up in that registry
 * and hands over the state it was sent.
 */
#include "diagnostics/model/TestHooks.h"

#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimingProbes.h"
#include "lanes/model/Recorder.h"
#include "platform/HookBus.h"
#include "platform/UserDefaults.h"
#include "songmap/model/Review.h"

#include <QDeadlineTimer>
#include <QPointer>

namespace diagnostics {

namespace {

// The probes the apply step and the painters call: this run's ring and frame
// probes.
class ClientProbes final : public engine::TimingProbes {
public:
    ClientProbes(RingProbe& ring, FrameProbe& frames, QObject* parent)
        : engine::TimingProbes(parent)
        , ring_(ring)
        , frames_(frames) {}

    void logRingTiming(qint64 bar, std::optional<double> beatsToNextBar, bool playing, double tempo,
                       double now) override {
        ring_.logRingTiming(bar, beatsToNextBar, playing, tempo, now);
    }
    void recordRingFrame(bool running, qint64 bar, double fill, double now) override {
        ring_.recordRingFrame(running, bar, fill, now);
    }
    // Takes no time from its caller, so it reads the monotonic clock itself, in seconds:
    // 2,500,000,000 ns become 2.5.
    void logFrameRate() override {
        frames_.logFrameRate(static_cast<double>(QDeadlineTimer::current().deadlineNSecs()) / 1e9);
    }
    void bumpFrameCounter(const QString& name, const QString& note) override {
        frames_.bumpFrameCounter(name, note);
    }

private:
    RingProbe& ring_;
    FrameProbe& frames_;
};

} // namespace

void installHooks(HookRegistry& registry, const HookTargets& targets) {
    registerPlayHooks(registry, targets);
    registerMapHooks(registry, targets);
    registerLaneHooks(registry, targets);
    registerAtmosHooks(registry, targets);
    registerSummonHooks(registry, targets);
    registerLibraryHooks(registry, targets);
    qInfo("Velmorin: test hooks enabled (velmorin-hook key.<name>)");
}

void installAppHooks(HookRegistry& registry, const HookTargets& targets) {
    registerAppHooks(registry, targets);
}

TestHooks::TestHooks(HookTargets targets, std::unique_ptr<HookWindow> window, const QString& tag,
                     QObject* parent)
    : QObject(parent)
    , window_(std::move(window))
    , registry_(new HookRegistry(tag, this)) {
    // The parameter is empty after the move, so the member is tested. This must come before the
    // hooks are registered, which receive the targets; without a window the caller's own pointer
    // stays.
    if (window_ != nullptr) {
        targets.window = window_.get();
    }
    installHooks(*registry_, targets);
    installAppHooks(*registry_, targets);
    wireProbes(targets);
}

TestHooks::~TestHooks() = default;

bool TestHooks::openBus(const QString& connectionName) {
    // A later call keeps the bus and service name and only tries to open again.
    if (bus_ == nullptr) {
        // The callbacks hold a guarded pointer: once the registry is deleted, deliveries are
        // dropped and lookups answer false.
        const QPointer<HookRegistry> registry(registry_);
        bus_ = new platform::HookBus(
            [registry](const QString& name, qint64 state) {
                if (registry) {
                    registry->deliver(name, state);
                }
            },
            [registry](const QString& name) { return registry && registry->contains(name); }, this);
        serviceName_ = platform::hookServiceName(registry_->tag());
    }
    return bus_->open(serviceName_, connectionName);
}

void TestHooks::wireProbes(const HookTargets& t) {
    if (t.review != nullptr) {
        t.review->setStateWriter(
            [](bool active, qint64 bar, qint64 frontier, bool atFrontier, bool returning) {
                writeReviewState(active, bar, frontier, atFrontier, returning);
            });
    }
    if (t.recorder != nullptr) {
        // These writers capture nothing, so they do not depend on this object's lifetime.
        t.recorder->hooks().writeRecState = [](const lanes::RecUI& rec) {
            writeRecState(rec.state, rec.countin, rec.passes);
        };
        t.recorder->hooks().appendTrimLog = [](const QString& line) { appendTrimLog(line); };
    }
    if (t.client != nullptr) {
        t.client->setProbes(new ClientProbes(ring_, frames_, this));
    }
}

TestHooks* installTestHooks(const HookTargets& targets, std::unique_ptr<HookWindow> window,
                            QObject* parent) {
    // With the switch off, the window passed in is destroyed along with the parameter.
    if (!platform::testHooksSwitch()) {
        return nullptr;
    }
    auto* hooks =
        new TestHooks(targets, std::move(window), platform::hookTagFromEnvironment(), parent);
    // A failed open only warns: the hooks are still returned, with the probes already wired.
    if (!hooks->openBus()) {
        qWarning("Velmorin: test hooks could not take %s on the session bus",
                 qPrintable(hooks->serviceName()));
    }
    return hooks;
}

} // namespace diagnostics
