/*
 * Slides a capsule across a rounded track, working out its place from the clock at each paint. No
 * position is kept between frames, so late or dropped frames never slow the sweep.
 */
#include "SweepBar.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace library {

namespace {

constexpr double period = 1.6;
constexpr double capsuleWidth = 80;
constexpr int frameMs = 1000 / 30;

} // namespace

SweepBar::SweepBar(QQuickItem* parent)
    : ui::TickingItem(frameMs, parent) {
    // Matches the initial `running_`; setRunning ignores an unchanged value and so would not stop
    // the ticking.
    setTicking(false);
}

void SweepBar::setRunning(bool running) {
    if (running_ != running) {
        running_ = running;
        emit runningChanged();
        setTicking(running);
    }
}

void SweepBar::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit colorChanged();
        update();
    }
}

double SweepBar::sweepOffset(double seconds, double width) {
    // fmod keeps the sign of its input, so times before the epoch need one period added.
    const double p = std::fmod(seconds, period);
    const double phase = p < 0 ? p + period : p;
    // For a width of 200, phase 0 gives -80, 0.8 gives 60, and the end nears 200.
    return phase / period * (width + capsuleWidth) - capsuleWidth;
}

void SweepBar::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
    painter->setClipPath(clip);
    const double x = sweepOffset(now(), w);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(x, 0, capsuleWidth, h), h / 2, h / 2);
    painter->fillPath(capsule, color_);
}

} // namespace library
