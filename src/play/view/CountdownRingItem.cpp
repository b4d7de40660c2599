/*
 * Turns the engine clock into a ring face and repaints when that face changes. refresh() reads the
 * client's clock and transport into face_ and tooltip_, and paint() draws only from what was
 * stored there. updateTimeline() decides whether the ticker calls refresh() frame by frame; client
 * signals, visibility, scene and motion changes go through both, so a still ring also follows the
 * client.
 */
#include "play/view/CountdownRingItem.h"

#include "ui/ThemeFont.h"

#include <QPainter>

namespace play {

CountdownRingItem::CountdownRingItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , numeralFont_(ui::themeFont({false, true, false, 11, ui::FontWeight::semibold}))
    , ticker_([this] { refresh(); }) {
    setAntialiasing(true);
    refresh();
}

void CountdownRingItem::setClient(engine::EngineClient* client) {
    if (client_ == client) {
        return;
    }
    // Without this the previous client would go on driving the ring, since its connections name
    // this item as receiver.
    for (const QMetaObject::Connection& connection : std::as_const(clientConnections_)) {
        disconnect(connection);
    }
    clientConnections_.clear();
    client_ = client;
    if (client_) {
        const auto follow = [this] {
            refresh();
            updateTimeline();
        };
        clientConnections_ << connect(client_, &engine::EngineClient::transportChanged, this,
                                      follow)
                           << connect(client_, &engine::EngineClient::runningChanged, this, follow);
    }
    emit clientChanged();
    refresh();
    updateTimeline();
}

void CountdownRingItem::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit colorChanged();
        update();
    }
}

void CountdownRingItem::setMotion(bool motion) {
    if (motion_ != motion) {
        motion_ = motion;
        emit motionChanged();
        refresh();
        updateTimeline();
    }
}

void CountdownRingItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        refresh();
        updateTimeline();
    }
}

void CountdownRingItem::updateTimeline() {
    // The ticker gets its window before it can start. It is started or stopped only when the
    // answer differs from its present state, so animatingChanged fires once per real change.
    ticker_.setWindow(window());
    const bool run =
        client_ && motion_ && isVisible() && window() && ringAnimates(client_->transport());
    if (run != ticker_.isActive()) {
        if (run) {
            ticker_.start();
        } else {
            ticker_.stop();
        }
        emit animatingChanged();
    }
}

void CountdownRingItem::refresh() {
    RingFace face;
    QString tip;
    if (client_) {
        const double t = client_->now();
        const engine::LiveClock& clock = client_->clock();
        const engine::LiveClock::Countdown countdown = clock.barCountdown(t);
        face = ringFace(countdown, clock.running, client_->transport());
        // The probe is fed before the comparison below, so it also counts ticks that leave the
        // picture unchanged.
        if (engine::TimingProbes* probes = client_->probes()) {
            probes->recordRingFrame(clock.running, clock.btnbBar, countdown.progress, t);
        }
        tip = ringTooltip(clock.running, client_->transport());
    } else {
        face = ringFace({}, false, QStringLiteral("stopped"));
        tip = ringTooltip(false, QStringLiteral("stopped"));
    }
    // Many ticks can give the same face; leaving here spares the repaint and the property
    // notifications. The colour is not part of the face, so setColor() asks for its own repaint.
    if (face == face_ && tip == tooltip_) {
        return;
    }
    face_ = face;
    tooltip_ = tip;
    emit faceChanged();
    update();
}

void CountdownRingItem::paint(QPainter* painter) {
    paintCountdownRing(*painter, QPointF(width() / 2, height() / 2), color_, face_, numeralFont_,
                       &symbols_);
}

} // namespace play
