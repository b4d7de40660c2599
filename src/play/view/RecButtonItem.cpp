/*
 * Paints the REC button from its state, the item's clock and the client's beats. A new state is
 * stored by setRecState, which signals it and calls refresh; paint then derives its levels afresh,
 * so nothing of the animation is kept between frames. The layers go on from back to front, and
 * their order decides what covers what. Which centre is drawn, the core or the dot, follows from
 * the state's name alone.
 */
#include "play/view/RecButtonItem.h"

#include "engine/model/EngineClient.h"
#include "play/model/RecordFaces.h"
#include "ui/Colors.h"

#include <QPainter>
#include <QRadialGradient>

namespace play {

using namespace paint;

namespace {

constexpr double buttonSize = 74;

} // namespace

RecButtonItem::RecButtonItem(QQuickItem* parent)
    : ButtonItem(parent) {
    setBleed(18);
}

void RecButtonItem::setRecState(const QString& state) {
    // An equal state stops here, so a binding that writes the same value again causes neither a
    // signal nor a refresh.
    if (recState_ == state) {
        return;
    }
    recState_ = state;
    emit lookChanged();
    refresh();
}

bool RecButtonItem::animating(double t) const {
    Q_UNUSED(t);
    return recAnimates(recState_);
}

bool RecButtonItem::hits(const QPointF& point) const {
    // The same square as `base` in paint. Change both together, or the circle that takes the click
    // and the circle on screen part.
    const QPointF c = face().center();
    return onShape(ui::HitForm::Circle,
                   QRectF(c.x() - buttonSize / 2, c.y() - buttonSize / 2, buttonSize, buttonSize),
                   point);
}

void RecButtonItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const engine::EngineClient* client = engineClient();
    // Without a client the button still paints: it then counts as 4 beats before the next bar, at
    // beat 0.
    const double toNextBar = client ? client->clock().beatsToNextBar(t) : 4;
    const double beats = client ? client->clock().beats(t) : 0;
    const RecLevels levels = recLevels(recState_, t, toNextBar, hovered());
    const bool idle = !recLit(recState_);
    const bool taking =
        recState_ == QLatin1String("recording") || recState_ == QLatin1String("finishing");
    const QColor pink = ui::color24(ui::rgb::pink);
    const QPointF c = face().center();
    const QRectF base(c.x() - buttonSize / 2, c.y() - buttonSize / 2, buttonSize, buttonSize);
    const double down = pressDepthAt(t); // the click's feedback

    // The whole button's shadow, then 1. the base.
    shadows_.draw(painter, base, buttonSize / 2, 8, QColor(0, 0, 0, 115), 5);
    glass(painter, base, buttonSize / 2, pink, 0.1, 0.72);

    // 2. The halo.
    if (!idle) {
        QRadialGradient halo(c, 40);
        // Even out to radius 4, then fading to nothing at 40. The ellipse ends at 37, so the halo
        // is cut at the glass edge with 3/36 of its strength left: 0.26 near the centre (glow 1,
        // taking) is about 0.02 there.
        halo.setColorAt(4.0 / 40, withAlpha(pink, 0.16 * levels.glow + (taking ? 0.1 : 0)));
        halo.setColorAt(1, withAlpha(pink, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(halo);
        painter->drawEllipse(base);
    }

    // 3. The ring.
    {
        const double r = 31 * levels.ringScale;
        const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
        // The glow's line runs half its width inside r: at scale 1 that is 31 - 0.8 = 30.2.
        arcGlow(painter, c, r - 0.8, 0, 360, 1.6, withAlpha(pink, idle ? 0.25 : 0.9 * levels.glow),
                3 + 9 * levels.glow);
        innerRing(painter, ring, withAlpha(pink, levels.ringOpacity), 1.6);
    }

    if (taking) {
        // 4. The bar arc, the core and the stop mark.
        const RecArc arc = recArc(recState_, t, beats);
        if (arc.fraction > 0) {
            const QRectF circle(c.x() - 34, c.y() - 34, 68, 68);
            QPainterPath arcPath;
            // arcTo joins the current point to the arc with a straight line, so the path must
            // first move to the arc's start, or a line from the origin would show.
            arcPath.arcMoveTo(circle, 90);
            // Starts at twelve o'clock (90 degrees) and runs clockwise, as Qt counts positive
            // angles the other way. A fraction of 0.25 sweeps -90 degrees and ends at three
            // o'clock; above 1 it stays one full turn.
            arcPath.arcTo(circle, 90, -360 * std::min(arc.fraction, 1.0));
            arcGlow(painter, c, 34, 90, -360 * std::min(arc.fraction, 1.0), 2.2,
                    withAlpha(pink, 0.9 * arc.strength), 4);
            QPen pen(rgb(0xFFB8DE, 0.95 * arc.strength), 2.2);
            pen.setCapStyle(Qt::RoundCap);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(arcPath);
        }
        // A full press shrinks the core from 22 to 20.68; the stop mark keeps its 13.
        const double coreScale = 1 - 0.06 * down;
        const double r = 22 * coreScale;
        const QRectF core(c.x() - r, c.y() - r, 2 * r, 2 * r);
        QRadialGradient glow(c, r + 12);
        // Stops are fractions of the gradient's radius, so this one lies on the core's edge: 22 /
        // 34 is about 0.65 at rest. The fade thus takes place wholly outside the core, which
        // covers the even part.
        glow.setColorAt(r / (r + 12), withAlpha(pink, 0.85 * 0.5));
        glow.setColorAt(1, withAlpha(pink, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        painter->drawEllipse(c, r + 12, r + 12);
        QRadialGradient fill(c, 24 * coreScale);
        fill.setColorAt(0, rgb(0xFF7EC2));
        fill.setColorAt(0.5, pink);
        fill.setColorAt(1, rgb(0xD9468F));
        painter->setBrush(fill);
        painter->drawEllipse(core);
        painter->setBrush(ui::whiteOpacity(0.92));
        painter->drawRoundedRect(QRectF(c.x() - 6.5, c.y() - 6.5, 13, 13), 2.5, 2.5);
    } else {
        // 5. The record dot.
        const double dotScale = 1 - 0.1 * down;
        const double r = 9 * dotScale;
        const QRectF dot(c.x() - r, c.y() - r, 2 * r, 2 * r);
        const double glowLevel = idle ? 0.3 : 0.9 * levels.glow;
        // The glow reaches 4 to 10 beyond the dot as its level goes from 0 to 1. At rest and level
        // 1 the radius is 9 + 10 = 19, and the next stop, at 9 / 19, puts the start of the fade on
        // the dot's edge.
        QRadialGradient glow(c, r + 4 + 6 * levels.glow);
        glow.setColorAt(r / (r + 4 + 6 * levels.glow), withAlpha(pink, glowLevel * 0.6));
        glow.setColorAt(1, withAlpha(pink, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        painter->drawEllipse(c, r + 4 + 6 * levels.glow, r + 4 + 6 * levels.glow);
        // Idle leaves the dot unfilled, so it shows as a ring with the faint glow behind it.
        // Otherwise the fill goes from 0.3 to 0.75 as the core level goes from 0 to 1.
        painter->setBrush(withAlpha(pink, idle ? 0 : 0.3 + 0.45 * levels.core));
        painter->drawEllipse(dot);
        innerRing(painter, dot, withAlpha(pink, 0.55 + 0.45 * levels.core), 1.6);
    }
}

} // namespace play
