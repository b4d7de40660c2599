#pragma once

#include <QObject>
#include <QPointer>

namespace ui {
class SoftGlowItem;
}

namespace lanes {

class FaderPill;
class FaderKnob;

// The fader's lights that reach past its pill: the halo of the lane's colour
// around the whole pill (under it) and the knob with its two glows (over it),
// as child items that take no pointer, so that they fade out beyond the
// pill's edges instead of being cut there while the pill answers the pointer
// inside its shape only.
class FaderLights : public QObject {
    Q_OBJECT

public:
    explicit FaderLights(FaderPill* pill);

    // Places and colours the lights after any change of the pill.
    void follow();

private:
    QPointer<FaderPill> pill_;
    QPointer<ui::SoftGlowItem> halo_;
    QPointer<ui::SoftGlowItem> knobGlow_;
    QPointer<ui::SoftGlowItem> knobEdge_;
    QPointer<FaderKnob> knob_;
};

} // namespace lanes
