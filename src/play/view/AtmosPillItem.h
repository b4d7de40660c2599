#pragma once

#include "play/model/Atmos.h"
#include "play/model/PressHold.h"
#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QPointer>
#include <memory>

namespace play {

// The ATMOS capsule: the wave symbol, "ATMOS" and, while the next texture
// waits, an arrow; it glows and pulses with the texture's state. A click
// calls atmosNext, a click with Alt or Meta held calls atmosOff, and a press
// held for 0.5 s calls atmosOff once (a pink ring fills meanwhile).
class AtmosPillItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(play::Atmos* atmos READ atmos WRITE setAtmos NOTIFY atmosChanged)
    Q_PROPERTY(QString pillState READ pillState NOTIFY lookChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY lookChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY lookChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY lookChanged)
    Q_PROPERTY(double capsuleWidth READ capsuleWidth NOTIFY lookChanged)

public:
    explicit AtmosPillItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    Atmos* atmos() const { return atmos_; }
    void setAtmos(Atmos* atmos);
    QString pillState() const;
    QString caption() const;
    QString tooltip() const;
    bool pressed() const { return hold_ && hold_->pressed(); }
    double capsuleWidth() const;

    // The gesture (tests drive it through mouse events).
    void pressBegan();
    void pressEnded(bool option);

signals:
    void atmosChanged();
    void lookChanged();

protected:
    bool animating(double t) const override;
    bool responding(double t) const override;
    bool hits(const QPointF& point) const override;
    void clientAttached() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void changed();
    QRectF capsule() const;

    QPointer<Atmos> atmos_;
    std::unique_ptr<PressHold> hold_;
    paint::ShadowCache shadows_;
};

} // namespace play
