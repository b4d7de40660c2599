#include "PlayingBars.h"

#include "library/model/BrowseRules.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace library {

namespace {

constexpr int frameMs = 50;
constexpr double barWidth = 2.4;
constexpr double barSpacing = 1.6;

} // namespace

PlayingBars::PlayingBars(QQuickItem* parent)
    : ui::TickingItem(frameMs, parent) {}

void PlayingBars::setLevel(double level) {
    if (level_ != level) {
        level_ = level;
        emit levelChanged();
    }
}

void PlayingBars::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double t = now();
    const QColor aqua = ui::Theme::aqua();
    const double groupWidth = 3 * barWidth + 2 * barSpacing;
    const double left = (width() - groupWidth) / 2;
    const double bottom = height();
    QColor glow = aqua;
    glow.setAlphaF(0.3f);
    for (int i = 0; i < 3; ++i) {
        const double barHeight = playingBarHeight(i, level_, t);
        const QRectF bar(left + i * (barWidth + barSpacing), bottom - barHeight, barWidth,
                         barHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        painter->drawRoundedRect(bar.adjusted(-1, -1, 1, 1), barWidth / 2 + 1, barWidth / 2 + 1);
        painter->setBrush(aqua);
        painter->drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
}

} // namespace library
