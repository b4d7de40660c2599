#pragma once

#include "engine/model/PlayCounts.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <optional>

namespace engine {

// What the play controls show of the player's own touches, apart from the
// engine's state: hit counters that views animate on (each bump notifies),
// and the holds and hover the test hooks drive. Owned by the client.
class PlayFeedback : public QObject {
    Q_OBJECT

    Q_PROPERTY(QList<int> keyHits READ keyHits NOTIFY keyHitsChanged)
    Q_PROPERTY(QList<int> padHits READ padHits NOTIFY padHitsChanged)
    Q_PROPERTY(int undoHits READ undoHits NOTIFY undoHitsChanged)
    Q_PROPERTY(int clearHits READ clearHits NOTIFY clearHitsChanged)
    Q_PROPERTY(QVariant debugHover READ debugHoverValue NOTIFY debugHoverChanged)
    Q_PROPERTY(QVariant debugClearHold READ debugClearHoldValue NOTIFY debugClearHoldChanged)
    Q_PROPERTY(QVariant debugRemoveHold READ debugRemoveHoldValue NOTIFY debugRemoveHoldChanged)

public:
    explicit PlayFeedback(QObject* parent = nullptr);

    const QList<int>& keyHits() const { return keyHits_; }
    const QList<int>& padHits() const { return padHits_; }
    int undoHits() const { return undoHits_; }
    int clearHits() const { return clearHits_; }
    std::optional<qint64> debugHover() const { return debugHover_; }
    std::optional<double> debugClearHold() const { return debugClearHold_; }
    std::optional<double> debugRemoveHold() const { return debugRemoveHold_; }

    // Hit counters only grow; each bump notifies. Indexes outside the keys or
    // pads are ignored.
    void bumpKeyHit(int index);
    void bumpPadHit(int index);
    void bumpUndoHits();
    void bumpClearHits();

    // Change-only.
    void setDebugHover(std::optional<qint64> hover);
    void setDebugClearHold(std::optional<double> hold);
    void setDebugRemoveHold(std::optional<double> hold);

    QVariant debugHoverValue() const;
    QVariant debugClearHoldValue() const;
    QVariant debugRemoveHoldValue() const;

signals:
    void keyHitsChanged();
    void padHitsChanged();
    void undoHitsChanged();
    void clearHitsChanged();
    void debugHoverChanged();
    void debugClearHoldChanged();
    void debugRemoveHoldChanged();

private:
    QList<int> keyHits_ = QList<int>(keyCount, 0);
    QList<int> padHits_ = QList<int>(padCount, 0);
    int undoHits_ = 0;
    int clearHits_ = 0;
    std::optional<qint64> debugHover_;
    std::optional<double> debugClearHold_;
    std::optional<double> debugRemoveHold_;
};

} // namespace engine
