#pragma once

#include "play/model/ClearHold.h"
#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QVariant>
#include <memory>

namespace play {

// CLEAR: the label ("CLEAR", or "HOLD" after a short click) over a 50 pt
// round button. A press held for 0.3 s emits `clearRequested` once (the ring
// fills meanwhile); every change of `hits` flashes the ring for 0.6 s.
class ClearButtonItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY lookChanged)
    Q_PROPERTY(int hits READ hits WRITE setHits NOTIFY lookChanged)
    // A hold progress forced by the test hooks; undefined in normal use.
    Q_PROPERTY(QVariant debugHold READ debugHoldValue WRITE setDebugHold NOTIFY lookChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY stateChanged)
    Q_PROPERTY(double ring READ currentRing NOTIFY stateChanged)
    // The round button in the item (its hit area).
    Q_PROPERTY(QRectF buttonRect READ buttonRect NOTIFY lookChanged)

public:
    explicit ClearButtonItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    bool active() const { return active_; }
    void setActive(bool active);
    int hits() const { return hits_; }
    void setHits(int hits);
    QVariant debugHoldValue() const;
    void setDebugHold(const QVariant& hold);
    QString labelText() const;
    double currentRing() const;

    // The round button's circle (item coordinates).
    QRectF buttonRect() const;

signals:
    void clearRequested();
    void lookChanged();
    void stateChanged();

protected:
    bool responding(double t) const override;
    bool hits(const QPointF& point) const override;
    void clientAttached() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void changed();

    bool active_ = false;
    std::optional<int> hitsSeen_;
    int hits_ = 0;
    std::optional<double> debugHold_;
    std::unique_ptr<ClearHold> hold_;
    paint::ShadowCache shadows_;
};

} // namespace play
