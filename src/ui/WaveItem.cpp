#include "ui/WaveItem.h"

#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

} // namespace

WaveItem::WaveItem(const Look& look, QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , look_(look) {
    setAntialiasing(true);
    connect(this, &WaveItem::lookChanged, this, [this] { update(); });
}

void WaveItem::setValues(const QList<double>& values) {
    if (values_ != values) {
        values_ = values;
        emit lookChanged();
    }
}

void WaveItem::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit lookChanged();
    }
}

void WaveItem::setGlowOpacity(double opacity) {
    if (look_.glowOpacity != opacity) {
        look_.glowOpacity = opacity;
        emit lookChanged();
    }
}

QList<WaveItem::Bar> WaveItem::bars(const QList<double>& values, double w, double h,
                                    const Look& look) {
    QList<Bar> out;
    const qsizetype n = values.size();
    if (n == 0) {
        return out;
    }
    const qsizetype places = std::max<qsizetype>(n, look.places);
    const double step = w / static_cast<double>(places);
    const qsizetype offset = places - n;
    const double width = std::max(step * look.barShare, 1.0);
    const double full = std::max(h - 2, look.shortest);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double v = values.at(i);
        const double b = v >= 1 ? full : std::max((h - 2) * v, look.shortest);
        out.append({QRectF(step * static_cast<double>(offset + i), h / 2 - b / 2, width, b),
                    std::min(std::max(v, 0.0) * look.gain, 1.0) * look.span + look.floor});
    }
    return out;
}

void WaveItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    if (values_.isEmpty()) {
        painter->setPen(QPen(look_.lineColor, 1));
        painter->drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
        return;
    }
    const QList<Bar> all = bars(values_, w, h, look_);
    const double dx = look_.glowReach.width();
    const double dy = look_.glowReach.height();
    if (look_.glowPerBar) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(alpha(color_, look_.glowOpacity));
        for (const Bar& bar : all) {
            painter->drawRoundedRect(bar.rect.adjusted(-dx, -dy, dx, dy), look_.glowRadius,
                                     look_.glowRadius);
        }
        for (const Bar& bar : all) {
            painter->setBrush(alpha(color_, bar.opacity));
            painter->drawRoundedRect(bar.rect, look_.radius, look_.radius);
        }
        return;
    }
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
            path.addRoundedRect(bar.rect, look_.radius, look_.radius);
        } else {
            path.addRect(bar.rect);
        }
    }
    // The glow: one outline around all bars (not a shape per bar, whose
    // overlaps the raster engine pays for dearly); none for a wave whose view
    // lays a glow of its own under it.
    if (look_.glowOpacity > 0) {
        paintHalo(painter, all, dx, dy);
    }
    for (auto step = steps.cbegin(); step != steps.cend(); ++step) {
        painter->fillPath(step.value(), alpha(color_, step.key() / 20.0));
    }
}

void WaveItem::paintHalo(QPainter* painter, const QList<Bar>& all, double dx, double dy) const {
    QPolygonF halo;
    halo.reserve(all.size() * 4);
    for (const Bar& bar : all) {
        halo << QPointF(bar.rect.left() - dx, bar.rect.top() - dy)
             << QPointF(bar.rect.right() + dx, bar.rect.top() - dy);
    }
    for (auto bar = all.crbegin(); bar != all.crend(); ++bar) {
        halo << QPointF(bar->rect.right() + dx, bar->rect.bottom() + dy)
             << QPointF(bar->rect.left() - dx, bar->rect.bottom() + dy);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(alpha(color_, look_.glowOpacity));
    painter->drawPolygon(halo, Qt::WindingFill);
}

} // namespace ui
