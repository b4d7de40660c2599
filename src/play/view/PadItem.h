#pragma once

#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QColor>
#include <optional>

namespace play {

// One square pad: glass in the pad's colour, a glow from the bottom, the
// label and the key cap. When its hit counter moves (a click or its key
// alike) it flashes, whether or not the surface is in motion: the glow jumps
// to full and fades over 0.5 s, a light band sweeps across it in 0.45 s and
// it dips to 0.95 and springs back. Its whole square takes clicks.
class PadItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY lookChanged)
    Q_PROPERTY(QString keyCap READ keyCap WRITE setKeyCap NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(int hit READ hit WRITE setHit NOTIFY hitChanged)
    // The flash and sweep now (tests).
    Q_PROPERTY(double flash READ currentFlash NOTIFY hitChanged)

public:
    explicit PadItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString label() const { return label_; }
    void setLabel(const QString& label);
    QString keyCap() const { return keyCap_; }
    void setKeyCap(const QString& key);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int hit() const { return hit_; }
    void setHit(int hit);

    // The hit sequence at frame time t.
    double flashAt(double t) const;
    double sweepAt(double t) const;
    double scaleAt(double t) const;
    double currentFlash() const { return flashAt(now()); }

signals:
    void clicked();
    void lookChanged();
    void hitChanged();

protected:
    bool responding(double t) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    QString label_;
    QString keyCap_;
    QColor color_;
    std::optional<int> hitSeen_;
    int hit_ = 0;
    std::optional<double> hitAt_;
    bool pressing_ = false;
    paint::ShadowCache shadows_;
    paint::ShadowCache glows_;
    paint::FittedLine labelLine_;
};

} // namespace play
