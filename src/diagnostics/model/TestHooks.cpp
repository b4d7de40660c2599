#include "diagnostics/model/TestHooks.h"

#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/Recorder.h"
#include "platform/HookBus.h"
#include "platform/UserDefaults.h"
#include "songmap/model/Review.h"

#include <QDeadlineTimer>
#include <QPointer>

namespace diagnostics {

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
    if (window_ != nullptr) {
        targets.window = window_.get();
    }
    installHooks(*registry_, targets);
    installAppHooks(*registry_, targets);
    wireProbes(targets);
}

TestHooks::~TestHooks() = default;

bool TestHooks::openBus(const QString& connectionName) {
    if (bus_ == nullptr) {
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
        t.recorder->hooks().writeRecState = [](const lanes::RecUI& rec) {
            writeRecState(rec.state, rec.countin, rec.passes);
        };
        t.recorder->hooks().appendTrimLog = [](const QString& line) { appendTrimLog(line); };
    }
    if (t.client != nullptr) {
        const QPointer<TestHooks> self(this);
        t.client->features().logRingTiming = [self](qint64 bar,
                                                    std::optional<double> beatsToNextBar,
                                                    bool playing, double tempo, double now) {
            if (self) {
                self->ring_.logRingTiming(bar, beatsToNextBar, playing, tempo, now);
            }
        };
        t.client->features().recordRingFrame = [self](bool running, qint64 bar, double fill,
                                                      double now) {
            if (self) {
                self->ring_.recordRingFrame(running, bar, fill, now);
            }
        };
        t.client->features().logFrameRate = [self] {
            if (self) {
                self->frames_.logFrameRate(
                    static_cast<double>(QDeadlineTimer::current().deadlineNSecs()) / 1e9);
            }
        };
        t.client->features().bumpFrameCounter = [self](const QString& name, const QString& note) {
            if (self) {
                self->frames_.bumpFrameCounter(name, note);
            }
        };
    }
}

TestHooks* installTestHooks(const HookTargets& targets, std::unique_ptr<HookWindow> window,
                            QObject* parent) {
    if (!platform::testHooksSwitch()) {
        return nullptr;
    }
    auto* hooks =
        new TestHooks(targets, std::move(window), platform::hookTagFromEnvironment(), parent);
    if (!hooks->openBus()) {
        qWarning("Velmorin: test hooks could not take %s on the session bus",
                 qPrintable(hooks->serviceName()));
    }
    return hooks;
}

} // namespace diagnostics
