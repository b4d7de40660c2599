#include "SweepBar.h"

#include "ui/FrameClock.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace library {

namespace {

constexpr double period = 1.6;
constexpr double capsuleWidth = 80;
constexpr int frameMs = 1000 / 30;
// Seconds between 1970-01-01 and 2001-01-01.
constexpr double referenceDateOffset = 978307200.0;

double secondsSince2001() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
}

} // namespace

SweepBar::SweepBar(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_(new ui::FrameTicker(
          [this] {
              ++frames_;
              emit framesChanged();
              update();
          },
          this)) {
    setAntialiasing(true);
    ticker_->setInterval(frameMs);
    connect(this, &QQuickItem::visibleChanged, this, &SweepBar::follow);
}

SweepBar::~SweepBar() = default;

void SweepBar::setRunning(bool running) {
    if (running_ != running) {
        running_ = running;
        emit runningChanged();
        follow();
    }
}

void SweepBar::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit colorChanged();
        update();
    }
}

void SweepBar::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        ticker_->setWindow(data.window);
        follow();
    }
    QQuickPaintedItem::itemChange(change, data);
}

void SweepBar::follow() {
    if (running_ && isVisible()) {
        ticker_->start();
    } else {
        ticker_->stop();
    }
}

double SweepBar::sweepOffset(double seconds, double width) {
    const double p = std::fmod(seconds, period);
    const double phase = p < 0 ? p + period : p;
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
    const double x = sweepOffset(secondsSince2001(), w);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(x, 0, capsuleWidth, h), h / 2, h / 2);
    painter->fillPath(capsule, color_);
}

} // namespace library
