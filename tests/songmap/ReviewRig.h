#pragma once

// Shared by the listening-back and ATMOS tests: a scripted action transport,
// a client on hand-moved time with listening back installed, and snapshots
// written as JSON.

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace rig {

// The value as compact JSON ("null" for none).
inline QString jsonText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Answers every request from a script: per action name a queue of (status,
// body) replies, then that action's standing answer, then {"ok": true}.
// Replies wait until flushed, as real ones arrive later on the main thread.
class FakeSender final : public engine::ActionSender {
public:
    struct Reply {
        int status = 200;
        QString body = QStringLiteral(R"({"ok":true})");
    };

    // Queues replies for the next requests of that action.
    void script(const QString& name, const QList<Reply>& replies) { scripts_[name] += replies; }
    // The answer once the queue is used up.
    void answer(const QString& name, const Reply& reply) { standing_[name] = reply; }

    void act(const QString& name, const QJsonValue& value) override {
        sent_ << name + u' ' + jsonText(value);
    }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        sent_ << name + u' ' + jsonText(value);
        Reply reply = standing_.value(name, Reply{});
        if (auto it = scripts_.find(name); it != scripts_.end() && !it->isEmpty()) {
            reply = it->takeFirst();
        }
        pending_.append([done = std::move(done), reply] { done(reply.status, reply.body); });
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override {
        sent_ << name + u' ' + jsonText(value);
        return true;
    }

    // Delivers every waiting reply, and those of requests they make.
    int flush() {
        int delivered = 0;
        while (!pending_.isEmpty()) {
            const auto next = pending_.takeFirst();
            next();
            ++delivered;
        }
        return delivered;
    }
    int waiting() const { return static_cast<int>(pending_.size()); }

    // Every request so far as "name value", e.g. `review {"bar":3}`.
    const QStringList& sent() const { return sent_; }
    QStringList sentNamed(const QString& name) const {
        QStringList out;
        for (const QString& line : sent_) {
            if (line.startsWith(name + u' ')) {
                out << line;
            }
        }
        return out;
    }
    void clearSent() { sent_.clear(); }

private:
    QHash<QString, QList<Reply>> scripts_;
    QHash<QString, Reply> standing_;
    QList<std::function<void()>> pending_;
    QStringList sent_;
};

// A snapshot as an engine would write it.
struct Snap {
    qint64 bar = 0;
    double beat = 0;
    qint64 songBars = 64;
    double bpm = 120;
    bool running = true;
    QString transport = QStringLiteral("playing");
    bool complete = false;
    int options = 8;
    // (name, start, bars)
    QList<std::tuple<QString, int, int>> plan{{QStringLiteral("intro"), 0, 8},
                                              {QStringLiteral("verse"), 8, 16},
                                              {QStringLiteral("chorus"), 24, 8},
                                              {QStringLiteral("outro"), 32, 32}};
    QList<qint64> stepBars; // one committed step per entry
    std::optional<QJsonObject> review;
    std::optional<QJsonValue> atmos; // null included

    QByteArray json() const {
        QJsonArray planArray;
        for (const auto& [name, start, bars] : plan) {
            planArray.append(QJsonObject{{QStringLiteral("name"), name},
                                         {QStringLiteral("start"), start},
                                         {QStringLiteral("bars"), bars}});
        }
        QJsonArray optionArray;
        for (int i = 0; i < options; ++i) {
            optionArray.append(
                QJsonObject{{QStringLiteral("label"), QStringLiteral("KEY %1").arg(i)},
                            {QStringLiteral("move"), QStringLiteral("build")}});
        }
        QJsonArray path;
        for (qsizetype i = 0; i < stepBars.size(); ++i) {
            path.append(QJsonObject{{QStringLiteral("bar"), stepBars[i]},
                                    {QStringLiteral("label"), QStringLiteral("step %1").arg(i)},
                                    {QStringLiteral("move"), QStringLiteral("build")},
                                    {QStringLiteral("step"), static_cast<int>(i)}});
        }
        QJsonObject s{
            {QStringLiteral("bar"), bar},
            {QStringLiteral("beat"), beat},
            {QStringLiteral("bpm"), bpm},
            {QStringLiteral("cfg"),
             QJsonObject{{QStringLiteral("bpm"), bpm}, {QStringLiteral("song_bars"), songBars}}},
            {QStringLiteral("song_bars"), songBars},
            {QStringLiteral("running"), running},
            {QStringLiteral("transport"), transport},
            {QStringLiteral("song_complete"), complete},
            {QStringLiteral("plan"), planArray},
            {QStringLiteral("options"), optionArray},
            {QStringLiteral("map"), QJsonObject{{QStringLiteral("path"), path},
                                                {QStringLiteral("ghosts"), QJsonArray{}},
                                                {QStringLiteral("energy"), QJsonArray{}}}},
        };
        if (review) {
            s.insert(QStringLiteral("review"), *review);
        }
        if (atmos) {
            s.insert(QStringLiteral("atmos"), *atmos);
        }
        return QJsonDocument(s).toJson(QJsonDocument::Compact);
    }
};

// A review block; returning: absent (engine without returning bars), null or a bar.
inline QJsonObject reviewBlock(bool active, qint64 bar, qint64 frontier, bool atFrontier = false,
                               std::optional<QJsonValue> returning = std::nullopt) {
    QJsonObject block{{QStringLiteral("active"), active},
                      {QStringLiteral("bar"), bar},
                      {QStringLiteral("frontier"), frontier},
                      {QStringLiteral("at_frontier"), atFrontier}};
    if (returning) {
        block.insert(QStringLiteral("returning_bar"), *returning);
    }
    return block;
}

// A client on hand-moved time with its link, a scripted transport and
// listening back installed.
struct ReviewRig {
    explicit ReviewRig(bool mock = false) {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        auto s = std::make_unique<FakeSender>();
        sender = s.get();
        client->setActionSender(std::move(s));
        review = songmap::installReview(*client, *link, mock);
        // Every toast shown, also those whose time is up by the end of a test.
        QObject::connect(client->toasts(), &QAbstractItemModel::rowsInserted, client.get(),
                         [this](const QModelIndex&, int first, int last) {
                             for (int i = first; i <= last; ++i) {
                                 const engine::Toast& toast = client->toasts()->visible().at(i);
                                 shown << toast.title + QStringLiteral(" / ") + toast.detail;
                             }
                         });
    }
    ~ReviewRig() {
        link.reset();
        client.reset();
    }
    ReviewRig(const ReviewRig&) = delete;
    ReviewRig& operator=(const ReviewRig&) = delete;

    void apply(const Snap& snap) {
        const std::optional<engine::Snapshot> s = engine::decodeSnapshot(snap.json());
        QVERIFY(s);
        client->apply(*s);
    }

    // Moves time in small steps, delivering replies as they come.
    void run(double seconds, double step = 0.01) {
        sender->flush();
        for (double done = 0; done < seconds - 1e-9; done += step) {
            time->advance(std::min(step, seconds - done));
            sender->flush();
        }
    }

    // "title / detail" of each visible toast.
    QStringList toasts() const {
        QStringList out;
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.title + QStringLiteral(" / ") + t.detail;
        }
        return out;
    }

    QStringList shown; // "title / detail" of every toast shown so far
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    FakeSender* sender = nullptr;
    songmap::Review* review = nullptr;
};

} // namespace rig
