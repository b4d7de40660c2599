/*
 * Draws a round transport key or the loop key and takes clicks on its circle. The setters share
 * one path: publishIfChanged is given lookChanged, which the constructor ties to refresh, so they
 * ask for no repaint themselves. Painting and hit testing both take their size from diameter
 * through circle, so a size is changed in one place. Style and lit state then choose the colours
 * and strengths of each layer.
 */
#include "play/view/RoundKeyItem.h"

#include "engine/model/ChangeOnly.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QPainter>
#include <QRadialGradient>

namespace play {

using namespace paint;

// A key given no lit colour of its own is cyan, the colour whose glyph paint keeps white.
RoundKeyItem::RoundKeyItem(QQuickItem* parent)
    : ButtonItem(parent)
    , litColor_(ui::color24(ui::rgb::cyan)) {
    setBleed(16);
    connect(this, &RoundKeyItem::lookChanged, this, &RoundKeyItem::refresh);
}

void RoundKeyItem::setStyle(Style style) {
    engine::publishIfChanged(this, style_, style, &RoundKeyItem::lookChanged);
}
void RoundKeyItem::setSymbol(const QString& symbol) {
    engine::publishIfChanged(this, symbol_, symbol, &RoundKeyItem::lookChanged);
}
void RoundKeyItem::setLit(bool lit) {
    engine::publishIfChanged(this, lit_, lit, &RoundKeyItem::lookChanged);
}
void RoundKeyItem::setLitColor(const QColor& color) {
    engine::publishIfChanged(this, litColor_, color, &RoundKeyItem::lookChanged);
}
void RoundKeyItem::setBig(bool big) {
    engine::publishIfChanged(this, big_, big, &RoundKeyItem::lookChanged);
}
void RoundKeyItem::setBadge(const QString& badge) {
    engine::publishIfChanged(this, badge_, badge, &RoundKeyItem::lookChanged);
}

double RoundKeyItem::diameter() const {
    // The condition is the whole `or`: a loop key is 50 whether or not it is big, and a transport
    // key only when big.
    return style_ == Style::LoopButton || big_ ? 50 : 40;
}

QRectF RoundKeyItem::circle() const {
    const double side = diameter();
    const QPointF c = face().center();
    return {c.x() - side / 2, c.y() - side / 2, side, side};
}

bool RoundKeyItem::hits(const QPointF& point) const {
    // This is the circle at rest. The press scale in paint is applied to the painter and does not
    // alter it.
    return onShape(ui::HitForm::Circle, circle(), point);
}

void RoundKeyItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Comes before any drawing and is not undone, so shadow, glass, glyph and badge all follow the
    // press together.
    applyPressScale(painter, t);
    const QRectF c = circle();
    const double side = diameter();
    const bool loop = style_ == Style::LoopButton;
    const QColor cyan = ui::color24(ui::rgb::cyan);

    // The face's shadow, then the glass.
    if (lit_) {
        shadows_.draw(painter, c, side / 2, 10, withAlpha(litColor_, loop ? 0.5 : 0.45));
    } else {
        shadows_.draw(painter, c, side / 2, loop ? 6 : 4, QColor(0, 0, 0, 128), loop ? 4 : 3);
    }
    glass(painter, c, side / 2, cyan, 0.1, 0.7);

    if (lit_) {
        // The light's centre lies a quarter of the side below the middle. For a side of 40 that is
        // 10 below, with a radius of 24; the circle's top is 30 away, so it has the faint last
        // colour.
        QRadialGradient fill(QPointF(c.left() + 0.5 * side, c.top() + 0.75 * side), 0.6 * side);
        // One point as a fraction of the radius: 1 / 24 for a side of 40. The colour stays even
        // that far and fades from there.
        const double inner = 1 / (0.6 * side);
        fill.setColorAt(0, withAlpha(litColor_, loop ? 0.24 : 0.3));
        fill.setColorAt(inner, withAlpha(litColor_, loop ? 0.24 : 0.3));
        fill.setColorAt(1, withAlpha(litColor_, loop ? 0.05 : 0.06));
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(c);
        innerRing(painter, c, withAlpha(litColor_, loop ? 0.8 : 0.75), loop ? 1.4 : 1.2);
    }

    // The glyph with its glow.
    QColor foreground;
    QColor glow;
    double size = 12;
    double weight = 1.25; // semibold
    if (loop) {
        size = 17;
        weight = 0.8; // light
        foreground = lit_ ? litColor_ : ui::whiteOpacity(0.7);
        glow = withAlpha(litColor_, lit_ ? 0.8 : 0);
    } else {
        size = big_ ? 16 : 12;
        // rgb() leaves out alpha, so a translucent cyan counts as cyan too. Cyan gives a white
        // glyph in a cyan glow; other lit colours tint the glyph itself.
        if (lit_ && litColor_.rgb() == cyan.rgb()) {
            foreground = ui::whiteOpacity(0.96);
            glow = withAlpha(cyan, 0.8);
        } else if (lit_) {
            foreground = litColor_;
            glow = withAlpha(litColor_, 0.8);
        } else if (big_) {
            foreground = ui::whiteOpacity(0.96);
            glow = ui::whiteOpacity(0.4);
        } else {
            foreground = ui::whiteOpacity(0.62);
            glow = ui::whiteOpacity(0);
        }
    }
    const QRectF box(c.center().x() - size / 2, c.center().y() - size / 2, size, size);
    // An unlit loop key and an unlit small key have a glow of alpha 0 and skip this pass.
    if (glow.alphaF() > 0) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        // The name joins symbol and size but not weight, because each size used here has one
        // weight: 17 goes with 0.8, 12 and 16 with 1.25. If a size could come with two weights,
        // the name would have to tell them apart.
        shadows_.path(painter, symbol_ + QString::number(size), symbolPath(symbol_, box, weight),
                      glow, loop ? 5 : 6);
        painter->restore();
    }
    paint::symbol(painter, symbol_, box, foreground, weight);

    // The loop key's bar count.
    if (loop && !badge_.isEmpty()) {
        // The badge's centre is 15 right of and 15 above the key's, about 21 away. With its own
        // radius of 7 it reaches 28, just over the key's edge at 25.
        const QRectF badge(c.center().x() + 15 - 7, c.center().y() - 15 - 7, 14, 14);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ui::color24(ui::rgb::aqua));
        painter->drawEllipse(badge);
        painter->setFont(ui::themeFont({false, true, false, 9, ui::FontWeight::bold}));
        painter->setPen(Qt::black);
        painter->drawText(badge, Qt::AlignCenter, badge_);
    }
}

} // namespace play
