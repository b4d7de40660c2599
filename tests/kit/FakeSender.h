#pragma once

// The engine as a client's tests see it: every action the client posts is
// recorded on a Wire, and requests that want a reply wait until the test
// answers them (or, scripted, until it flushes). One fake for every test.

#include "engine/model/EngineClient.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kit {

// One action as it left the client.
struct Posted {
    QString name;
    QJsonValue value;
    bool withReply = false;        // actWithReply / actWithReplyWithin
    bool synchronous = false;      // actWithTimeout
    std::optional<double> timeout; // a reply's own time limit (actWithReplyWithin)
    double at = 0;                 // the wire's clock when it was sent
    std::function<void(int status, const QString& body)> done; // empty once answered
    bool answered = false;

    // The value as compact JSON: `{"op":"save"}`, `"text"`, `3`, `null`.
    QString json() const;
    // Objects as compact JSON, anything else as its plain text (`text`, `3`).
    QString text() const;
    // The "op" of an object value, empty for others.
    QString op() const;
};

// The value as compact JSON ("null" for none).
QString jsonText(const QJsonValue& value);

// What the fake engine saw and still owes.
class Wire {
public:
    struct Reply {
        int status = 200;
        QString body = QStringLiteral(R"({"ok":true})");
    };

    QList<Posted> requests;

    // What a blocking request (actWithTimeout) reports.
    bool timeoutAnswer = true;
    // When set, every request with a reply is answered at once with this.
    std::optional<Reply> autoReply;
    // When on, every request with a reply gets its answer when posted (the
    // next scripted one for its name, else the standing one, else ok) and
    // that answer arrives at the next flush(), as real replies come later.
    bool scripted = false;
    // The time stamp of each request (Posted::at).
    std::function<double()> clock;

    // Scripted replies: queued per action name, then the standing answer.
    void script(const QString& name, const QList<Reply>& replies) { scripts_[name] += replies; }
    void answer(const QString& name, const Reply& reply) { standing_[name] = reply; }
    // Delivers every scripted reply waiting, and those of requests they make.
    int flush();
    int waiting() const { return static_cast<int>(pending_.size()); }

    // The requests with this action name (and, when given, this op).
    QList<Posted> named(const QString& name, const QString& op = {}) const;
    QList<Posted*> namedRefs(const QString& name);
    Posted* last(const QString& name);
    // Posted::json() of each request with this name.
    QStringList jsonOf(const QString& name) const;
    // Every request as "name json", e.g. `review {"bar":3}`; or only one name's.
    QStringList sent() const;
    QStringList sentNamed(const QString& name) const;
    void clearSent() { requests.clear(); }

    // Answer the oldest (newest) unanswered request; a test failure without one.
    void answer(int status, const QString& body);
    void answerLast(int status, const QString& body);
    // Answers one unanswered request; false when there is none.
    bool answerOldest(int status, const QString& body);
    bool answerNewest(int status, const QString& body);
    bool answerNewest(const QString& name, int status, const QString& body);
    bool answerAt(qsizetype index, int status, const QString& body);
    // The first unanswered request with this name and op; false without one.
    bool answerFirst(const QString& name, const QString& op, int status, const QString& body);
    // Every unanswered request with this name and op.
    int answerAll(const QString& name, const QString& op, int status, const QString& body);

    void post(Posted posted);

private:
    bool deliver(Posted& posted, int status, const QString& body);

    QHash<QString, QList<Reply>> scripts_;
    QHash<QString, Reply> standing_;
    QList<std::function<void()>> pending_;
};

// The sender the client owns; it writes to the wire the test keeps.
class FakeSender final : public engine::ActionSender {
public:
    explicit FakeSender(std::shared_ptr<Wire> wire)
        : wire_(std::move(wire)) {}

    void act(const QString& name, const QJsonValue& value) override;
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override;
    void actWithReplyWithin(const QString& name, const QJsonValue& value, double timeoutSeconds,
                            std::function<void(int, const QString&)> done) override;
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override;

private:
    std::shared_ptr<Wire> wire_;
};

// Gives the client a fake sender; the returned wire records what it posts.
std::shared_ptr<Wire> installFakeSender(engine::EngineClient& client);

} // namespace kit
