/*
 * Lets lanes tests run a client without an engine: snapshots go in as JSON, and requests come out
 * as records in a Wire. Lanes builds the client, its link and the features, then gives the client
 * a FakeSender that shares the Wire with the test. A request that wants a reply is answered at
 * once if autoReply is set; otherwise its callback waits until the test calls answer() or
 * answerLast(). Time stands still until the test moves it, and default-device changes reach the
 * features when the test calls tell().
 */
#pragma once

// A client with the lanes features installed, on hand-moved time, whose
// actions go to a scripted transport instead of an engine, and whose output
// watcher reports whatever default device the test sets.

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

// One request as it left the client.
struct Request {
    QString name;
    QJsonValue value;
    // Set for actWithReply alone; the other two ways of sending leave it false.
    bool withReply = false;
    double at = 0; // the client's time when it was sent
    // Compact JSON of the value, for comparing in tables.
    QString json() const {
        // QJsonObject keeps its keys sorted, so the text does not depend on the order in which the
        // code under test filled them: name before follow still reads
        // {"follow":true,"name":"Phones"}.
        if (value.isObject()) {
            return QString::fromUtf8(
                QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        }
        if (value.isString()) {
            return u'"' + value.toString() + u'"';
        }
        if (value.isBool()) {
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (value.isNull() || value.isUndefined()) {
            return QStringLiteral("null");
        }
        // Formatted with QString's default of six significant digits: -3 gives -3 and 0.5 gives
        // 0.5.
        return QString::number(value.toDouble());
    }
};

// What the fake transport saw, and the replies it still owes.
struct Wire {
    // Kept in sending order and never trimmed here, so counts in a test run from the start of its
    // rig.
    std::vector<Request> requests;
    // Oldest first. Requests answered through autoReply never enter it.
    std::deque<std::function<void(int, const QString&)>> pending;
    // When set, every request with a reply is answered at once with these.
    std::optional<std::pair<int, QString>> autoReply;
    // Without a clock, requests are stamped 0.
    std::function<double()> clock;

    std::vector<Request> named(const QString& name) const {
        std::vector<Request> out;
        for (const Request& r : requests) {
            if (r.name == name) {
                out.push_back(r);
            }
        }
        return out;
    }
    QStringList jsonOf(const QString& name) const {
        QStringList out;
        for (const Request& r : named(name)) {
            out << r.json();
        }
        return out;
    }
    // Answers the oldest unanswered request.
    void answer(int status, const QString& body) {
        // On failure QVERIFY returns from this helper only. The test is marked as failed but its
        // remaining lines still run.
        QVERIFY(!pending.empty());
        // The callback is taken out of the queue before it runs, because it may send another
        // request and so add to the queue. In answerLast() a pop afterwards would then drop the
        // new entry instead of this one.
        auto done = std::move(pending.front());
        pending.pop_front();
        done(status, body);
    }
    // Answers the newest unanswered request.
    void answerLast(int status, const QString& body) {
        QVERIFY(!pending.empty());
        auto done = std::move(pending.back());
        pending.pop_back();
        done(status, body);
    }
};

class FakeSender final : public engine::ActionSender {
public:
    explicit FakeSender(std::shared_ptr<Wire> wire)
        : wire_(std::move(wire)) {}
    void act(const QString& name, const QJsonValue& value) override {
        wire_->requests.push_back({name, value, false, now()});
    }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        // Recorded before any reply, so a request that the reply sets off stands after this one.
        // With autoReply the callback runs inside this call, before the sender's caller continues.
        wire_->requests.push_back({name, value, true, now()});
        if (wire_->autoReply) {
            done(wire_->autoReply->first, wire_->autoReply->second);
        } else {
            wire_->pending.push_back(std::move(done));
        }
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override {
        wire_->requests.push_back({name, value, false, now()});
        return false;
    }

private:
    double now() const { return wire_->clock ? wire_->clock() : 0; }

    std::shared_ptr<Wire> wire_;
};

// An output watcher that reports the default device the test sets.
class FakeWatcher final : public lanes::OutputWatcher {
public:
    // Setting this announces nothing; the features hear of it through tell(), or when they ask for
    // the name themselves.
    std::optional<QString> defaultName;
    bool started = false;
    std::optional<QString> defaultOutputName() const override { return defaultName; }
    void start() override { started = true; }
    // The system says the default changed (or asks for a re-check).
    void tell(const QString& reason) { emit defaultMayHaveChanged(reason); }
};

struct Lanes {
    Lanes() {
        // The client owns the time base and `time` only borrows it, so the pointer is good for as
        // long as the client. The clock starts at 1000, not at 0.
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        // The link refers to the client. It is declared after it, so it is destroyed before it.
        link = std::make_unique<engine::ClientLink>(*client);
        auto w = std::make_unique<FakeWatcher>();
        watcher = w.get();
        features = lanes::installLanes(*client, *link, std::move(w));
        // Owned by the client as its QObject parent, hence the raw pointer.
        mapDrafts = new songmap::MapDrafts(*client, client.get());
        // Comes after the link and the features are built, so that this sender is the last one set
        // during construction. `wire` exists already, as member initialisers run before this body.
        client->setActionSender(std::make_unique<FakeSender>(wire));
        // Captures the time base, not the rig. It must not be called once the client is gone, even
        // though a test may still hold the Wire.
        wire->clock = [t = time] { return t->now(); };
    }
    // Applies one snapshot written as JSON.
    void apply(const QByteArray& json) {
        const std::optional<engine::Snapshot> s = engine::decodeSnapshot(json);
        // JSON that does not decode fails the test with its own text as the message, and nothing
        // is applied.
        QVERIFY2(s, json.constData());
        client->apply(*s);
    }

    QStringList toastTitles() const {
        QStringList out;
        // Visible toasts come first, then those still queued, so a test sees a toast even when it
        // has to wait for its turn.
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.title;
        }
        for (const auto& q : client->toasts()->queue()) {
            out << q.toast.title;
        }
        return out;
    }
    QStringList toastDetails() const {
        QStringList out;
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.detail;
        }
        for (const auto& q : client->toasts()->queue()) {
            out << q.toast.detail;
        }
        return out;
    }
    void clearToasts() {
        // The list is read again each round instead of being iterated, since dismissing a toast
        // changes it.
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

// A snapshot with lanes: each entry "role" or "role:gain:mute:solo:active".
inline QByteArray lanesSnapshot(const QStringList& lanes, const QByteArray& extra = {}) {
    QByteArray out = R"({"bpm":120,"master":{"level":0.2},"lanes":[)";
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        // Only missing parts take a default: "drums:-3:true" gives gain -3, muted, not soloed,
        // active. A part left empty, as in "drums::true", is used as it is and would leave gain_db
        // without a value, which is not valid JSON.
        const QStringList parts = lanes.at(i).split(u':');
        const QString role = parts.value(0);
        out += i ? "," : "";
        out += QStringLiteral(
                   R"({"role":"%1","name":"%1","gain_db":%2,"mute":%3,"solo":%4,"active":%5})")
                   .arg(role, parts.value(1, QStringLiteral("0")),
                        parts.value(2, QStringLiteral("false")),
                        parts.value(3, QStringLiteral("false")),
                        parts.value(4, QStringLiteral("true")))
                   .toUtf8();
    }
    out += "]";
    // `extra` is one or more members without outer braces or a leading comma, such as
    // "rec":{"state":"idle"}.
    if (!extra.isEmpty()) {
        out += "," + extra;
    }
    out += "}";
    return out;
}

} // namespace rig
