#include "summon/view/SeedWave.h"

#include "ui/Theme.h"

#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace summon {

namespace {

QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

} // namespace

SeedWave::SeedWave(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SeedWave::lookChanged, this, [this] { update(); });
}

void SeedWave::setPeaks(const QList<double>& peaks) {
    if (peaks_ != peaks) {
        peaks_ = peaks;
        emit lookChanged();
    }
}

void SeedWave::setRecording(bool recording) {
    if (recording_ != recording) {
        recording_ = recording;
        emit lookChanged();
    }
}

QList<SeedWave::Bar> SeedWave::bars(const QList<double>& peaks, double w, double h) {
    QList<Bar> out;
    const qsizetype n = peaks.size();
    if (n == 0) {
        return out;
    }
    const double step = w / static_cast<double>(n);
    const double width = std::max(step * 0.6, 1.0);
    const double full = std::max(h - 2, 1.0);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double v = peaks.at(i);
        const double b = v >= 1 ? full : std::max((h - 2) * v, 1.0);
        out.append({QRectF(step * static_cast<double>(i), h / 2 - b / 2, width, b),
                    std::min(std::max(v, 0.0) * 1.6, 1.0) * 0.65 + 0.35});
    }
    return out;
}

void SeedWave::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    if (peaks_.isEmpty()) {
        painter->setPen(QPen(alpha(ui::Theme::aqua(), 0.3), 1));
        painter->drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
        return;
    }
    const QColor c = recording_ ? ui::Theme::pink() : ui::Theme::aqua();
    const QList<Bar> all = bars(peaks_, w, h);
    // One filled path for the glow and one per opacity step (of 0.05) for
    // the bars: a few fills instead of one per bar, each of which the raster
    // engine would hand out to its threads.
    const bool rounded = all.first().rect.width() >= 2;
    // Bars a pixel or two wide gain nothing from antialiasing but its cost.
    painter->setRenderHint(QPainter::Antialiasing, rounded);
    QMap<int, QPainterPath> steps;
    for (const Bar& bar : all) {
        QPainterPath& path = steps[static_cast<int>(std::lround(bar.opacity * 20))];
        if (rounded) {
            path.addRoundedRect(bar.rect, 0.6, 0.6);
        } else {
            path.addRect(bar.rect);
        }
    }
    // The glow: one outline around all bars (not a shape per bar, whose
    // overlaps the raster engine pays for dearly).
    QPolygonF halo;
    halo.reserve(all.size() * 4);
    for (const Bar& bar : all) {
        halo << QPointF(bar.rect.left() - 1.2, bar.rect.top() - 1.5)
             << QPointF(bar.rect.right() + 1.2, bar.rect.top() - 1.5);
    }
    for (auto bar = all.crbegin(); bar != all.crend(); ++bar) {
        halo << QPointF(bar->rect.right() + 1.2, bar->rect.bottom() + 1.5)
             << QPointF(bar->rect.left() - 1.2, bar->rect.bottom() + 1.5);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(alpha(c, 0.12));
    painter->drawPolygon(halo, Qt::WindingFill);
    for (auto step = steps.cbegin(); step != steps.cend(); ++step) {
        painter->fillPath(step.value(), alpha(c, step.key() / 20.0));
    }
}

SeedOrbFace::SeedOrbFace(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SeedOrbFace::lookChanged, this, [this] { update(); });
}

void SeedOrbFace::setPlaying(bool playing) {
    if (playing_ != playing) {
        playing_ = playing;
        emit lookChanged();
    }
}

void SeedOrbFace::setRecording(bool recording) {
    if (recording_ != recording) {
        recording_ = recording;
        emit lookChanged();
    }
}

void SeedOrbFace::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor c = recording_ ? ui::Theme::pink() : ui::Theme::aqua();
    const QPointF centre(width() / 2, height() / 2);
    const double r = std::min(width(), height()) / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(alpha(c, 0.14));
    painter->drawEllipse(centre, r, r);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(alpha(c, 0.7), 1.5));
    painter->drawEllipse(centre, r - 0.75, r - 0.75);
    // The bead's glow, then the bead lit from the upper left.
    QRadialGradient halo(centre, 18);
    halo.setColorAt(0.5, alpha(c, 0.6));
    halo.setColorAt(1, alpha(c, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(halo);
    painter->drawEllipse(centre, 18, 18);
    const QRectF bead(centre.x() - 10, centre.y() - 10, 20, 20);
    QRadialGradient g(QPointF(bead.left() + 8, bead.top() + 7), 12);
    g.setColorAt(0, alpha(Qt::white, 0.95));
    g.setColorAt(0.5, c);
    g.setColorAt(1, alpha(c, 0.6));
    painter->setBrush(g);
    painter->drawEllipse(bead);
    if (playing_) {
        painter->setBrush(QColor(0, 0, 0, 178));
        painter->drawRoundedRect(QRectF(centre.x() - 3.5, centre.y() - 3.5, 7, 7), 1.2, 1.2);
    }
}

} // namespace summon
