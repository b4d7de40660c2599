#pragma once

// The energy arc's side of the SUMMON panel: the handle being dragged, the
// engine's curve shown under the arc, the shape preset applied last, and the
// arc held on the song map over the engine's curve. The arc itself is part of
// the draft intent. Main thread only.

#include <QList>
#include <QObject>
#include <QVariant>
#include <optional>

namespace summon {

class SummonArc final : public QObject {
    Q_OBJECT

    // The index of the handle being dragged, or nothing.
    Q_PROPERTY(QVariant dragging READ draggingValue WRITE setDraggingValue NOTIFY draggingChanged)
    Q_PROPERTY(
        bool showMapEnergy READ showMapEnergy WRITE setShowMapEnergy NOTIFY showMapEnergyChanged)
    Q_PROPERTY(int shape READ shape WRITE setShape NOTIFY shapeChanged)

public:
    explicit SummonArc(QObject* parent);

    std::optional<qint64> dragging() const { return dragging_; }
    bool showMapEnergy() const { return showMapEnergy_; }
    int shape() const { return shape_; }

    void setDragging(std::optional<qint64> index);
    void setShowMapEnergy(bool show);
    void setShape(int shape);

    QVariant draggingValue() const;
    void setDraggingValue(const QVariant& index);

    // ---- Plain state (never notifies) ----------------------------------------

    // An arc the user set, drawn on the song map instead of the engine's
    // energy until the engine's intent catches up.
    std::optional<QList<double>> arcOverride;
    // Until when the override is held after a summon.
    std::optional<double> arcHoldUntil;

signals:
    void draggingChanged();
    void showMapEnergyChanged();
    void shapeChanged();

private:
    std::optional<qint64> dragging_;
    bool showMapEnergy_ = true;
    int shape_ = 0;
};

} // namespace summon
