/*
 * Holds at most one pending branch question and carries it out once confirmed. A map click is
 * sorted by bar: within the listenable limit it starts listening or, with option, opens the card;
 * beyond it the hint pill answers. Confirming clears the card first, then takes the ghost,
 * branches in the review, or seeks. The QVariant overloads only convert the step and pass on to
 * the typed ones.
 */
#include "songmap/model/BranchCard.h"

#include "engine/link/PlayActions.h"
#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "songmap/model/HintPill.h"
#include "songmap/model/Review.h"

#include <QJsonObject>

namespace songmap {

namespace {

// A null or undefined value from QML means no step, and so does one that does not convert to a
// number.
std::optional<qint64> optionalBar(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 bar = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(bar) : std::nullopt;
}

} // namespace

BranchCard::BranchCard(Review& review, engine::EngineClient& client, engine::PlayActions& play)
    : QObject(&review)
    , review_(review)
    , client_(client)
    , play_(play) {}

void BranchCard::setMapConfirm(std::optional<MapBranchConfirm> confirm) {
    engine::publishIfChanged(this, mapConfirm_, std::move(confirm), &BranchCard::mapConfirmChanged);
}

QVariant BranchCard::mapConfirmValue() const {
    return optionalValue(mapConfirm_);
}

void BranchCard::askMapBranch(qint64 bar, std::optional<qint64> step) {
    // The review's own confirmation is withdrawn first, so the two questions don't stand side by
    // side.
    review_.setReviewConfirm(std::nullopt);
    setMapConfirm(
        MapBranchConfirm{bar, step, review_.stepsAfterBar(bar), client_.now(), std::nullopt});
}

void BranchCard::askMapBranch(qint64 bar, const QVariant& step) {
    askMapBranch(bar, optionalBar(step));
}

void BranchCard::askGhostBranch(const GhostTake& ghost, qint64 bar) {
    review_.setReviewConfirm(std::nullopt);
    // Storing the ghost in the record is what later makes confirmMapBranch take it rather than
    // seek.
    setMapConfirm(
        MapBranchConfirm{bar, ghost.step, review_.stepsAfterBar(bar), client_.now(), ghost});
}

void BranchCard::confirmMapBranch(qint64 bar, std::optional<qint64> step) {
    // The card is copied before it is cleared, because the ghost is needed afterwards and
    // observers should already see the card gone.
    const std::optional<MapBranchConfirm> pending = mapConfirm_;
    setMapConfirm(std::nullopt);
    // A pending ghost wins over the bar and step passed in.
    if (pending && pending->ghost) {
        if (takeBranch_) {
            takeBranch_(*pending->ghost);
        } else {
            plainTakeBranch(*pending->ghost);
        }
        return;
    }
    // While listening back, the branch goes by bar alone and the step is not used.
    if (review_.review().active) {
        review_.branchAtBar(bar);
        return;
    }
    if (!step) {
        play_.seek(bar);
    } else {
        client_.act(QStringLiteral("seek"), QJsonObject{{QStringLiteral("step"), *step}});
    }
}

void BranchCard::confirmMapBranch(qint64 bar, const QVariant& step) {
    confirmMapBranch(bar, optionalBar(step));
}

void BranchCard::confirmPendingMapBranch() {
    if (mapConfirm_) {
        confirmMapBranch(mapConfirm_->bar, mapConfirm_->step);
    }
}

void BranchCard::plainTakeBranch(const GhostTake& ghost) {
    client_.act(QStringLiteral("take_branch"), QJsonObject{{QStringLiteral("step"), ghost.step},
                                                           {QStringLiteral("label"), ghost.label}});
}

void BranchCard::mapClickBar(qint64 bar, std::optional<qint64> step, bool option) {
    if (bar <= review_.listenableLimit()) {
        // A plain click never rewinds: on an engine that cannot listen back
        // it only says so (rewinding erases what follows, so it takes ⌥).
        if (option) {
            askMapBranch(bar, step);
        } else {
            review_.listenFromBar(bar);
        }
        return;
    }
    // Past the limit there is nothing to answer while listening back or once the song is complete.
    // With a limit of 8, bar 8 still listens and bar 9 gets here.
    if (review_.review().active || client_.songComplete()) {
        return;
    }
    if (option) {
        review_.hintPill()->setLengthFromMap(bar);
    } else {
        review_.hintPill()->hintNotThereYet(bar);
    }
}

void BranchCard::mapClickBar(qint64 bar, const QVariant& step, bool option) {
    mapClickBar(bar, optionalBar(step), option);
}

} // namespace songmap
