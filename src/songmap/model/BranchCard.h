#pragma once

#include "songmap/model/ReviewRecords.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
class PlayActions;
} // namespace engine

namespace songmap {

class Review;

// The map's "branch here?" card and what a click on the map does: listen
// from a bar, ask for a branch there (⌥), or set the length / say the song
// is not there yet beyond the composed bars. A confirmed card branches
// while listening back, seeks otherwise, or takes a ghost take.
class BranchCard final : public QObject {
    Q_OBJECT

    Q_PROPERTY(QVariant mapConfirm READ mapConfirmValue NOTIFY mapConfirmChanged)

public:
    // Branches onto a ghost take (the lanes feature's take branch).
    using TakeBranch = std::function<void(const GhostTake& ghost)>;

    BranchCard(Review& review, engine::EngineClient& client, engine::PlayActions& play);

    // Replaces the plain "take_branch" request (which has no feedback).
    void setTakeBranch(TakeBranch takeBranch) { takeBranch_ = std::move(takeBranch); }

    const std::optional<MapBranchConfirm>& mapConfirm() const { return mapConfirm_; }
    QVariant mapConfirmValue() const;
    void clear() { setMapConfirm(std::nullopt); }

    void askMapBranch(qint64 bar, std::optional<qint64> step);
    Q_INVOKABLE void askMapBranch(qint64 bar, const QVariant& step);
    Q_INVOKABLE void askGhostBranch(const songmap::GhostTake& ghost, qint64 bar);
    void confirmMapBranch(qint64 bar, std::optional<qint64> step);
    Q_INVOKABLE void confirmMapBranch(qint64 bar, const QVariant& step);
    // Return's form: the pending card's bar and step; nothing without a card.
    Q_INVOKABLE void confirmPendingMapBranch();
    void mapClickBar(qint64 bar, std::optional<qint64> step, bool option);
    Q_INVOKABLE void mapClickBar(qint64 bar, const QVariant& step, bool option);

signals:
    void mapConfirmChanged();

private:
    void setMapConfirm(std::optional<MapBranchConfirm> confirm);
    void plainTakeBranch(const GhostTake& ghost);

    Review& review_;
    engine::EngineClient& client_;
    engine::PlayActions& play_;
    TakeBranch takeBranch_;
    std::optional<MapBranchConfirm> mapConfirm_;
};

} // namespace songmap
