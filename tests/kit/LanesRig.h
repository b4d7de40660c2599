#pragma once

// A client with the lanes features installed, on hand-moved time, whose
// actions go to the kit's fake sender instead of an engine, and whose output
// watcher reports whatever default device the test sets.

#include "FakeSender.h"
#include "Snapshots.h"
#include "Toasts.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "lanes/model/Devices.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/VocalSpace.h"
#include "songmap/model/MapDrafts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace rig {

using Request = kit::Posted;
using Wire = kit::Wire;

// An output watcher that reports the default device the test sets.
class FakeWatcher final : public lanes::OutputWatcher {
public:
    std::optional<QString> defaultName;
    bool started = false;
    std::optional<QString> defaultOutputName() const override { return defaultName; }
    void start() override { started = true; }
    // The system says the default changed (or asks for a re-check).
    void tell(const QString& reason) { emit defaultMayHaveChanged(reason); }
};

struct Lanes {
    Lanes() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        auto w = std::make_unique<FakeWatcher>();
        watcher = w.get();
        features = lanes::installLanes(*client, *link, std::move(w));
        mapDrafts = new songmap::MapDrafts(*client, client.get());
        wire->timeoutAnswer = false;
        wire->clock = [t = time] { return t->now(); };
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
    }
    // Applies one snapshot written as JSON.
    void apply(const QByteArray& json) { kit::applySnapshot(*client, json); }

    QStringList toastTitles() const { return kit::toastTitles(*client); }
    QStringList toastDetails() const { return kit::toastDetails(*client); }
    void clearToasts() {
        while (!client->toasts()->visible().isEmpty()) {
            client->dismissToast(std::optional<QUuid>(client->toasts()->visible().first().id));
        }
    }

    const engine::LaneModel* lane(const QString& role) const {
        for (const engine::LaneModel& l : client->laneList()) {
            if (l.role == role) {
                return &l;
            }
        }
        return nullptr;
    }

    lanes::Mixer& mixer() const { return *features.mixer; }
    lanes::Recorder& recorder() const { return *features.recorder; }
    lanes::Devices& devices() const { return *features.devices; }
    songmap::MapDrafts& drafts() const { return *mapDrafts; }
    lanes::VocalSpace& vocal() const { return *features.vocalSpace; }

    engine::ManualTimeBase* time = nullptr;
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    FakeWatcher* watcher = nullptr;
    lanes::LanesFeatures features;
    songmap::MapDrafts* mapDrafts = nullptr;
};

using kit::lanesSnapshot;

} // namespace rig
