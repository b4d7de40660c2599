#pragma once

// The song files feature installed on a client whose requests are caught and
// answered by hand, on hand-moved time, fed with snapshots written as JSON.

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/SongFiles.h"
#include "songfiles/model/SongFilesInstall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace rig {

struct Request {
    QString name;
    QJsonValue value;
    std::function<void(int, const QString&)> done; // empty: fire and forget
    bool synchronous = false;
};

// Keeps every request; replies only when the test answers.
class CatchingSender final : public engine::ActionSender {
public:
    explicit CatchingSender(std::shared_ptr<QList<Request>> requests, bool* timeoutResult)
        : requests_(std::move(requests))
        , timeoutResult_(timeoutResult) {}

    void act(const QString& name, const QJsonValue& value) override {
        requests_->append({name, value, {}, false});
    }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        requests_->append({name, value, std::move(done), false});
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override {
        requests_->append({name, value, {}, true});
        return *timeoutResult_;
    }

private:
    std::shared_ptr<QList<Request>> requests_;
    bool* timeoutResult_;
};

// One song block for a snapshot.
inline QJsonObject songBlock(std::optional<QString> path = std::nullopt, bool dirty = false,
                             std::optional<QString> name = std::nullopt) {
    QJsonObject song{{QStringLiteral("dirty"), dirty}};
    if (path) {
        song.insert(QStringLiteral("path"), *path);
    }
    if (name) {
        song.insert(QStringLiteral("name"), *name);
    }
    return song;
}

inline QJsonObject autosaveBlock(const QString& path, int steps, int bars, bool previous,
                                 const QString& savedAt = QStringLiteral("1700000000")) {
    return {{QStringLiteral("path"), path},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("bars"), bars},
            {QStringLiteral("previous"), previous},
            {QStringLiteral("saved_at"), savedAt}};
}

// A snapshot with `steps` committed steps (map path and history) and the song
// block when given.
inline QJsonObject snapshotJson(int steps, std::optional<QJsonObject> song = std::nullopt,
                                bool ready = true) {
    QJsonArray path;
    QJsonArray history;
    for (int i = 0; i < steps; ++i) {
        path.append(QJsonObject{{QStringLiteral("bar"), i * 4 + 1},
                                {QStringLiteral("label"), QStringLiteral("step %1").arg(i)},
                                {QStringLiteral("step"), i}});
        history.append(QJsonObject{{QStringLiteral("bar"), i * 4 + 1},
                                   {QStringLiteral("label"), QStringLiteral("step %1").arg(i)}});
    }
    QJsonObject snapshot{{QStringLiteral("ready"), ready},
                         {QStringLiteral("map"), QJsonObject{{QStringLiteral("path"), path}}},
                         {QStringLiteral("history"), history}};
    if (song) {
        snapshot.insert(QStringLiteral("song"), *song);
    }
    return snapshot;
}

struct Rig {
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    std::unique_ptr<songfiles::Prefs> prefs;
    songfiles::SongFiles* files = nullptr;
    std::shared_ptr<QList<Request>> requests = std::make_shared<QList<Request>>();
    bool timeoutResult = true;

    Rig() {
        platform::userDefaults()->clear();
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        link->setOffline(true); // the link's own requests (shutdown) go nowhere
        prefs = std::make_unique<songfiles::Prefs>();
        files = songfiles::installSongFiles(*client, *link, *prefs);
        client->setActionSender(std::make_unique<CatchingSender>(requests, &timeoutResult));
    }
    ~Rig() {
        files = nullptr;
        link.reset();
        client.reset(); // the feature goes with its client
    }

    void apply(const QJsonObject& json) {
        const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
        const std::optional<engine::Snapshot> s = engine::decodeSnapshot(bytes);
        QVERIFY2(s, bytes.constData());
        client->apply(*s);
    }

    // The requests of one action (and, for "song", one op).
    QList<Request> sent(const QString& name, const QString& op = {}) const {
        QList<Request> out;
        for (const Request& r : *requests) {
            if (r.name == name &&
                (op.isEmpty() || r.value.toObject().value(QStringLiteral("op")).toString() == op)) {
                out.append(r);
            }
        }
        return out;
    }
    // Answers the oldest unanswered request of that action and op.
    void answer(const QString& name, const QString& op, const QJsonObject& body) {
        answerText(name, op, QString::fromUtf8(QJsonDocument(body).toJson()));
    }
    void answerText(const QString& name, const QString& op, const QString& body) {
        for (Request& r : *requests) {
            if (r.name == name && r.done &&
                (op.isEmpty() || r.value.toObject().value(QStringLiteral("op")).toString() == op)) {
                auto done = std::move(r.done);
                r.done = nullptr;
                done(200, body);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no open request %1 %2").arg(name, op)));
    }
    // Answers every open request of that action and op.
    void answerAll(const QString& name, const QString& op, const QJsonObject& body) {
        const QString text = QString::fromUtf8(QJsonDocument(body).toJson());
        for (qsizetype i = 0; i < requests->size(); ++i) {
            Request& r = (*requests)[i];
            if (r.name == name && r.done &&
                (op.isEmpty() || r.value.toObject().value(QStringLiteral("op")).toString() == op)) {
                auto done = std::move(r.done);
                r.done = nullptr;
                done(200, text);
            }
        }
    }
    void clearRequests() { requests->clear(); }

    QStringList toastTitles() const {
        QStringList out;
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.title;
        }
        for (const auto& q : client->toasts()->queue()) {
            out << q.toast.title;
        }
        return out;
    }
};

} // namespace rig
