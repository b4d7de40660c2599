/*
 * Keeps the state of the texture and carries the player's requests to the engine or the
 * simulation. Snapshots and the simulation's wire meet in mergeAtmos, which picks the one to
 * publish. A request goes straight out, or while listening back is parked in atmosConfirm_ until
 * confirmAtmosBranch has made the branch and sent it. Replies come back through handleAtmosReply,
 * which may notify, ask for a branch or schedule another send. State changes go through the
 * private setters, so that the property signals match the fields.
 */
#include "play/model/Atmos.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "play/model/AtmosReply.h"
#include "play/model/MockAtmosControl.h"
#include "songmap/model/ListeningBack.h"

#include <QJsonObject>
#include <QVariantMap>

namespace play {

namespace {

constexpr double noticeSeconds = 5;
constexpr double mockBranchWait = 0.3;
constexpr double mockFadeSeconds = 1.5;

// Compared by order as well as by value: up to Server the engine's state is shown, and from
// Starting on requests go to the simulation.
enum MockState { Server = 0, Starting = 1, On = 2, SwapPending = 3, Stopping = 5, Off = 6 };

QVariant optionalNumber(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}
QVariant optionalNumber(const std::optional<qint64>& value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

Atmos::Atmos(engine::EngineClient& client, songmap::ListeningBack& review, QObject* parent)
    : QObject(parent)
    , client_(client)
    , review_(&review) {
    // The count depends on both the review and the map, so either change recomputes it. The direct
    // call below sets the first value, as the signals report later changes only.
    connect(&review, &songmap::ListeningBack::reviewChanged, this, &Atmos::countDiscards);
    connect(&client, &engine::EngineClient::mapChanged, this, &Atmos::countDiscards);
    countDiscards();
}

Atmos::~Atmos() = default;

void Atmos::setMockAtmos(MockAtmosControl* mock) {
    mock_ = mock;
    // Merge at once, so that the shown texture does not wait for the next snapshot.
    mergeAtmos();
}

// ---- State ------------------------------------------------------------------

void Atmos::setAtmos(std::optional<engine::AtmosWire> atmos) {
    engine::publishIfChanged(this, atmos_, std::move(atmos), &Atmos::atmosChanged);
}
void Atmos::setAtmosSupported(bool supported) {
    engine::publishIfChanged(this, atmosSupported_, supported, &Atmos::atmosSupportedChanged);
}
void Atmos::setAtmosConfirm(std::optional<QString> op) {
    engine::publishIfChanged(this, atmosConfirm_, std::move(op), &Atmos::atmosConfirmChanged);
}
void Atmos::setAtmosSent(std::optional<Sent> sent) {
    engine::publishIfChanged(this, atmosSent_, std::move(sent), &Atmos::atmosSentChanged);
}

void Atmos::countDiscards() {
    qint64 count = 0;
    if (review_) {
        const songmap::ReviewUI& ui = review_->review();
        // An engine count of 0 is still a count and is used; only an absent one falls back to the
        // map.
        count = ui.stepsAfter ? *ui.stepsAfter : review_->stepsAfterBar(ui.bar);
    }
    engine::publishIfChanged(this, branchDiscards_, static_cast<int>(count),
                             &Atmos::branchDiscardsChanged);
}

QVariant Atmos::atmosValue() const {
    if (!atmos_) {
        return {};
    }
    const engine::AtmosWire& a = *atmos_;
    // Absent optionals keep their key with an invalid QVariant, so a reader can tell "no value"
    // from 0.
    return QVariantMap{
        {QStringLiteral("name"), a.name},
        {QStringLiteral("pack"), a.pack},
        {QStringLiteral("fit"), optionalNumber(a.fit)},
        {QStringLiteral("kind"), a.kind},
        {QStringLiteral("sinceBar"), optionalNumber(a.sinceBar)},
        {QStringLiteral("state"), a.state},
        {QStringLiteral("gainDb"), optionalNumber(a.gainDb)},
        {QStringLiteral("pendingBar"), optionalNumber(a.pendingBar)},
        {QStringLiteral("nextName"), a.nextName ? QVariant(*a.nextName) : QVariant()},
        {QStringLiteral("recent"), a.recent},
    };
}

QVariant Atmos::atmosConfirmValue() const {
    return atmosConfirm_ ? QVariant(*atmosConfirm_) : QVariant();
}

QVariant Atmos::atmosSentValue() const {
    if (!atmosSent_) {
        return {};
    }
    return QVariantMap{{QStringLiteral("op"), atmosSent_->op},
                       {QStringLiteral("at"), atmosSent_->at}};
}

int Atmos::mockState() const {
    // Without a simulation this gives Server, so any state above Server implies that mock_ is not
    // null. mergeAtmos relies on that.
    return mock_ ? mock_->state() : Server;
}

// A destroyed review counts as not current, which also stops sends that were waiting on it.
bool Atmos::generationCurrent(quint64 generation) const {
    return review_ && review_->retryGeneration() == generation;
}

void Atmos::toast(const QString& title, const QString& detail, double seconds) {
    engine::Toast notice;
    notice.kind = engine::Toast::Kind::Notice;
    notice.title = title;
    notice.detail = detail;
    client_.toast(std::move(notice), seconds);
}

QString Atmos::textureCaption(const QVariant& fit, const QString& kind) const {
    bool ok = false;
    const double value = fit.toDouble(&ok);
    const bool present = fit.isValid() && !fit.isNull() && ok;
    return play::textureCaption(present ? std::optional<double>(value) : std::nullopt, kind)
        .value_or(QString());
}

// ---- Snapshots ------------------------------------------------------------------

void Atmos::applyAtmosSnapshot(const engine::Snapshot& snapshot) {
    setAtmosSupported(snapshot.sendsAtmos);
    // Kept even while the simulation is shown, so that mergeAtmos can return to the engine's state
    // without a new snapshot.
    serverAtmos_ = snapshot.atmos;
    mergeAtmos();
    const bool listening = review_ && review_->review().active;
    // A waiting confirmation has meaning only while listening back. Once that ends, a later key
    // press must not branch on an old question.
    if (!listening && atmosConfirm_) {
        setAtmosConfirm(std::nullopt);
    }
}

void Atmos::mergeAtmos() {
    setAtmos(mockState() <= Server ? serverAtmos_ : mock_->wire());
}

// ---- Operations ---------------------------------------------------------------------

void Atmos::atmosNext() {
    // The key confirms whatever op waits, even "off", so this check comes before the choice of a
    // new op.
    if (atmosConfirm_) {
        confirmAtmosBranch();
        return;
    }
    requestAtmos(atmos_ ? QStringLiteral("next") : QStringLiteral("on"));
}

void Atmos::atmosOff() {
    // Only a waiting "off" is confirmed here. With "next" waiting and a texture playing, the
    // request below replaces it with "off".
    if (atmosConfirm_ == QStringLiteral("off")) {
        confirmAtmosBranch();
        return;
    }
    if (atmos_) {
        requestAtmos(QStringLiteral("off"));
    }
}

void Atmos::requestAtmos(const QString& op) {
    if (review_ && review_->review().active) {
        // With a complete song the request is dropped without a question.
        if (client_.songComplete()) {
            return;
        }
        // Clear the review's own confirmations first, so that one question waits at a time.
        review_->clearReviewConfirm();
        review_->clearMapConfirm();
        setAtmosConfirm(op);
        return;
    }
    if (mockState() >= Starting) {
        mockAtmosRequest(op);
    } else {
        // The generation is ignored when retrying is false, so 0 is only a filler.
        sendAtmos(op, false, 0, 0);
    }
}

void Atmos::cancelAtmosBranch() {
    setAtmosConfirm(std::nullopt);
}

void Atmos::confirmAtmosBranch() {
    if (!atmosConfirm_ || !review_) {
        return;
    }
    // Copy the op before the setter clears the optional that holds it.
    const QString op = *atmosConfirm_;
    setAtmosConfirm(std::nullopt);
    // Taken before the branch is requested, so that anything the player does during the wait makes
    // the later send stale.
    const quint64 generation = review_->retryGeneration();
    if (review_->mockPresent()) {
        review_->branchFromMockReview(0, true, std::nullopt);
        // No reply will come for a simulated branch, so a short delay stands in for it before the
        // op is sent.
        client_.timeBase().schedule(mockBranchWait, *this, [self = QPointer(this), op, generation] {
            if (self) {
                self->sendAtmos(op, true, 0, generation);
            }
        });
        return;
    }
    // The op must follow the branch, so it is sent from the branch's reply and not right after
    // this call.
    client_.actWithReply(
        QStringLiteral("review"), QStringLiteral("branch"),
        [self = QPointer(this), op, generation](int status, const QString& body) {
            if (!self || !self->review_ ||
                self->review_->reviewReplyFailed(QStringLiteral("Branch"), status, body)) {
                return; // the op is dropped with the branch
            }
            self->sendAtmos(op, true, 0, generation);
        });
}

void Atmos::sendAtmos(const QString& op, bool retrying, int attempt, quint64 generation) {
    // Checked at the moment of sending, because a branch reply or a retry delay may have passed
    // since the generation was taken.
    if (retrying && !generationCurrent(generation)) {
        return; // a stale send after a branch the player has moved on from
    }
    setAtmosSent(Sent{op, client_.now()});
    client_.actWithReply(QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), op}},
                         [self = QPointer(this), retrying, attempt, op,
                          generation](int status, const QString& body) {
                             if (self) {
                                 self->handleAtmosReply(status, body, retrying, attempt, op,
                                                        generation);
                             }
                         });
}

void Atmos::handleAtmosReply(int status, const QString& body, bool retrying, int attempt,
                             const QString& op, quint64 generation) {
    // Cleared before the verdict, so each outcome below ends the in-flight state; a retry sets it
    // again when it sends.
    setAtmosSent(std::nullopt);
    const AtmosReplyVerdict verdict = atmosReplyVerdict(status, body, retrying, attempt);
    // Only sends after a branch can be stale. Staleness suppresses a new question or retry, while
    // error notices and announcements still appear.
    const bool stale = retrying && !generationCurrent(generation);
    switch (verdict.kind) {
    case AtmosReplyVerdict::Kind::TooOld:
        toast(QString::fromUtf8(atmosTooOldTitle), QString::fromUtf8(atmosTooOldDetail),
              noticeSeconds);
        return;
    case AtmosReplyVerdict::Kind::NoAnswer:
    case AtmosReplyVerdict::Kind::Refused:
    case AtmosReplyVerdict::Kind::HttpError:
        toast(QStringLiteral("ATMOS"), verdict.detail, noticeSeconds);
        return;
    case AtmosReplyVerdict::Kind::AskBranch:
        if (!stale) {
            // The engine wants a branch for this op, so ask the player as requestAtmos would;
            // confirming sends the op again after the branch.
            setAtmosConfirm(op);
        }
        return;
    case AtmosReplyVerdict::Kind::Retry:
        if (!stale) {
            // The next attempt goes through sendAtmos, which checks the generation again after the
            // delay. Attempt 0 is followed by 1, and that number returns to atmosReplyVerdict with
            // the next reply.
            client_.timeBase().schedule(atmosRetrySeconds, *this,
                                        [self = QPointer(this), op, attempt, generation] {
                                            if (self) {
                                                self->sendAtmos(op, true, attempt + 1, generation);
                                            }
                                        });
        }
        return;
    case AtmosReplyVerdict::Kind::Unchanged:
        return;
    case AtmosReplyVerdict::Kind::Announce:
        announceAtmos(op, verdict.reply);
        return;
    }
}

void Atmos::announceAtmos(const QString& op, const QJsonObject& reply) {
    // No announcement means no notice. Whether a texture is playing is read now, when the reply
    // arrives, not when the op was sent.
    if (const auto notice =
            atmosAnnouncement(op, reply, atmos_.has_value(), client_.map().songBars)) {
        toast(notice->title, notice->detail, notice->seconds);
    }
}

// ---- The simulation ---------------------------------------------------------------------------

void Atmos::mockAtmosRequest(const QString& op) {
    if (!mock_) {
        return;
    }
    // Moves the simulation on after the fade, but only if it is still in the state that the fade
    // began from. If "off" arrives while Starting, the pending step to On finds Stopping and does
    // nothing.
    const auto settleLater = [this](int from, int to) {
        client_.timeBase().schedule(mockFadeSeconds, *this, [self = QPointer(this), from, to] {
            if (self && self->mock_ && self->mock_->state() == from) {
                self->mock_->setState(to);
            }
        });
    };
    if (op == QLatin1String("off")) {
        mock_->setState(Stopping);
        settleLater(Stopping, Off);
        return;
    }
    // "next" with nothing playing has no texture to swap from, so it starts one as "on" does.
    const bool next = op == QLatin1String("next") && atmos_.has_value();
    if (next) {
        // Unlike the other two branches, this one schedules no settling step.
        mock_->setState(SwapPending);
    } else {
        mock_->setState(Starting);
        settleLater(Starting, On);
    }
    // Asked for after the state change, so the announcement draws on the simulation as it now
    // stands.
    const std::optional<engine::AtmosWire> wire = mock_->wire();
    if (!wire) {
        return;
    }
    const QString name =
        op == QLatin1String("next") && wire->nextName ? *wire->nextName : wire->name;
    // Without a pending bar the change is announced for the bar after the current one: bar 7 gives
    // 8.
    const qint64 atBar = wire->pendingBar.value_or(client_.map().bar + 1);
    // Built with a reply's keys so that announceAtmos serves both the engine and the simulation.
    // An absent fit becomes 0 here.
    announceAtmos(op, QJsonObject{{QStringLiteral("name"), name},
                                  {QStringLiteral("pack"), wire->pack},
                                  {QStringLiteral("fit"), wire->fit.value_or(0)},
                                  {QStringLiteral("kind"), wire->kind},
                                  {QStringLiteral("at_bar"), atBar}});
}

} // namespace play
