/*
 * Sets up the seed's waveform and paints its orb. The wave leaves its drawing to the base item and
 * only supplies a look and a colour, while the orb paints itself from two flags. Either flag's
 * change emits the same signal, which asks for the repaint.
 */
#include "summon/view/SeedWave.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace summon {

namespace {

// Works on its own copy of the colour and replaces its opacity, so an opacity already in the
// colour is lost.
QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

// The blur of the bead's glow.
constexpr double beadGlowBlur = 8;

} // namespace

// Built once by a lambda called on the spot, which lets the shared look be const and still be
// filled field by field.
const ui::WaveItem::Look SeedWave::look = [] {
    Look made;
    made.lineColor = ui::Theme::aqua();
    made.lineColor.setAlphaF(0.3F);
    made.glowOpacity = 0; // the card lays its glow under the whole wave
    return made;
}();

SeedWave::SeedWave(QQuickItem* parent)
    : ui::WaveItem(look, parent) {
    setColor(ui::Theme::aqua());
}

void SeedWave::setRecording(bool recording) {
    if (recording_ != recording) {
        recording_ = recording;
        setColor(recording ? ui::Theme::pink() : ui::Theme::aqua());
    }
}

// The overhang is given the reach of the bead's blur, because the glow goes past the item's
// bounds. Keep both on beadGlowBlur, or the room and the glow no longer match.
SeedOrbFace::SeedOrbFace(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , overhang_(new ui::Overhang(this, ui::GlowPictures::reach(beadGlowBlur))) {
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

QSGNode* SeedOrbFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return overhang_->passOn(old);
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
    // The radius shrinks by half the 1.5 pen, so the stroke's outer side meets the disc's edge.
    painter->drawEllipse(centre, r - 0.75, r - 0.75);
    // The bead's glow (past the orb's edge), then the bead lit from the
    // upper left.
    const QRectF bead(centre.x() - 10, centre.y() - 10, 20, 20);
    glows_.draw(painter, bead, 10, beadGlowBlur, alpha(c, 0.95));
    // The edge's pen may still be set here and would outline the bead.
    painter->setPen(Qt::NoPen);
    // The light's centre is at 8, 7 in a bead whose middle is at 10, 10, which puts the bright
    // spot up and to the left.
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
