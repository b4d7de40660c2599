/*
 * Paints three bars and their glow from the clock and the stored level. A new level is only stored
 * and announced, with no repaint asked for here, so it shows at the next paint. The glow's blur
 * radius also sets the reach given to the overhang, so the two must stay equal.
 */
#include "PlayingBars.h"

#include "library/model/BrowseRules.h"
#include "ui/Colors.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace library {

namespace {

constexpr int frameMs = 50;
constexpr double barWidth = 2.4;
constexpr double barSpacing = 1.6;
constexpr double glowBlur = 3;

} // namespace

PlayingBars::PlayingBars(QQuickItem* parent)
    : ui::TickingItem(frameMs, parent)
    , overhang_(new ui::Overhang(this, ui::GlowPictures::reach(glowBlur))) {}

void PlayingBars::setLevel(double level) {
    if (level_ != level) {
        level_ = level;
        emit levelChanged();
    }
}

QSGNode* PlayingBars::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return overhang_->passOn(old);
}

void PlayingBars::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double t = now();
    const QColor aqua = ui::Theme::aqua();
    // Three bars and two gaps make 10.4, so an item 16 wide starts its first bar at 2.8.
    const double groupWidth = 3 * barWidth + 2 * barSpacing;
    const double left = (width() - groupWidth) / 2;
    const double bottom = height();
    QList<QRectF> bars;
    for (int i = 0; i < 3; ++i) {
        const double barHeight = playingBarHeight(i, level_, t);
        bars << QRectF(left + i * (barWidth + barSpacing), bottom - barHeight, barWidth, barHeight);
    }
    // The glow first, under all three; each bar's is kept per half point of
    // its height, so swinging bars soon draw only kept pictures.
    for (const QRectF& bar : std::as_const(bars)) {
        // A bar 7.3 high shares the glow picture for 7.5. The floor of one bar width keeps a
        // nearly silent bar's glow at least a full round dot.
        const double kept = std::max(std::round(bar.height() * 2) / 2, barWidth);
        glows_.draw(painter, QRectF(bar.left(), bottom - kept, barWidth, kept), barWidth / 2,
                    glowBlur, ui::withAlpha(aqua, 0.8));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(aqua);
    for (const QRectF& bar : std::as_const(bars)) {
        painter->drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
}

} // namespace library
