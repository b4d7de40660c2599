#include "summon/view/StripWave.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace summon {

StripWave::StripWave(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &StripWave::lookChanged, this, [this] { update(); });
}

void StripWave::setValues(const QList<double>& values) {
    if (values_ != values) {
        values_ = values;
        emit lookChanged();
    }
}

void StripWave::setLive(bool live) {
    if (live_ != live) {
        live_ = live;
        emit lookChanged();
    }
}

QList<StripWave::Bar> StripWave::bars(const QList<double>& values, double w, double h) {
    QList<Bar> out;
    const qsizetype n = values.size();
    if (n == 0) {
        return out;
    }
    const double slot = w / static_cast<double>(std::max<qsizetype>(n, 40));
    const qsizetype offset = n < 40 ? 40 - n : 0;
    const double width = std::max(slot * 0.55, 1.0);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double v = values.at(i);
        const double height = v < 1 ? std::max((h - 2) * v, 1.5) : std::max(h - 2, 1.5);
        const double x = slot * static_cast<double>(offset + i);
        out.append({QRectF(x, h / 2 - height / 2, width, height),
                    std::min(std::max(v, 0.0) * 1.4, 1.0) * 0.6 + 0.35});
    }
    return out;
}

void StripWave::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QColor aqua = ui::Theme::aqua();
    if (values_.isEmpty()) {
        aqua.setAlphaF(0.25F);
        painter->setPen(QPen(aqua, 1));
        painter->drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
        return;
    }
    const QList<Bar> all = bars(values_, w, h);
    // The glow: each bar once more, widened and faint.
    QColor glow = ui::Theme::aqua();
    glow.setAlphaF(live_ ? 0.16F : 0.08F);
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    for (const Bar& bar : all) {
        painter->drawRoundedRect(bar.rect.adjusted(-1.5, -2, 1.5, 2), 2, 2);
    }
    for (const Bar& bar : all) {
        QColor c = ui::Theme::aqua();
        c.setAlphaF(static_cast<float>(bar.opacity));
        painter->setBrush(c);
        painter->drawRoundedRect(bar.rect, 0.8, 0.8);
    }
}

} // namespace summon
