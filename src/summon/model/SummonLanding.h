#pragma once

// Summoning the draft: a fresh song takes it at once; mid song it lands on
// the next bar, announced when it does. The pending landing, and what each
// answer (or its absence) means for it.

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"

#include <QObject>
#include <QString>
#include <optional>

namespace summon {

class SummonModel;

class SummonLanding final : public QObject {
    Q_OBJECT

public:
    // Parented to the model whose draft, conversation and arc it updates.
    explicit SummonLanding(SummonModel& model);

    // Summons the draft: a fresh song takes it at once (the panel closes); mid
    // song it lands on the next bar, announced when it does. Ignored while a
    // landing is pending.
    Q_INVOKABLE void summonNow();

    // Drops a pending landing and its announcement.
    void cancel();

    // The summon request's reply; checks it is for the summon still wanted.
    void handleSummonReply(int status, const QString& body, const engine::Intent& intent,
                           bool fresh, double sentAt);
    // An engine too old to summon: a fresh song gets the key, tempo and
    // length through "configure"; mid song nothing changes.
    void configureFallback(const engine::Intent& intent, bool fresh);

private:
    // A mid-song summon waiting for its bar.
    struct Pending {
        double sentAt = 0;
        qint64 bar = 0;
        engine::Intent intent;
        bool answered = false; // the engine took it (or the mock did)
        bool due = false;      // its bar has come
        std::optional<engine::TimeBase::Handle> task;
    };

    void start(double sentAt, double due, qint64 bar, const engine::Intent& intent);
    void landingDue(double sentAt);
    void announce();
    void failed(double sentAt);

    SummonModel& model_;
    std::optional<Pending> pending_;
    std::optional<double> lastSummonAt_; // when the latest summon was sent
};

} // namespace summon
