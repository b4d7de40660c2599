#pragma once

#include "play/view/ControlItem.h"

#include <optional>

namespace play {

// A control that acts on a single click (press and release on its hit
// shape, however long the press): `clicked` is emitted at once, then the face
// springs down and back, whether or not the surface is in motion.
class ButtonItem : public play::ControlItem {
    Q_OBJECT
    // The scale while pressed (0.93 for the round buttons).
    Q_PROPERTY(double downScale READ downScale WRITE setDownScale NOTIFY downScaleChanged)
    // How far the press feedback is in now (tests).
    Q_PROPERTY(double pressDepth READ currentPressDepth)

public:
    explicit ButtonItem(QQuickItem* parent = nullptr);

    double downScale() const { return downScale_; }
    void setDownScale(double scale);
    // The face's scale at frame time t.
    double pressScaleAt(double t) const;
    // How far the press feedback is in at t: 0 at rest, about 1 fully down.
    double pressDepthAt(double t) const;
    double currentPressDepth() const { return pressDepthAt(now()); }

signals:
    void clicked();
    void downScaleChanged();

protected:
    bool responding(double t) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    // Scales the painter about the face's centre by the press scale.
    void applyPressScale(QPainter* painter, double t) const;
    // Called after the click's signal; the press animation starts.
    void startPressFeedback();

private:
    double downScale_ = 0.93;
    bool pressing_ = false;
    std::optional<double> clickedAt_;
};

} // namespace play
