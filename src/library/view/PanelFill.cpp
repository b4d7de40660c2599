/*
 * Paints the backgrounds of the Library's surfaces: the large panel, the welcome card and the
 * ordinary card, picked by the `kind` string. Each painter works from the bottom up over the
 * item's whole rectangle, first a vertical body gradient, then soft light or a heading, and last a
 * thin line just inside the edge. Later layers are translucent and build on the earlier ones, so
 * their order is part of the look. The panel also lays a faint picture over its body when one is
 * available.
 */
#include "PanelFill.h"

#include "ui/Theme.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace library {

namespace {

// Replaces the colour's own alpha rather than multiplying it. The colour is taken by value, so the
// caller's stays as it was.
QColor alpha(QColor c, double opacity) {
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Takes 0xRRGGBB: 0x10133A gives red 16, green 19, blue 58. `fromRgb` ignores the top byte, so
// leaving it zero does not make the colour clear; the opacity comes from the second argument.
QColor rgb(int value, double opacity = 1.0) {
    return alpha(QColor::fromRgb(static_cast<QRgb>(value)), opacity);
}

// Both the heading band and the rule below it use this, so they move together.
constexpr double headingHeight = 30;

const QImage& nebula() {
    return ui::panelNebula();
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A glow from `centre` fading from `color` at `inner` to clear at `outer`.
void glow(QPainter& p, const QPainterPath& shape, QPointF centre, const QColor& color, double inner,
          double outer) {
    // The gradient's stops are fractions of `outer`, so `inner` must be the smaller of the two: 10
    // and 700 hold the full colour up to about 0.014 and then fade. Past `outer` the last, clear
    // stop carries on.
    QRadialGradient g(centre, outer);
    g.setColorAt(0, color);
    g.setColorAt(inner / outer, color);
    g.setColorAt(1, alpha(color, 0));
    p.fillPath(shape, g);
}

// A 1 pt line inside the edge of a rounded rectangle.
void rim(QPainter& p, const QRectF& r, double radius, const QLinearGradient& g) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), 1));
    // A 1 pt pen straddles its path, so the path sits 0.5 inside and the line covers exactly the
    // outermost point. The radius shrinks by the same amount, 24 to 23.5, to keep the corners
    // concentric.
    p.drawPath(rounded(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

} // namespace

PanelFill::PanelFill(QQuickItem* parent)
    : ui::ShownPaintedItem(parent) {
    setAntialiasing(true);
}

void PanelFill::setKind(const QString& kind) {
    if (kind_ != kind) {
        kind_ = kind;
        emit kindChanged();
        update();
    }
}

// False while the picture is null, the same test `paintPanel` makes before drawing it.
bool PanelFill::artShown() const {
    return kind_ == QLatin1String("panel") && !nebula().isNull();
}

void PanelFill::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // A kind that is neither of these two gets the panel's fill.
    if (kind_ == QLatin1String("welcome")) {
        paintWelcome(*painter);
    } else if (kind_ == QLatin1String("card")) {
        paintCard(*painter);
    } else {
        paintPanel(*painter);
    }
}

void PanelFill::paintPanel(QPainter& p) const {
    const QRectF r(0, 0, width(), height());
    const double radius = 24;
    const QPainterPath shape = rounded(r, radius);

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, rgb(0x10133A, 0.97));
    body.setColorAt(1, rgb(0x080A22, 0.97));
    p.fillPath(shape, body);

    if (const QImage& art = nebula(); !art.isNull()) {
        // Fill the panel, keeping the picture's proportions (cropped).
        const QSizeF size = QSizeF(art.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        // Centres the enlarged picture. A 1000 × 500 picture in a 400 × 400 panel becomes 800 ×
        // 400 and starts at x = -200, so the clip cuts 200 from either side.
        const QRectF target(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2,
                            size.width(), size.height());
        // Clip, opacity and additive mode are for the picture alone; without the restore the glows
        // and the rim would be drawn at a tenth of their strength.
        p.save();
        p.setClipPath(shape);
        p.setOpacity(0.1);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawImage(target, art);
        p.restore();
    }

    // Both centres lie on the panel's edge, so only the inner half of each glow is seen.
    glow(p, shape, {r.width() * 0.5, 0}, alpha(ui::Theme::cyan(), 0.08), 10, 700);
    glow(p, shape, {r.width() * 0.2, r.height()}, alpha(ui::Theme::aqua(), 0.1), 10, 520);

    QLinearGradient edge(r.topLeft(), r.bottomLeft());
    edge.setColorAt(0, alpha(ui::Theme::aqua(), 0.3));
    edge.setColorAt(0.5, alpha(ui::Theme::cyan(), 0.06));
    edge.setColorAt(1, alpha(ui::Theme::violet(), 0.18));
    rim(p, r, radius, edge);
}

void PanelFill::paintWelcome(QPainter& p) const {
    const QRectF r(0, 0, width(), height());
    const double radius = 18;
    const QPainterPath shape = rounded(r, radius);

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    // Opaque, unlike the panel and the ordinary card, so nothing behind the item shows through.
    body.setColorAt(0, rgb(0x1A1D44));
    body.setColorAt(1, rgb(0x0E1030));
    p.fillPath(shape, body);

    glow(p, shape, {r.width() * 0.1, 0}, alpha(ui::Theme::cyan(), 0.1), 4, 360);

    QLinearGradient edge(r.topLeft(), r.bottomLeft());
    edge.setColorAt(0, alpha(ui::Theme::cyan(), 0.55));
    edge.setColorAt(1, alpha(ui::Theme::cyan(), 0.12));
    rim(p, r, radius, edge);
}

void PanelFill::paintCard(QPainter& p) const {
    const QRectF r(0, 0, width(), height());
    const double radius = 14;
    const QPainterPath shape = rounded(r, radius);

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, alpha(ui::Theme::cardTop(), 0.92));
    body.setColorAt(1, alpha(ui::Theme::cardBottom(), 0.94));
    p.fillPath(shape, body);

    // The heading, 30 pt, and the rule under it.
    QPainterPath top;
    top.addRect(QRectF(0, 0, r.width(), headingHeight));
    QLinearGradient heading(QPointF(0, 0), QPointF(0, headingHeight));
    heading.setColorAt(0, alpha(ui::Theme::aqua(), 0.05));
    heading.setColorAt(1, QColor(255, 255, 255, 3));
    // Intersected with the card's shape so that the band follows the round top corners.
    p.fillPath(shape.intersected(top), heading);
    QLinearGradient rule(QPointF(0, 0), QPointF(r.width(), 0));
    rule.setColorAt(0, alpha(ui::Theme::aqua(), 0.45));
    rule.setColorAt(0.5, alpha(ui::Theme::cyan(), 0.22));
    rule.setColorAt(1, alpha(ui::Theme::cyan(), 0));
    // Not clipped to the shape: with a radius of 14 the sides are straight at this height as long
    // as the card is at least 31 + 14 = 45 pt high.
    p.fillRect(QRectF(0, headingHeight, r.width(), 1), rule);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(ui::Theme::cyan(), 0.1), 1));
    p.drawPath(rounded(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));

    // The light along the top: the rim inset by 1 pt, fading out a quarter
    // of the way down.
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    // For a card 202 high, `inner` is 200 high and the light runs from y = 1 to y = 51; below that
    // it stays clear, so only the upper part of the outline is seen.
    QLinearGradient light(QPointF(0, inner.top()), QPointF(0, inner.top() + inner.height() * 0.25));
    light.setColorAt(0, ui::Theme::glassHighlight());
    light.setColorAt(1, alpha(ui::Theme::glassHighlight(), 0));
    p.setPen(QPen(QBrush(light), 1));
    // Relies on the empty brush set above, or the path would be filled. The insets add up to 1.5,
    // hence the radius of 12.5, and the line lies right inside the outer rim.
    p.drawPath(rounded(inner.adjusted(0.5, 0.5, -0.5, -0.5), radius - 1.5));
}

} // namespace library
