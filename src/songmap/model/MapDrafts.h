#pragma once

#include "engine/model/TimeBase.h"
#include "songmap/model/MapDraftRecords.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
}

namespace songmap {

// The two requests the song map starts: a branch onto an earlier take
// ("take_branch") and a loop span dragged on the map ("loop"). Each keeps a
// short-lived record for the map to draw, stamped with the time it was made,
// so that a late reply or timer of a replaced request changes nothing.
class MapDrafts final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant branchFlash READ branchFlashValue NOTIFY branchFlashChanged)
    Q_PROPERTY(QVariant loopDraft READ loopDraftValue NOTIFY loopDraftChanged)

public:
    static constexpr double flashSeconds = 1.8;
    static constexpr double followUpInterval = 0.1;
    static constexpr int followUpChecks = 20;
    static constexpr double settleAfterSnap = 0.7;
    static constexpr double toastSeconds = 5;
    static constexpr qint64 maxLoopStart = 4095; // the last bar of the longest song
    static constexpr qint64 maxLoopBars = 16;
    static constexpr qint64 maxAppliedBars = 4096;

    explicit MapDrafts(engine::EngineClient& client, QObject* parent = nullptr);
    ~MapDrafts() override;
    MapDrafts(const MapDrafts&) = delete;
    MapDrafts& operator=(const MapDrafts&) = delete;

    // Branch onto the ghost take `label` of the engine's step `step`, shown
    // at map step `stepIndex`, label `labelIndex`.
    Q_INVOKABLE void takeBranch(qint64 stepIndex, qint64 step, const QString& label,
                                qint64 labelIndex);
    void handleTakeBranchReply(int status, const QString& body, double stamp);

    // Loop the span dragged on the map (bars, possibly fractional); the
    // engine loops whole bars and says when it snapped the request.
    Q_INVOKABLE void requestLoop(double start, double bars);
    void handleLoopReply(int status, const QString& body, double stamp, const LoopDraft& sent,
                         double requestedStart, double requestedBars);

    const std::optional<BranchFlash>& branchFlash() const { return branchFlash_; }
    const std::optional<LoopDraft>& loopDraft() const { return loopDraft_; }
    void setBranchFlash(const std::optional<BranchFlash>& flash);
    // The map writes its live drafts here while a shift-drag is under way.
    void setLoopDraft(const std::optional<LoopDraft>& draft);
    Q_INVOKABLE void setLiveLoopDraft(qint64 start, qint64 bars);
    // A drag that ends without a request takes its draft away.
    Q_INVOKABLE void clearLoopDraft() { setLoopDraft(std::nullopt); }

    QVariant branchFlashValue() const;
    QVariant loopDraftValue() const;

signals:
    void branchFlashChanged();
    void loopDraftChanged();

private:
    void followUpLoop(double stamp, int checks);
    engine::TimeBase::Handle schedule(double seconds, std::function<void()> task);

    engine::EngineClient& client_;
    std::optional<BranchFlash> branchFlash_;
    std::optional<LoopDraft> loopDraft_;
    QSet<engine::TimeBase::Handle> timers_;
};

} // namespace songmap
