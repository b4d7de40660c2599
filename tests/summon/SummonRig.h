#pragma once

// Shared by the SUMMON conversation tests: an action transport that records
// what the model sends and answers only when a test says so, and a client on
// hand-moved time with its SUMMON model installed.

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
struct Sent {
    QString name;
    QJsonValue value;
    bool withReply = false;
    std::optional<double> timeout; // only for a request with a time limit of its own
    std::function<void(int, const QString&)> done;
    bool answered = false;

    QString compactValue() const {
        if (value.isObject()) {
            return QString::fromUtf8(
                QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        }
        return value.toVariant().toString();
    }
};

// The engine as the model sees it: requests are recorded, and those waiting
// for a reply are answered when the test calls answer (as real replies, they
// always come later than the call that sent them).
class FakeActions final : public engine::ActionSender {
public:
    explicit FakeActions(QList<Sent>& log)
        : log_(log) {}

    void act(const QString& name, const QJsonValue& value) override {
        log_.append(Sent{name, value, false, std::nullopt, {}, false});
    }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        log_.append(Sent{name, value, true, std::nullopt, std::move(done), false});
    }
    void actWithReplyWithin(const QString& name, const QJsonValue& value, double timeoutSeconds,
                            std::function<void(int, const QString&)> done) override {
        log_.append(Sent{name, value, true, timeoutSeconds, std::move(done), false});
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override {
        log_.append(Sent{name, value, false, std::nullopt, {}, false});
        return true;
    }

private:
    QList<Sent>& log_;
};

// A client on hand-moved time, its link (whose senders the fake replaces) and
// its SUMMON model, with the mock summon mode off unless asked for.
struct Summon {
    explicit Summon(bool mock = false) {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        client->setActionSender(std::make_unique<FakeActions>(sent));
        model = summon::installSummon(*client, *link);
        if (mock) {
            model->startMockSummon();
        }
    }

    // The requests with this action name, in order.
    QList<Sent*> requests(const QString& name) {
        QList<Sent*> out;
        for (Sent& s : sent) {
            if (s.name == name) {
                out.append(&s);
            }
        }
        return out;
    }
    Sent* last(const QString& name) {
        const QList<Sent*> all = requests(name);
        return all.isEmpty() ? nullptr : all.last();
    }
    // Answers the newest unanswered request with that name.
    bool answer(const QString& name, int status, const QString& body) {
        for (qsizetype i = sent.size() - 1; i >= 0; --i) {
            Sent& s = sent[i];
            if (s.name == name && s.withReply && !s.answered) {
                s.answered = true;
                if (s.done) {
                    s.done(status, body);
                }
                return true;
            }
        }
        return false;
    }

    // A song that has started: one step on the map, playing.
    void midSong() {
        engine::SongMapModel map = client->map();
        map.path = {engine::PathStep{}};
        client->setMap(map);
        client->setTransport(QStringLiteral("playing"));
    }
    // Sets the clock at bar 7 with the next bar `beatsLeft` beats away.
    void clockAt(double bpm, double beatsLeft, bool running) {
        engine::LiveClock& clock = client->clock();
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

    QList<Sent> sent;
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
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
