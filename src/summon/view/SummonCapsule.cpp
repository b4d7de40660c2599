/*
 * Paints the capsule button from a cached picture of its still layers plus a moving band of light.
 * Each tick reads the time once, derives the sheen's place and the pending values from it, then
 * signals and asks for a repaint. The ticker runs only while the item is running and in a window;
 * changes of client or pending times tick at once, so the values are right even at rest.
 */
#include "summon/view/SummonCapsule.h"

#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "summon/view/PanelTexts.h"
#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>

namespace summon {

namespace {

// The sheen's frames while the song rests: at most 30 a second.
constexpr int restingFrameMs = 33;

// A corner radius of half the height makes both ends half circles, provided the rectangle is at
// least as wide as it is high.
QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double r = rect.height() / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

// QML may hand over an undefined, null or non-numeric value; each becomes no time, so it is not
// mistaken for time 0.
std::optional<double> optionalTime(const QVariant& value) {
    bool ok = false;
    const double t = value.toDouble(&ok);
    if (!value.isValid() || value.isNull() || !ok) {
        return std::nullopt;
    }
    return t;
}

} // namespace

SummonCapsule::SummonCapsule(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] { tick(); }) {
    setAntialiasing(true);
    ticker_.setInterval(restingFrameMs);
    // Gives the sheen and pending values a first state before any client, window or property
    // arrives.
    tick();
}

engine::EngineClient* SummonCapsule::client() const {
    return client_;
}

void SummonCapsule::setClient(engine::EngineClient* client) {
    if (client != client_) {
        client_ = client;
        emit clientChanged();
        tick();
    }
}

void SummonCapsule::setHovered(bool hovered) {
    if (hovered_ != hovered) {
        hovered_ = hovered;
        emit hoveredChanged();
        // A repaint is enough here: paint sees that the cached layers were made for the other
        // hover state and makes them anew.
        update();
    }
}

void SummonCapsule::setRunning(bool running) {
    if (running_ != running) {
        running_ = running;
        emit runningChanged();
        follow();
    }
}

void SummonCapsule::setEveryFrame(bool everyFrame) {
    if (everyFrame_ != everyFrame) {
        everyFrame_ = everyFrame;
        // An interval of 1 ms is shorter than a display frame, so in effect it holds none back.
        ticker_.setInterval(everyFrame ? 1 : restingFrameMs);
        emit everyFrameChanged();
    }
}

void SummonCapsule::setPendingSince(const QVariant& at) {
    if (pendingSince_ != at) {
        pendingSince_ = at;
        emit pendingChanged();
        tick();
    }
}

void SummonCapsule::setPendingDue(const QVariant& at) {
    if (pendingDue_ != at) {
        pendingDue_ = at;
        emit pendingChanged();
        tick();
    }
}

// While running, the sheen moves on with the window's frames (every one of
// them while the song moves, else at most 30 a second), in step with the
// display rather than beating against it from a timer of its own.
void SummonCapsule::follow() {
    // The window is handed over each time, as the item may have moved to another one or left its
    // window since the last call.
    ticker_.setWindow(window());
    if (running_ && window() != nullptr) {
        ticker_.start();
    } else {
        ticker_.stop();
    }
    // Runs after a stop too, so the face is brought up to date once before it rests.
    tick();
}

void SummonCapsule::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Qt sends this change when the item enters or leaves a window, which can come after running
    // was set; without it the ticker would not start then.
    if (change == ItemSceneChange) {
        follow();
    }
}

void SummonCapsule::tick() {
    // Without a client the system's time keeps the sheen moving.
    const double now = client_ ? client_->now() : engine::secondsSinceReferenceDate();
    sheen_ = sheenPosition(now);
    // The start time alone decides whether a summon is pending; a missing due time is passed on as
    // such. With no start the ring is empty and the count is back at 4.
    if (const std::optional<double> since = optionalTime(pendingSince_)) {
        const PendingFace face = pendingFace(now, *since, optionalTime(pendingDue_));
        fraction_ = face.fraction;
        beats_ = face.beats;
    } else {
        fraction_ = 0;
        beats_ = 4;
    }
    ++frames_;
    emit frameChanged();
    update();
}

QImage SummonCapsule::paintLayers(const QSize& size, double scale, bool hovered) {
    // The image has device pixels, but the ratio set below lets the painting use item units: 200
    // by 50 at scale 2 is 400 by 100 pixels.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, size.width(), size.height());
    const QPainterPath shape = capsule(rect);

    // Base and tint, leading to trailing.
    QLinearGradient base(rect.topLeft(), rect.topRight());
    base.setColorAt(0, ui::color24(0x1B6F92));
    base.setColorAt(0.5, ui::color24(0x3A3F9E));
    base.setColorAt(1, ui::color24(0x4A2F8E));
    painter.fillPath(shape, base);
    const double tint = hovered ? 0.42 : 0.3;
    QLinearGradient tinted(rect.topLeft(), rect.topRight());
    tinted.setColorAt(0, ui::color24(ui::rgb::cyan, tint));
    tinted.setColorAt(1, ui::color24(ui::rgb::violet, tint));
    painter.fillPath(shape, tinted);

    // Shade, top to bottom.
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    shade.setColorAt(0, ui::whiteOpacity(0.14));
    shade.setColorAt(0.5, ui::whiteOpacity(0));
    shade.setColorAt(1, ui::color24(ui::rgb::ink, 0.25));
    painter.fillPath(shape, shade);

    // Rim, inside the edge.
    QLinearGradient rim(rect.topLeft(), rect.topRight());
    rim.setColorAt(0, ui::color24(0xB8F4FF, 0.9));
    rim.setColorAt(0.5, ui::color24(ui::rgb::cyan, 0.7));
    rim.setColorAt(1, ui::color24(ui::rgb::violet, 0.8));
    painter.setPen(QPen(QBrush(rim), 1.2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.2 pen, so the rim stays within the filled shape.
    painter.drawPath(capsule(rect.adjusted(0.6, 0.6, -0.6, -0.6)));
    return image;
}

void SummonCapsule::paintSheen(QPainter& painter, const QRectF& rect, double x) {
    // Keeps the band's stops strictly between the fixed ones at 0 and 1, since QGradient rejects
    // positions outside that range. For x = 0.5 the stops are 0.38, 0.5 and 0.62.
    const auto clamp = [](double v) { return std::clamp(v, 0.001, 0.998); };
    QLinearGradient band(rect.topLeft(), rect.topRight());
    band.setColorAt(0, Qt::transparent);
    band.setColorAt(clamp(x - 0.12), ui::whiteOpacity(0));
    band.setColorAt(clamp(x), ui::whiteOpacity(0.22));
    band.setColorAt(clamp(x + 0.12), ui::whiteOpacity(0));
    band.setColorAt(1, Qt::transparent);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Plus adds the band's light to the colours beneath. The save and restore around it keep this
    // mode from reaching later drawing.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.fillPath(capsule(rect), band);
    painter.restore();
}

void SummonCapsule::paint(QPainter* painter) {
    const QSize size(qRound(width()), qRound(height()));
    if (size.isEmpty()) {
        return;
    }
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The cache is compared in device pixels, using the same product as paintLayers, so a new
    // size, a new screen scale or a hover change rebuilds it. Other frames only draw the image and
    // the band.
    if (layers_.isNull() || layers_.size() != size * scale || layersHovered_ != hovered_) {
        layers_ = paintLayers(size, scale, hovered_);
        layersHovered_ = hovered_;
    }
    painter->drawImage(QPointF(0, 0), layers_);
    // The band lies outside the capsule for part of the sweep: nothing to add.
    if (sheen_ > -0.12 && sheen_ < 1.12) {
        paintSheen(*painter, QRectF(0, 0, width(), height()), sheen_);
    }
}

} // namespace summon
