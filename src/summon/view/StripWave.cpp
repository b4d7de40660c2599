/*
 * Configures the base wave item with a fixed look and colour; the live flag then switches only the
 * glow's opacity between two levels.
 */
#include "summon/view/StripWave.h"

#include "ui/Theme.h"

namespace summon {

namespace {

constexpr double restingGlow = 0.08;
constexpr double liveGlow = 0.16;

} // namespace

const ui::WaveItem::Look StripWave::look = [] {
    Look made;
    made.places = 40;
    made.barShare = 0.55;
    made.shortest = 1.5;
    made.gain = 1.4;
    made.span = 0.6;
    made.radius = 0.8;
    made.glowReach = QSizeF(1.5, 2);
    // Must be the resting level, because live_ starts false and setLive does nothing until the
    // flag changes.
    made.glowOpacity = restingGlow;
    made.glowPerBar = true;
    made.lineColor = ui::Theme::aqua();
    made.lineColor.setAlphaF(0.25F);
    return made;
}();

StripWave::StripWave(QQuickItem* parent)
    : ui::WaveItem(look, parent) {
    setColor(ui::Theme::aqua());
}

void StripWave::setLive(bool live) {
    if (live_ != live) {
        live_ = live;
        setGlowOpacity(live ? liveGlow : restingGlow);
    }
}

} // namespace summon
