/*
 * Paints a border with light around it that fades after feedback arrives. Setters that affect the
 * fade go through follow(), which starts or stops the timer and runs tick() at once. tick() turns
 * the time since the feedback into a strength, and paint() derives widths and opacities from it.
 */
#include "summon/view/FeedbackGlow.h"

#include "engine/model/EngineClient.h"
#include "ui/Colors.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace summon {

namespace {

constexpr double glowCornerRadius = 14;
constexpr int frameMs = 33;

} // namespace

FeedbackGlow::FeedbackGlow(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    timer_.setInterval(frameMs);
    connect(&timer_, &QTimer::timeout, this, &FeedbackGlow::tick);
}

engine::EngineClient* FeedbackGlow::client() const {
    return client_;
}

void FeedbackGlow::setClient(engine::EngineClient* client) {
    if (client == client_) {
        return;
    }
    client_ = client;
    emit lookChanged();
    follow();
}

void FeedbackGlow::setUnsure(bool unsure) {
    if (unsure_ != unsure) {
        unsure_ = unsure;
        emit lookChanged();
        follow();
    }
}

void FeedbackGlow::setGlowing(bool glowing) {
    if (glowing_ != glowing) {
        glowing_ = glowing;
        emit lookChanged();
        follow();
    }
}

void FeedbackGlow::setFeedbackAt(const QVariant& at) {
    if (feedbackAt_ != at) {
        feedbackAt_ = at;
        emit lookChanged();
        follow();
    }
}

void FeedbackGlow::setMargin(double margin) {
    if (margin_ != margin) {
        margin_ = margin;
        emit lookChanged();
        update();
    }
}

// Unsure feedback swells and fades as half a sine wave: 0 at the start, 1 at 0.8 s, 0 from 1.6 s
// on. Other feedback starts at 1 and falls evenly, to 0.5 at 1.3 s and 0 at 2.6 s; a time before
// the start counts as the start.
double FeedbackGlow::strengthAt(bool unsure, double t) {
    if (unsure) {
        return t >= 0 && t < 1.6 ? std::sin(std::min(t / 1.6, 1.0) * std::numbers::pi) : 0.0;
    }
    return std::max(0.0, 1.0 - std::max(t, 0.0) / 2.6);
}

void FeedbackGlow::follow() {
    if (glowing_ && client_) {
        if (!timer_.isActive()) {
            timer_.start();
        }
    } else {
        timer_.stop();
    }
    tick();
}

void FeedbackGlow::tick() {
    // Late enough for both curves to give 0, so without a glow or a client only the resting border
    // is left.
    double t = 99;
    if (glowing_ && client_) {
        bool ok = false;
        const double at = feedbackAt_.toDouble(&ok);
        // A feedback time that is no number is treated as long past.
        t = ok && feedbackAt_.isValid() ? client_->now() - at : 1e9;
    }
    const double e = strengthAt(unsure_, t);
    if (e != strength_) {
        strength_ = e;
        emit strengthChanged();
    }
    // Repaints even when the strength holds, since a change of `unsure_` alters colour and width
    // by itself.
    update();
}

void FeedbackGlow::paint(QPainter* painter) {
    const double e = strength_;
    const QColor colour = ui::color24(unsure_ ? ui::rgb::pink : ui::rgb::aqua, 1);
    const double line = unsure_ ? 1.2 + 1.2 * e : 1 + 1.2 * e;
    // At rest the border stays visible: unsure goes from 0.28 to 0.62, the other from 0.18 to 0.8.
    const double alpha = unsure_ ? (0.32 + 0.68 * e) * 0.5 + 0.12 : 0.18 + 0.62 * e;
    // The margin leaves room around the card for the light to spread.
    const QRectF card(margin_, margin_, width() - 2 * margin_, height() - 2 * margin_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The light around the border: wider, fainter strokes, the small one
    // first.
    if (e > 0.001) {
        const double nearLight = (unsure_ ? 0.75 : 0.7) * e;
        const double farLight = (unsure_ ? 0.35 : 0.3) * e;
        const double nearRadius = unsure_ ? 14 : 12;
        const double farRadius = unsure_ ? 30 : 26;
        for (const auto& [radius, strength] :
             {std::pair{nearRadius, nearLight}, std::pair{farRadius, farLight}}) {
            constexpr int rings = 6;
            // Goes from the widest stroke to the narrowest, each more opaque: the outermost gets
            // 1/36 of the strength, the innermost 1/6. They overlap at the border, so the light
            // builds up there and thins outwards.
            for (int i = rings; i >= 1; --i) {
                const double spread = radius * i / rings;
                QColor c = colour;
                c.setAlphaF(static_cast<float>(strength / rings * (1.0 - (i - 1.0) / rings)));
                painter->setPen(QPen(c, line + spread));
                painter->drawRoundedRect(card.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                                         glowCornerRadius, glowCornerRadius);
            }
        }
    }
    QColor stroke = colour;
    stroke.setAlphaF(static_cast<float>(alpha));
    painter->setPen(QPen(stroke, line));
    painter->drawRoundedRect(card.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                             glowCornerRadius - line / 2, glowCornerRadius - line / 2);
}

} // namespace summon
