/*
 * Runs listening back and the branching out of it, sending requests to the engine or to the
 * built-in imitation when mock_ exists. State goes through setters that signal only on a change,
 * and availability and visibility are worked out again from it. With a real engine, a branch is a
 * chain of requests, each sent after the reply to the one before. generation_ guards such chains:
 * key presses, CLEAR, a new listening and a return raise it, and a step that finds a different
 * number stops. Replies hold a QPointer, as they may come after this object is gone.
 */
#include "songmap/model/Review.h"

#include "engine/link/PlayActions.h"
#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/model/KeyNames.h"
#include "engine/model/LiveClock.h"
#include "engine/model/PlayFeedback.h"
#include "songmap/model/BranchCard.h"
#include "songmap/model/HintPill.h"
#include "songmap/model/MockReview.h"
#include "songmap/model/ReviewReply.h"
#include "songmap/model/SectionMoves.h"

#include <QJsonObject>
#include <algorithm>

namespace songmap {

namespace {

constexpr double noticeSeconds = 5;
constexpr double mockSeekDelay = 0.2;
constexpr double returnGrace = 0.3; // past the due time before "exit" may go again
constexpr double slowestTempo = 30;
constexpr double shortestReturn = 0.15;

} // namespace

Review::Review(engine::EngineClient& client, engine::PlayActions& play, Options options,
               QObject* parent)
    : ListeningBack(parent)
    , client_(client)
    , play_(play)
    , branchCard_(new BranchCard(*this, client, play))
    , hintPill_(new HintPill(*this, client, play))
    , sections_(new SectionMoves(*this, client)) {
    // Created before refreshDerived below, because the imitation alone makes listening back
    // available.
    if (options.mock) {
        mock_ = std::make_unique<MockReview>(*this);
    }
    // A key that flashes (an ordinary press, a confirmed branch) and CLEAR
    // start a new retry generation.
    connect(client_.feedback(), &engine::PlayFeedback::keyHitsChanged, this,
            [this] { ++generation_; });
    connect(client_.feedback(), &engine::PlayFeedback::clearHitsChanged, this,
            [this] { ++generation_; });
    connect(&client_, &engine::EngineClient::engineHasReviewChanged, this, &Review::refreshDerived);
    refreshDerived();
}

Review::~Review() = default;

// ---- State -------------------------------------------------------------------

bool Review::available() const {
    return client_.engineHasReview() || mock_ != nullptr;
}

bool Review::reviewVisible() const {
    // With a real engine that reports returning, the view stays up until the return time is
    // cleared, even once review_ is inactive. The imitation hides it as soon as its listening
    // ends.
    return review_.active || (serverSendsReturning_ && !mock_ && reviewReturning_.has_value());
}

void Review::refreshDerived() {
    engine::publishIfChanged(this, available_, available(), &Review::availableChanged);
    engine::publishIfChanged(this, reviewVisible_, reviewVisible(), &Review::reviewVisibleChanged);
}

void Review::setReview(const ReviewUI& ui) {
    engine::publishIfChanged(this, review_, ui, &Review::reviewChanged);
    // Visibility depends on review_.active, so it is worked out after the new state is stored. The
    // setter for the returning time does the same.
    refreshDerived();
}
void Review::setReviewConfirm(std::optional<int> index) {
    engine::publishIfChanged(this, reviewConfirm_, index, &Review::reviewConfirmChanged);
}
void Review::clearMapConfirm() {
    branchCard_->clear();
}
void Review::setReviewReturning(std::optional<double> at) {
    engine::publishIfChanged(this, reviewReturning_, at, &Review::reviewReturningChanged);
    refreshDerived();
}
void Review::setReviewReturnDue(std::optional<double> at) {
    engine::publishIfChanged(this, reviewReturnDue_, at, &Review::reviewReturnDueChanged);
}
void Review::setReviewReturnLabel(int label) {
    engine::publishIfChanged(this, reviewReturnLabel_, label, &Review::reviewReturnLabelChanged);
}
void Review::setServerReturningBar(std::optional<qint64> bar) {
    engine::publishIfChanged(this, serverReturningBar_, bar, &Review::serverReturningBarChanged);
}

void Review::noteLiveChange() {
    const double now = client_.now();
    engine::publishIfChanged(this, liveNoteAt_, std::optional<double>(now),
                             &Review::liveNoteAtChanged);
}

QVariant Review::serverReturningBarValue() const {
    return optionalValue(serverReturningBar_);
}

void Review::toast(const QString& title, const QString& detail) {
    engine::Toast notice;
    notice.kind = engine::Toast::Kind::Notice;
    notice.title = title;
    notice.detail = detail;
    client_.toast(std::move(notice), noticeSeconds);
}

void Review::report(const ReviewUI& ui, bool returning) {
    if (stateWriter_) {
        stateWriter_(ui.active, ui.bar, ui.frontier, ui.atFrontier, returning);
    }
}

// ---- Limits and counts ----------------------------------------------------------

qint64 Review::listenableLimit() const {
    if (review_.active) {
        return review_.frontier;
    }
    // Without engine support the limit comes from the map, by the same rule MockReview uses for
    // its frontier. Otherwise the frontier of the last state held here applies.
    if (!client_.engineHasReview() || mock_) {
        return client_.songComplete() ? client_.map().songBars : client_.map().bar;
    }
    return review_.frontier;
}

qint64 Review::stepsAfterBar(qint64 bar) const {
    const auto& path = client_.map().path;
    return std::count_if(path.cbegin(), path.cend(),
                         [bar](const engine::PathStep& step) { return step.bar > bar; });
}

double Review::returnDueFrom(double now) const {
    const engine::LiveClock& clock = client_.clock();
    // A stopped clock is not moving towards a bar line, so a full bar is assumed. Two beats left
    // at 120 bpm give 1 s; a full bar at 90 gives about 2.67 s. The tempo floor of 30 also
    // prevents a division by zero.
    const double beats = clock.running ? clock.beatsToNextBar(now) : engine::beatsPerBar;
    return now + std::max(beats * 60.0 / std::max(clock.bpm, slowestTempo), shortestReturn);
}

int Review::returnLabelFor(qint64 bar) const {
    // Live labels count from 1, so bar 7 becomes 8. In a complete song the number is used as it
    // stands, held between 1 and the song's length, so 64 of 64 shows 64. The last clamp keeps the
    // value within int.
    const qint64 label = client_.songComplete()
                             ? std::max<qint64>(1, std::min(bar, client_.map().songBars))
                             : bar + 1;
    return static_cast<int>(std::clamp<qint64>(label, 0, 1'000'000'000));
}

// ---- The reply checker --------------------------------------------------------------

bool Review::reviewReplyFailed(const QString& title, int status, const QString& body) {
    // True means the request failed and the caller must not go on. The toast for the known
    // failures is shown here, so callers show none.
    const ReviewReplyVerdict verdict = checkReviewReply(status, body);
    switch (verdict.kind) {
    case ReviewReplyVerdict::Kind::Done:
        return false;
    case ReviewReplyVerdict::Kind::TooOld:
        toast(QString::fromUtf8(tooOldTitle),
              engine::platformKeys(QString::fromUtf8(tooOldDetail)));
        return true;
    case ReviewReplyVerdict::Kind::Refused:
    case ReviewReplyVerdict::Kind::NoAnswer:
        toast(title, verdict.detail);
        return true;
    }
    return true;
}

// ---- Listening from a bar and returning -----------------------------------------------

void Review::listenFromBar(qint64 bar) {
    // Retries and waiting replies of an earlier branch are called off here, even if the listening
    // itself is then turned down.
    ++generation_;
    setReviewConfirm(std::nullopt);
    branchCard_->clear();
    if (!available()) {
        toast(QString::fromUtf8(tooOldTitle),
              engine::platformKeys(QString::fromUtf8(unavailableDetail)));
        return;
    }
    // With a limit of 12, bar 20 becomes 12 and bar -3 becomes 0. A negative limit counts as 0,
    // since std::clamp needs its bounds in order.
    bar = std::clamp<qint64>(bar, 0, std::max<qint64>(listenableLimit(), 0));
    // A new listening calls off a return in progress. The imitation drops its own due time in
    // listenFrom.
    if (reviewReturning_ || reviewReturnDue_) {
        setReviewReturning(std::nullopt);
        setReviewReturnDue(std::nullopt);
        report(review_, false);
    }
    if (mock_) {
        mock_->listenFrom(bar);
        return;
    }
    client_.actWithReply(QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), bar}},
                         [self = QPointer(this)](int status, const QString& body) {
                             if (self) {
                                 self->reviewReplyFailed(QStringLiteral("Listen"), status, body);
                             }
                         });
}

void Review::exitReview() {
    if (!review_.active) {
        return;
    }
    const double now = client_.now();
    // A return under way is not restarted, unless it is overdue while the
    // engine still says it is listening: then "exit" may go again, so Return
    // and the play key are never dead.
    if (reviewReturning_ && !(reviewReturnDue_ && now > *reviewReturnDue_ + returnGrace)) {
        return;
    }
    ++generation_;
    setReviewConfirm(std::nullopt);
    // The frontier is a first guess at the landing bar; the engine's reply may replace it below.
    reviewReturnTo_ = review_.frontier;
    setReviewReturnLabel(returnLabelFor(review_.frontier));
    setReviewReturning(now);
    sawReturning_ = false;
    // Set before the imitation is asked to return, as scheduleReturn reads this due time.
    setReviewReturnDue(returnDueFrom(now));
    report(review_, true);
    if (mock_) {
        mock_->scheduleReturn();
        return;
    }
    client_.actWithReply(
        QStringLiteral("review"), QStringLiteral("exit"),
        [self = QPointer(this), started = now](int status, const QString& body) {
            if (!self) {
                return;
            }
            if (self->reviewReplyFailed(QStringLiteral("Back to the end"), status, body)) {
                // Abandoned, unless a newer return has begun meanwhile.
                if (self->reviewReturning_ == started) {
                    // The start time identifies the return, so a late failure cannot end one begun
                    // after it.
                    self->endReturn(self->review_);
                }
                return;
            }
            // The return may be over before the reply arrives, and its bar is then ignored. A
            // reply without a usable bar leaves the first guess in place.
            if (!self->reviewReturning_) {
                return;
            }
            if (const auto reply = replyObject(body)) {
                if (const auto bar = replyBar(*reply, QStringLiteral("return_bar"),
                                              self->client_.map().songBars)) {
                    self->reviewReturnTo_ = *bar;
                }
            }
        });
}

// ---- Branching with a key ----------------------------------------------------------------

void Review::reviewKeyPress(int index) {
    // Branching takes two presses of the same key: the first arms it, the second confirms. A
    // different key moves the arming to itself, and a complete song or a key outside the current
    // options is ignored.
    if (client_.songComplete() || index < 0 || index >= client_.optionList().size()) {
        return;
    }
    ++generation_;
    if (reviewConfirm_ == index) {
        confirmKeyBranch();
        return;
    }
    setReviewConfirm(index);
}

void Review::confirmKeyBranch() {
    if (!reviewConfirm_) {
        return;
    }
    const int index = *reviewConfirm_;
    setReviewConfirm(std::nullopt);
    client_.feedback()->bumpKeyHit(index); // flashes the key; a new generation
    // Read after the flash, which raises generation_ itself; a value taken earlier would make this
    // branch cancel its own key press.
    const quint64 generation = generation_;
    if (mock_) {
        branchFromMockReview(0, true, index);
        return;
    }
    postBranch(generation, [self = QPointer(this), index, generation] {
        if (self) {
            self->pressAfterBranch(index, 0, generation);
        }
    });
}

void Review::postBranch(quint64 generation, std::function<void()> next) {
    // The next step runs only if nothing newer has begun while the reply was on its way. An empty
    // next means the branch is the whole job.
    client_.actWithReply(QStringLiteral("review"), QStringLiteral("branch"),
                         [self = QPointer(this), generation,
                          next = std::move(next)](int status, const QString& body) {
                             if (!self ||
                                 self->reviewReplyFailed(QStringLiteral("Branch"), status, body)) {
                                 return;
                             }
                             if (next && self->generation_ == generation) {
                                 next();
                             }
                         });
}

void Review::branchAtBar(qint64 bar) {
    if (mock_) {
        branchFromMockReview(bar, false, std::nullopt);
        return;
    }
    // The bar is sent first and the branch only after that reply succeeds, so a refused bar does
    // not lead to a branch somewhere else.
    const quint64 generation = generation_;
    client_.actWithReply(QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), bar}},
                         [self = QPointer(this), generation](int status, const QString& body) {
                             if (!self ||
                                 self->reviewReplyFailed(QStringLiteral("Branch"), status, body)) {
                                 return;
                             }
                             if (self->generation_ == generation) {
                                 self->postBranch(generation, {});
                             }
                         });
}

void Review::pressAfterBranch(int index, int attempt, quint64 generation) {
    if (generation != generation_) {
        return; // CLEAR, another press or a new listening came in between
    }
    client_.actWithReply(
        QStringLiteral("press"), index,
        [self = QPointer(this), index, attempt, generation](int status, const QString& body) {
            if (!self) {
                return;
            }
            // The verdict weighs the answer together with the attempt number, which starts at 0
            // and rises by one per retry.
            const PressRetryVerdict verdict = pressAfterBranchVerdict(status, body, attempt);
            switch (verdict.kind) {
            case PressRetryVerdict::Kind::Done:
                return;
            case PressRetryVerdict::Kind::Retry:
                // The retry passes the generation check at the top again, so a CLEAR during the
                // wait ends it.
                self->client_.timeBase().schedule(
                    branchRetrySeconds, *self, [self, index, attempt, generation] {
                        if (self) {
                            self->pressAfterBranch(index, attempt + 1, generation);
                        }
                    });
                return;
            case PressRetryVerdict::Kind::Toast:
                // A failed press that something newer has replaced is not shown. Index 2 is named
                // Key 3.
                if (generation == self->generation_) {
                    self->toast(QStringLiteral("Key ") + QString::number(index + 1),
                                verdict.detail);
                }
                return;
            }
        });
}

// ---- The imitation ---------------------------------------------------------------------------

void Review::branchFromMockReview(qint64 bar, bool takePosition, std::optional<int> key) {
    if (!mock_) {
        return;
    }
    if (takePosition) {
        bar = mock_->heardBar();
    }
    // This resumes an engine paused for the listening. The seek follows 0.2 s later and is dropped
    // if anything newer begins in that time.
    mock_->exit();
    const quint64 generation = generation_;
    client_.timeBase().schedule(
        mockSeekDelay, *this, [self = QPointer(this), bar, key, generation] {
            if (!self || self->generation_ != generation) {
                return;
            }
            self->client_.actWithReply(
                QStringLiteral("seek"), QJsonObject{{QStringLiteral("bar"), bar}},
                [self, key, generation](int, const QString& body) {
                    if (!self) {
                        return;
                    }
                    if (const auto reply = replyObject(body)) {
                        const QJsonValue ok = reply->value(QStringLiteral("ok"));
                        const QJsonValue error = reply->value(QStringLiteral("error"));
                        if (ok.isBool() && !ok.toBool() && error.isString()) {
                            self->toast(QStringLiteral("Branch"), error.toString());
                        }
                    }
                    if (key) {
                        // The press shares the retry path of a real branch, including its
                        // generation check.
                        self->pressAfterBranch(*key, 0, generation);
                    }
                });
        });
}

void Review::endMockReview() {
    // An engine paused for the listening stays paused after CLEAR, which is why exit is not called
    // directly here.
    if (mock_ && mock_->active()) {
        mock_->endForClear();
    }
}

void Review::toggleMockReview() {
    if (mock_ && mock_->active()) {
        mock_->toggleRunning();
    }
}

// ---- Sections -----------------------------------------------------------------------------

std::optional<qint64> Review::nextSectionStart() const {
    return sections_->nextSectionStart();
}
void Review::backSection() {
    sections_->backSection();
}
void Review::forwardSection() {
    sections_->forwardSection();
}
QString Review::backSectionHelp() const {
    return sections_->backSectionHelp();
}
QString Review::forwardSectionHelp() const {
    return sections_->forwardSectionHelp();
}

} // namespace songmap
