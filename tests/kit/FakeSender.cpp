/*
 * Turns each action of the client into a Posted record and lets the test decide when its callback
 * runs. FakeSender fills in the record and hands it to Wire::post, which stamps and stores it,
 * then answers it at once, queues its answer for flush(), or leaves it open for the answer
 * methods. Those methods all go through deliver(), and a callback is moved out of its record
 * before it runs, so it runs at most once.
 */
#include "FakeSender.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace kit {

QString jsonText(const QJsonValue& value) {
    // QJsonDocument takes only an array or an object at the top, so the value is wrapped and the
    // brackets are cut off again: 3 becomes [3], then 3.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString Posted::json() const {
    return jsonText(value);
}

QString Posted::text() const {
    if (value.isObject()) {
        return jsonText(value);
    }
    return value.toVariant().toString();
}

QString Posted::op() const {
    return value.toObject().value(QStringLiteral("op")).toString();
}

void Wire::post(Posted posted) {
    // Without a clock the stamp stays as the caller left it, 0 by default.
    if (clock) {
        posted.at = clock();
    }
    requests.append(std::move(posted));
    Posted& added = requests.last();
    if (!added.withReply) {
        return;
    }
    // autoReply wins over scripted, so queued scripts are not used up while it is set. The
    // callback may post and move the list, so `added` must not be touched after deliver().
    if (autoReply) {
        deliver(added, autoReply->status, autoReply->body);
    } else if (scripted) {
        // With 500 and 200 scripted for a name, its first post gets 500, the second 200, and the
        // third the standing answer or the default Reply.
        Reply reply = standing_.value(added.name, Reply{});
        if (auto it = scripts_.find(added.name); it != scripts_.end() && !it->isEmpty()) {
            reply = it->takeFirst();
        }
        // Marked at posting, so the answer methods pass over it and only flush() can run its
        // callback.
        added.answered = true;
        pending_.append(
            [done = std::exchange(added.done, {}), reply] { done(reply.status, reply.body); });
    }
}

int Wire::flush() {
    int delivered = 0;
    while (!pending_.isEmpty()) {
        // Taken out before the call because the callback may post and append here. One waiting
        // reply whose callback posts another scripted request makes flush() return 2.
        const auto next = pending_.takeFirst();
        next();
        ++delivered;
    }
    return delivered;
}

// False for a record already answered or without a callback, such as one made by act(). After the
// callback `posted` may dangle, so nothing reads it again.
bool Wire::deliver(Posted& posted, int status, const QString& body) {
    if (posted.answered || !posted.done) {
        return false;
    }
    posted.answered = true;
    // The callback may post again (and so move the list): take it out first.
    const auto done = std::exchange(posted.done, {});
    done(status, body);
    return true;
}

QList<Posted> Wire::named(const QString& name, const QString& op) const {
    QList<Posted> out;
    for (const Posted& p : requests) {
        if (p.name == name && (op.isEmpty() || p.op() == op)) {
            out.append(p);
        }
    }
    return out;
}

// The pointers lead into `requests` and hold only until the next post or clearSent().
QList<Posted*> Wire::namedRefs(const QString& name) {
    QList<Posted*> out;
    for (Posted& p : requests) {
        if (p.name == name) {
            out.append(&p);
        }
    }
    return out;
}

Posted* Wire::last(const QString& name) {
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests[i].name == name) {
            return &requests[i];
        }
    }
    return nullptr;
}

QStringList Wire::jsonOf(const QString& name) const {
    QStringList out;
    for (const Posted& p : requests) {
        if (p.name == name) {
            out << p.json();
        }
    }
    return out;
}

QStringList Wire::sent() const {
    QStringList out;
    for (const Posted& p : requests) {
        out << p.name + u' ' + p.json();
    }
    return out;
}

QStringList Wire::sentNamed(const QString& name) const {
    QStringList out;
    for (const Posted& p : requests) {
        if (p.name == name) {
            out << p.name + u' ' + p.json();
        }
    }
    return out;
}

void Wire::answer(int status, const QString& body) {
    // By default QVERIFY2 marks the test failed and returns from this function only; the calling
    // test carries on.
    QVERIFY2(answerOldest(status, body), "no request waits for an answer");
}

void Wire::answerLast(int status, const QString& body) {
    QVERIFY2(answerNewest(status, body), "no request waits for an answer");
}

bool Wire::answerOldest(int status, const QString& body) {
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (requests[i].withReply && !requests[i].answered) {
            return deliver(requests[i], status, body);
        }
    }
    return false;
}

bool Wire::answerNewest(int status, const QString& body) {
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests[i].withReply && !requests[i].answered) {
            return deliver(requests[i], status, body);
        }
    }
    return false;
}

bool Wire::answerNewest(const QString& name, int status, const QString& body) {
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests[i].name == name && requests[i].withReply && !requests[i].answered) {
            return deliver(requests[i], status, body);
        }
    }
    return false;
}

bool Wire::answerAt(qsizetype index, int status, const QString& body) {
    if (index < 0 || index >= requests.size()) {
        return false;
    }
    return deliver(requests[index], status, body);
}

bool Wire::answerFirst(const QString& name, const QString& op, int status, const QString& body) {
    for (qsizetype i = 0; i < requests.size(); ++i) {
        Posted& p = requests[i];
        if (p.name == name && p.withReply && !p.answered && (op.isEmpty() || p.op() == op)) {
            return deliver(p, status, body);
        }
    }
    return false;
}

int Wire::answerAll(const QString& name, const QString& op, int status, const QString& body) {
    int answered = 0;
    // Goes by index and reads the size anew each turn, since a callback may post and move the
    // list. A matching request posted that way, if still open, is answered and counted in the same
    // pass.
    for (qsizetype i = 0; i < requests.size(); ++i) {
        Posted& p = requests[i];
        if (p.name == name && p.withReply && !p.answered && (op.isEmpty() || p.op() == op)) {
            answered += deliver(p, status, body) ? 1 : 0;
        }
    }
    return answered;
}

void FakeSender::act(const QString& name, const QJsonValue& value) {
    Posted posted;
    posted.name = name;
    posted.value = value;
    wire_->post(std::move(posted));
}

void FakeSender::actWithReply(const QString& name, const QJsonValue& value,
                              std::function<void(int, const QString&)> done) {
    Posted posted;
    posted.name = name;
    posted.value = value;
    posted.withReply = true;
    posted.done = std::move(done);
    wire_->post(std::move(posted));
}

void FakeSender::actWithReplyWithin(const QString& name, const QJsonValue& value,
                                    double timeoutSeconds,
                                    std::function<void(int, const QString&)> done) {
    Posted posted;
    posted.name = name;
    posted.value = value;
    posted.withReply = true;
    // The limit is only recorded; no timer runs, so the request stays open until it is answered.
    posted.timeout = timeoutSeconds;
    posted.done = std::move(done);
    wire_->post(std::move(posted));
}

bool FakeSender::actWithTimeout(const QString& name, const QJsonValue& value, double) {
    Posted posted;
    posted.name = name;
    posted.value = value;
    // withReply stays false, so no answer method picks this record; the caller gets timeoutAnswer
    // straight away.
    posted.synchronous = true;
    wire_->post(std::move(posted));
    return wire_->timeoutAnswer;
}

std::shared_ptr<Wire> installFakeSender(engine::EngineClient& client) {
    // The sender and the test share the wire, so its records can still be read after the client is
    // gone.
    auto wire = std::make_shared<Wire>();
    client.setActionSender(std::make_unique<FakeSender>(wire));
    return wire;
}

} // namespace kit
