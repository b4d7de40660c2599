#pragma once

// Shared by the SUMMON conversation tests: a client on hand-moved time with
// its SUMMON model installed, whose requests go to the kit's fake sender and
// are answered only when a test says so.

#include "ClientSetters.h"
#include "FakeSender.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace rig {

// One request as the model sent it.
using Sent = kit::Posted;

// A client on hand-moved time, its link (whose senders the fake replaces) and
// its SUMMON model, with the mock summon mode off unless asked for.
struct Summon {
    explicit Summon(bool mock = false) {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
        model = summon::installSummon(*client, *link);
        if (mock) {
            model->startMockSummon();
        }
    }

    // The requests with this action name, in order.
    QList<Sent*> requests(const QString& name) { return wire->namedRefs(name); }
    Sent* last(const QString& name) { return wire->last(name); }
    // Answers the newest unanswered request with that name.
    bool answer(const QString& name, int status, const QString& body) {
        return wire->answerNewest(name, status, body);
    }

    // A song that has started: one step on the map, playing.
    void midSong() {
        engine::SongMapModel map = client->map();
        map.path = {engine::PathStep{}};
        kit::ClientSetters(*client).setMap(map);
        kit::ClientSetters(*client).setTransport(QStringLiteral("playing"));
    }
    // Sets the clock at bar 7 with the next bar `beatsLeft` beats away.
    void clockAt(double bpm, double beatsLeft, bool running) {
        engine::LiveClock& clock = kit::ClientSetters(*client).clock();
        clock.bpm = bpm;
        clock.running = running;
        clock.anchorTime = time->now();
        clock.anchorBeats = 28 + (4 - beatsLeft);
    }

    QStringList toastTitles() const {
        QStringList out;
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.title;
        }
        return out;
    }
    const engine::Toast* toast(const QString& title) const {
        for (const engine::Toast& t : client->toasts()->visible()) {
            if (t.title == title) {
                return &t;
            }
        }
        return nullptr;
    }

    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    std::shared_ptr<kit::Wire> wire = std::make_shared<kit::Wire>();
    QList<Sent>& sent = wire->requests;
    summon::SummonModel* model = nullptr;
};

// An intent with the fields the notices name.
inline engine::Intent intent(const QString& genre, qint64 tonic, bool minor, double bpm,
                             qint64 bars) {
    engine::Intent i;
    i.genre = genre;
    i.tonic = tonic;
    i.minor = minor;
    i.bpm = bpm;
    i.lengthBars = bars;
    return i;
}

} // namespace rig
