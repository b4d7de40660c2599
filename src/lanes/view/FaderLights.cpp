#include "lanes/view/FaderLights.h"

#include "lanes/view/FaderPill.h"
#include "ui/Colors.h"
#include "ui/SoftGlowItem.h"

#include <QPainter>
#include <QQuickPaintedItem>

namespace lanes {

namespace {

// A child that shows light only: no pointer, no hover.
template <typename Item> Item* lightOf(FaderPill* pill, double z) {
    auto* item = new Item(pill);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    item->setZ(z);
    return item;
}

} // namespace

// The knob: a white capsule (half white without a mixer) under a veil of the
// lane's colour.
class FaderKnob : public QQuickPaintedItem {
public:
    explicit FaderKnob(QQuickItem* parent)
        : QQuickPaintedItem(parent) {
        setAntialiasing(true);
    }

    void setLook(const QColor& lane, bool mixable) {
        if (lane != lane_ || mixable != mixable_) {
            lane_ = lane;
            mixable_ = mixable;
            update();
        }
    }

    void paint(QPainter* painter) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QRectF capsule(0, 0, width(), height());
        const double r = height() / 2;
        painter->setBrush(QColor::fromRgbF(1, 1, 1, mixable_ ? 0.96F : 0.5F));
        painter->drawRoundedRect(capsule, r, r);
        painter->setBrush(ui::withAlpha(lane_, 0.35));
        painter->drawRoundedRect(capsule, r, r);
    }

private:
    QColor lane_;
    bool mixable_ = true;
};

FaderLights::FaderLights(FaderPill* pill)
    : QObject(pill)
    , pill_(pill)
    , halo_(lightOf<ui::SoftGlowItem>(pill, -1))
    , knobGlow_(lightOf<ui::SoftGlowItem>(pill, 1))
    , knobEdge_(lightOf<ui::SoftGlowItem>(pill, 1))
    , knob_(lightOf<FaderKnob>(pill, 1)) {
    halo_->setObjectName(QStringLiteral("faderHalo"));
    knobGlow_->setObjectName(QStringLiteral("faderKnobGlow"));
    knob_->setObjectName(QStringLiteral("faderKnob"));
    follow();
}

void FaderLights::follow() {
    if (!pill_ || !halo_ || !knobGlow_ || !knobEdge_ || !knob_) {
        return;
    }
    const FaderPill& pill = *pill_;
    const QColor lane = pill.shownColor();
    const double opacity = pill.shownOpacity();

    // The halo: the lane's colour at 0.16 around the pill while it is heard.
    halo_->setSize(pill.size());
    halo_->setCornerRadius(pill.cornerRadius());
    halo_->setDeviation(4);
    halo_->setColor(ui::withAlpha(lane, pill.audible() ? 0.16 : 0));
    halo_->setOpacity(opacity);

    // The knob on the track line, wider while dragged, with a wide glow and
    // a tight one.
    const double kw = pill.dragging() ? 12 : 10;
    const QRectF knob(pill.knobX() - kw / 2, pill.trackY() - 2, kw, 4);
    for (QQuickItem* item :
         {static_cast<QQuickItem*>(knobGlow_.data()), static_cast<QQuickItem*>(knobEdge_.data()),
          static_cast<QQuickItem*>(knob_.data())}) {
        item->setPosition(knob.topLeft());
        item->setSize(knob.size());
        item->setOpacity(opacity);
    }
    knobGlow_->setCornerRadius(2);
    knobGlow_->setDeviation(pill.dragging() ? 3.5 : 2);
    knobGlow_->setColor(ui::withAlpha(lane, 0.95));
    knobEdge_->setCornerRadius(2);
    knobEdge_->setDeviation(0.5);
    knobEdge_->setColor(ui::withAlpha(lane, 0.5));
    knob_->setLook(lane, pill.mixable());
}

} // namespace lanes
