/*
 * Paints a round button face whose colours and symbol follow from three flags and a clock. The
 * setters store a value and emit lookChanged() only when it differs, and the constructor ties that
 * signal to a repaint. paint() asks look() for the colour, strength and symbol of the present
 * state, then layers glows, disc, rim, inner ring and symbol from back to front.
 */
#include "summon/view/MicOrbFace.h"

#include "summon/view/MicGlyph.h"
#include "ui/Theme.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace summon {

namespace {

// Multiplies the colour's own opacity instead of replacing it, so a colour that is already half
// clear stays in proportion.
QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0) * c.alphaF()));
    return c;
}

// A soft ring of `color` fading out from `inner` to `outer`.
void glow(QPainter* painter, QPointF centre, double inner, double outer, const QColor& color) {
    if (outer <= inner || color.alphaF() <= 0) {
        return;
    }
    QRadialGradient g(centre, outer);
    // The colour rises from clear within the last 0.02 before `start`, then fades to the outer
    // edge. With inner 33 and outer 59, start is about 0.56.
    const double start = inner / outer;
    g.setColorAt(0, Qt::transparent);
    g.setColorAt(std::max(0.0, start - 0.02), Qt::transparent);
    g.setColorAt(start, color);
    g.setColorAt(1, alpha(color, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(g);
    painter->drawEllipse(centre, outer, outer);
}

} // namespace

MicOrbFace::MicOrbFace(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &MicOrbFace::lookChanged, this, [this] { update(); });
}

void MicOrbFace::setListening(bool on) {
    if (listening_ != on) {
        listening_ = on;
        emit lookChanged();
    }
}

void MicOrbFace::setNoted(bool on) {
    if (noted_ != on) {
        noted_ = on;
        emit lookChanged();
    }
}

void MicOrbFace::setHovered(bool on) {
    if (hovered_ != on) {
        hovered_ = on;
        emit lookChanged();
    }
}

void MicOrbFace::setTime(double t) {
    if (time_ != t) {
        time_ = t;
        emit lookChanged();
    }
}

MicOrbFace::Look MicOrbFace::look(bool listening, bool noted, bool hovered, double t) {
    Look out;
    if (listening) {
        out.color = ui::Theme::pink();
        out.strength = std::sin(4 * t) * 0.5 + 0.5;
        out.symbol = QStringLiteral("waveform");
        out.symbolOpacity = 0.9;
        return out;
    }
    out.color = noted ? ui::Theme::grey() : ui::Theme::cyan();
    out.strength = hovered ? 0.85 : 0.6;
    out.symbol = noted ? QStringLiteral("mic.slash") : QStringLiteral("mic");
    out.symbolOpacity = noted ? 0.45 : 0.9;
    return out;
}

void MicOrbFace::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const Look l = look(listening_, noted_, hovered_, time_);
    const QPointF centre(width() / 2, height() / 2);
    // An item of 118 × 118 gives 59 - 24 = 35, the radius of a 70 wide orb. A side of 48 or less
    // leaves nothing to draw.
    const double r = std::min(width(), height()) / 2 - glowRoom;
    if (r <= 0) {
        return;
    }
    const QColor c = l.color;
    const double x = l.strength;
    // The glows of the rim: a wide faint one and a closer brighter one.
    glow(painter, centre, r - 2, r + 24, alpha(c, x * 0.4 * 0.6));
    // Strength widens this glow as well as brightening it: its edge runs from r + 10 to r + 18,
    // within the room of 24. At strength 0 the colour is clear and glow() returns early.
    glow(painter, centre, r - 2, r + x * 8 + 10, alpha(c, x * 0.85 * 0.7));

    // The disc, lit from the upper left.
    const QRectF orb(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QRadialGradient disc(QPointF(orb.left() + orb.width() * 0.45, orb.top() + orb.height() * 0.35),
                         40);
    disc.setColorAt(2.0 / 40, QColor(0x1E, 0x22, 0x56));
    disc.setColorAt(1, QColor(0x0A, 0x0B, 0x26));
    disc.setColorAt(0, QColor(0x1E, 0x22, 0x56));
    painter->setPen(Qt::NoPen);
    painter->setBrush(disc);
    painter->drawEllipse(orb);

    // The rim, 3.2 wide inside the edge, its colour turning around it.
    QConicalGradient rim(centre, 0);
    // The first and last stops share one colour so that no seam shows where the turn closes.
    rim.setColorAt(0, c);
    rim.setColorAt(1.0 / 3, ui::Theme::cyan());
    rim.setColorAt(2.0 / 3, alpha(c, 0.6));
    rim.setColorAt(1, c);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(rim), 3.2));
    // The inset is half the pen's 3.2, which keeps the whole stroke inside the disc's edge.
    painter->drawEllipse(orb.adjusted(1.6, 1.6, -1.6, -1.6));

    // The inner ring.
    painter->setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter->drawEllipse(orb.adjusted(7.5, 7.5, -7.5, -7.5));

    // The symbol, about 24 points.
    const double size = 26;
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    QColor ink(Qt::white);
    ink.setAlphaF(static_cast<float>(l.symbolOpacity));
    if (l.symbol == QLatin1String("waveform")) {
        // The clock in seconds serves as the phase, so the bars run through once a second.
        paintWaveGlyph(painter, box, ink, time_);
    } else {
        paintMicGlyph(painter, box, l.symbol == QLatin1String("mic.slash"), ink, 0.75);
    }
}

} // namespace summon
