#pragma once

// The song files feature installed on a client whose requests the kit's fake
// sender catches to be answered by hand, on hand-moved time, fed with
// snapshots written as JSON.

#include "FakeSender.h"
#include "Snapshots.h"
#include "Toasts.h"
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

using Request = kit::Posted;
using kit::autosaveBlock;
using kit::songBlock;

// A snapshot with `steps` committed steps (map path and history) and the song
// block when given.
inline QJsonObject snapshotJson(int steps, std::optional<QJsonObject> song = std::nullopt,
                                bool ready = true) {
    return kit::stepsSnapshot(steps, std::move(song), ready);
}

struct Rig {
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    std::unique_ptr<songfiles::Prefs> prefs;
    songfiles::SongFiles* files = nullptr;
    std::shared_ptr<kit::Wire> wire = std::make_shared<kit::Wire>();
    QList<Request>* requests = &wire->requests;
    bool& timeoutResult = wire->timeoutAnswer;

    Rig() {
        platform::userDefaults()->clear();
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        link->setOffline(true); // the link's own requests (shutdown) go nowhere
        prefs = std::make_unique<songfiles::Prefs>();
        files = songfiles::installSongFiles(*client, *link, *prefs);
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
    }
    ~Rig() {
        files = nullptr;
        link.reset();
        client.reset(); // the feature goes with its client
    }

    void apply(const QJsonObject& json) { kit::applySnapshot(*client, json); }

    // The requests of one action (and, for "song", one op).
    QList<Request> sent(const QString& name, const QString& op = {}) const {
        return wire->named(name, op);
    }
    // Answers the oldest unanswered request of that action and op.
    void answer(const QString& name, const QString& op, const QJsonObject& body) {
        answerText(name, op, QString::fromUtf8(QJsonDocument(body).toJson()));
    }
    void answerText(const QString& name, const QString& op, const QString& body) {
        QVERIFY2(wire->answerFirst(name, op, 200, body),
                 qPrintable(QStringLiteral("no open request %1 %2").arg(name, op)));
    }
    // Answers every open request of that action and op.
    void answerAll(const QString& name, const QString& op, const QJsonObject& body) {
        wire->answerAll(name, op, 200, QString::fromUtf8(QJsonDocument(body).toJson()));
    }
    void clearRequests() { requests->clear(); }

    QStringList toastTitles() const { return kit::toastTitles(*client); }
};

} // namespace rig
