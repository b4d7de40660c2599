/*
 * Holds the painting helpers the controls share: symbols built from paths, soft glows, text that
 * shrinks to fit, and thin wrappers for glass and rings. A symbol is described in a unit box,
 * mapped to the target rectangle, and merged into one path before it is filled. The glows imitate
 * a blur with gradients or stacked translucent strokes. Apart from the caches passed in or held by
 * FittedLine, nothing is kept between calls, and helpers that change the pen, brush or font here
 * restore the painter afterwards.
 */
#include "play/view/ControlPaint.h"

#include "ui/Colors.h"
#include "ui/GlassShapeItem.h"
#include "ui/GlowMask.h"
#include "ui/GlyphShape.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace play::paint {

namespace {

// Points are fractions of the box, with (0, 0) at the top left and (1, 1) at the bottom right: in
// a box 20 wide starting at 100, an x of 0.24 lands at 104.8. Passing false for close leaves an
// open line, as the chevrons and crosses need.
QPainterPath poly(const QRectF& box, std::initializer_list<QPointF> points, bool close = true) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        const QPointF at(box.left() + p.x() * box.width(), box.top() + p.y() * box.height());
        if (first) {
            path.moveTo(at);
            first = false;
        } else {
            path.lineTo(at);
        }
    }
    if (close) {
        path.closeSubpath();
    }
    return path;
}

QPointF at(const QRectF& box, double x, double y) {
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

// An arc of the circle centred at (cx, cy) with radius r (unit box), from
// `start` over `span` degrees (counter-clockwise positive, as QPainterPath).
QPainterPath arc(const QRectF& box, double cx, double cy, double r, double start, double span) {
    // Moving to the arc's start first matters: arcTo alone would join the path's current point to
    // the arc with a straight line.
    QPainterPath path;
    const QRectF circle(at(box, cx - r, cy - r), at(box, cx + r, cy + r));
    path.arcMoveTo(circle, start);
    path.arcTo(circle, start, span);
    return path;
}

// An open arrow head at `tip` pointing along `angle` (degrees, screen, 0 to
// the right, clockwise positive).
QPainterPath head(const QPointF& tip, double angle, double size) {
    // Each barb is `size` long and runs back from the tip, 40 degrees to either side of the
    // direction. For angle 0 and size 10 the barbs end about 7.7 to the left of the tip and 6.4
    // above and below it.
    const double a = qDegreesToRadians(angle);
    const double spread = qDegreesToRadians(40.0);
    QPainterPath path;
    path.moveTo(tip - QPointF(std::cos(a - spread), std::sin(a - spread)) * size);
    path.lineTo(tip);
    path.lineTo(tip - QPointF(std::cos(a + spread), std::sin(a + spread)) * size);
    return path;
}

// The parts are kept apart because the weight applies to the lines alone; filled shapes look the
// same at every weight.
struct Glyph {
    QPainterPath fill;   // filled shapes
    QPainterPath stroke; // lines, stroked with round caps
};

// An unknown name matches no branch and returns an empty glyph, so drawing it leaves nothing on
// the canvas rather than failing.
Glyph glyph(const QString& name, const QRectF& b) {
    Glyph g;
    if (name == QLatin1String("play.fill")) {
        g.fill = poly(b, {{0.24, 0.12}, {0.24, 0.88}, {0.9, 0.5}});
    } else if (name == QLatin1String("pause.fill")) {
        g.fill.addRoundedRect(QRectF(at(b, 0.2, 0.12), at(b, 0.41, 0.88)), 0.04 * b.width(),
                              0.04 * b.width());
        g.fill.addRoundedRect(QRectF(at(b, 0.59, 0.12), at(b, 0.8, 0.88)), 0.04 * b.width(),
                              0.04 * b.width());
    } else if (name == QLatin1String("backward.fill")) {
        g.fill = poly(b, {{0.5, 0.2}, {0.5, 0.8}, {0.02, 0.5}});
        // The right triangle's tip touches the middle of the left one's base, at x 0.5.
        g.fill.addPath(poly(b, {{0.98, 0.2}, {0.98, 0.8}, {0.5, 0.5}}));
    } else if (name == QLatin1String("forward.fill")) {
        g.fill = poly(b, {{0.02, 0.2}, {0.02, 0.8}, {0.5, 0.5}});
        g.fill.addPath(poly(b, {{0.5, 0.2}, {0.5, 0.8}, {0.98, 0.5}}));
    } else if (name == QLatin1String("arrowtriangle.backward.fill")) {
        g.fill = poly(b, {{0.82, 0.14}, {0.82, 0.86}, {0.16, 0.5}});
    } else if (name == QLatin1String("arrowtriangle.forward.fill")) {
        g.fill = poly(b, {{0.18, 0.14}, {0.18, 0.86}, {0.84, 0.5}});
    } else if (name == QLatin1String("arrow.counterclockwise")) {
        // The arc runs from 100 degrees to 390, which is 30, and leaves a 70 degree gap at the
        // upper right. The head sits at its start: 0.5 + 0.34 cos 100 is about 0.44, and 0.54 -
        // 0.34 sin 100 about 0.2.
        g.stroke = arc(b, 0.5, 0.54, 0.34, 100, 290);
        g.stroke.addPath(head(at(b, 0.44, 0.2), 180 + 10, 0.2 * b.width()));
    } else if (name == QLatin1String("arrow.triangle.2.circlepath")) {
        g.stroke = arc(b, 0.5, 0.5, 0.36, 20, 140);
        g.stroke.addPath(head(at(b, 0.18, 0.36), 115, 0.16 * b.width()));
        // The second half is the first turned by 180 degrees about the centre: 20 becomes 200, 115
        // becomes 295, and (0.18, 0.36) becomes (0.82, 0.64). Change both halves together to keep
        // the symmetry.
        g.stroke.addPath(arc(b, 0.5, 0.5, 0.36, 200, 140));
        g.stroke.addPath(head(at(b, 0.82, 0.64), 295, 0.16 * b.width()));
    } else if (name == QLatin1String("square.and.arrow.up")) {
        g.stroke = poly(
            b, {{0.32, 0.4}, {0.18, 0.4}, {0.18, 0.92}, {0.82, 0.92}, {0.82, 0.4}, {0.68, 0.4}},
            false);
        g.stroke.moveTo(at(b, 0.5, 0.64));
        g.stroke.lineTo(at(b, 0.5, 0.06));
        g.stroke.addPath(head(at(b, 0.5, 0.06), -90, 0.2 * b.width()));
    } else if (name == QLatin1String("exclamationmark.triangle.fill")) {
        g.fill = poly(b, {{0.5, 0.06}, {0.97, 0.9}, {0.03, 0.9}});
        g.fill.addRoundedRect(QRectF(at(b, 0.45, 0.32), at(b, 0.55, 0.64)), 0.04 * b.width(),
                              0.04 * b.width());
        g.fill.addEllipse(QRectF(at(b, 0.44, 0.7), at(b, 0.56, 0.82)));
        // The bar and the dot lie inside the triangle, so a point in them is within two outlines.
        // That even count leaves them unfilled, and the mark shows as a hole.
        g.fill.setFillRule(Qt::OddEvenFill);
    } else if (name == QLatin1String("chevron.up")) {
        g.stroke = poly(b, {{0.18, 0.68}, {0.5, 0.32}, {0.82, 0.68}}, false);
    } else if (name == QLatin1String("chevron.down")) {
        g.stroke = poly(b, {{0.18, 0.32}, {0.5, 0.68}, {0.82, 0.32}}, false);
    } else if (name == QLatin1String("xmark")) {
        g.stroke = poly(b, {{0.2, 0.2}, {0.8, 0.8}}, false);
        g.stroke.addPath(poly(b, {{0.8, 0.2}, {0.2, 0.8}}, false));
    } else if (name == QLatin1String("water.waves")) {
        for (const double y : {0.26, 0.5, 0.74}) {
            QPainterPath wave;
            wave.moveTo(at(b, 0.06, y));
            wave.cubicTo(at(b, 0.22, y - 0.14), at(b, 0.34, y + 0.14), at(b, 0.5, y));
            wave.cubicTo(at(b, 0.66, y - 0.14), at(b, 0.78, y + 0.14), at(b, 0.94, y));
            g.stroke.addPath(wave);
        }
    } else if (name == QLatin1String("arrow.right")) {
        g.stroke = poly(b, {{0.12, 0.5}, {0.86, 0.5}}, false);
        g.stroke.addPath(head(at(b, 0.88, 0.5), 0, 0.34 * b.width()));
    } else if (name == QLatin1String("delete.left")) {
        g.stroke = poly(b, {{0.34, 0.2}, {0.94, 0.2}, {0.94, 0.8}, {0.34, 0.8}, {0.06, 0.5}});
        g.stroke.addPath(poly(b, {{0.5, 0.36}, {0.78, 0.64}}, false));
        g.stroke.addPath(poly(b, {{0.78, 0.36}, {0.5, 0.64}}, false));
    }
    return g;
}

// A tenth of the box width times the weight, but at least 0.9 so that small symbols keep visible
// lines. A box 12 wide at weight 0.9 gives 1.08; one 8 wide would give 0.72 and is raised to 0.9.
double strokeWidth(const QRectF& box, double weight) {
    return std::max(0.9, box.width() * 0.1 * weight);
}

} // namespace

// Multiplies the colour's own alpha instead of replacing it: 0.5 applied to a colour at 0.8 gives
// 0.4. The glows below rely on this to fade with the colour they are given.
QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0) * color.alphaF()));
    return color;
}

QColor rgb(quint32 value, double opacity) {
    return ui::color24(value, std::clamp(opacity, 0.0, 1.0));
}

// Draws one wide stroke whose brush is a radial gradient about the arc's centre, so the colour
// fades across the line and not along it. With radius 23, width 3 and blur 5 the stroke covers
// radii 16.5 to 29.5, strongest from 21.5 to 24.5, and the gradient stops are those radii divided
// by 29.5.
void arcGlow(QPainter* painter, const QPointF& centre, double radius, double start, double span,
             double width, const QColor& color, double blur) {
    if (color.alphaF() <= 0.002) {
        return;
    }
    const double half = width / 2 + blur;
    // On a small circle the blur can reach past the centre, and a radius cannot be negative.
    const double inner = std::max(radius - half, 0.0);
    const double outer = radius + half;
    QRadialGradient fade(centre, outer);
    const auto at = [outer](double r) { return std::clamp(r / outer, 0.0, 1.0); };
    fade.setColorAt(at(inner), withAlpha(color, 0));
    fade.setColorAt(at(radius - width / 2), withAlpha(color, 0.55));
    fade.setColorAt(at(radius + width / 2), withAlpha(color, 0.55));
    fade.setColorAt(1, withAlpha(color, 0));
    QPainterPath arcPath;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arcPath.arcMoveTo(circle, start);
    arcPath.arcTo(circle, start, span);
    QPen pen(QBrush(fade), 2 * half);
    // The caps carry the glow beyond both ends of the arc by half the stroke's width.
    pen.setCapStyle(Qt::RoundCap);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawPath(arcPath);
    painter->restore();
}

// For paths of any shape, where a radial gradient would not follow the line. Four translucent
// strokes are stacked from wide to narrow: the widest adds the full blur on each side at opacity
// 0.064, the narrowest a quarter of it at 0.256. The middle is covered by all four and the rim by
// one, which gives the fall-off.
void strokeGlow(QPainter* painter, const QPainterPath& path, double width, const QColor& color,
                double blur) {
    if (color.alphaF() <= 0.002 || blur <= 0) {
        return;
    }
    painter->save();
    painter->setBrush(Qt::NoBrush);
    constexpr int steps = 4;
    for (int i = steps; i >= 1; --i) {
        const double f = static_cast<double>(i) / steps;
        QPen pen(withAlpha(color, 0.32 * (1.0 - f * 0.8)), width + 2 * blur * f);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->drawPath(path);
    }
    painter->restore();
}

void glowText(QPainter* painter, ShadowCache& cache, const QPointF& baseline, const QFont& font,
              const QString& text, const QColor& color, const QColor& glow, double blur) {
    // The glow goes down first, so the letters are painted over it.
    cache.text(painter, baseline, font, text, glow, blur);
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(baseline, text);
    painter->restore();
}

// Tries the full size, then steps of 2.5 percent of it, and returns the first that fits. A 20
// point font with a minimum scale of 0.7 goes 20, 19.5, 19 and so on to 14. If none fits, the text
// can still be wider than asked at the smallest size. A font sized in pixels reports a point size
// of -1 and comes back unchanged.
QFont fitted(QFont font, const QString& text, double width, double minimumScale) {
    const double size = font.pointSizeF();
    if (size <= 0 || width <= 0) {
        return font;
    }
    // Repeated subtraction gathers rounding error; the small margin keeps the minimum itself among
    // the sizes tried.
    for (double scale = 1.0; scale >= minimumScale - 1e-9; scale -= 0.025) {
        font.setPointSizeF(size * scale);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) {
            return font;
        }
    }
    font.setPointSizeF(size * minimumScale);
    return font;
}

// Remembers the last fit, since measuring up to a dozen or more sizes on every frame would be
// wasteful. The result is a reference to this object, so the next call with other arguments
// overwrites it; use one object per line of text.
const FittedLine& FittedLine::fit(const QFont& font, const QString& text, double width,
                                  double minimumScale) {
    if (width == width_ && minimumScale == minimumScale_ && text == text_ && font == font_) {
        return *this;
    }
    font_ = font;
    text_ = text;
    width_ = width;
    minimumScale_ = minimumScale;
    fitted_ = fitted(font, text, width, minimumScale);
    // Shortens the text only when even the smallest size is too wide; text that fits comes back
    // whole.
    elided_ = QFontMetricsF(fitted_).elidedText(text, Qt::ElideRight, width);
    return *this;
}

// Lists the names glyph() handles, in the order of its branches. A symbol added there has to be
// added here as well.
QStringList symbolNames() {
    return {QStringLiteral("play.fill"),
            QStringLiteral("pause.fill"),
            QStringLiteral("backward.fill"),
            QStringLiteral("forward.fill"),
            QStringLiteral("arrowtriangle.backward.fill"),
            QStringLiteral("arrowtriangle.forward.fill"),
            QStringLiteral("arrow.counterclockwise"),
            QStringLiteral("arrow.triangle.2.circlepath"),
            QStringLiteral("square.and.arrow.up"),
            QStringLiteral("exclamationmark.triangle.fill"),
            QStringLiteral("chevron.up"),
            QStringLiteral("chevron.down"),
            QStringLiteral("xmark"),
            QStringLiteral("water.waves"),
            QStringLiteral("arrow.right"),
            QStringLiteral("delete.left")};
}

QPainterPath symbolPath(const QString& name, const QRectF& box, double weight) {
    const Glyph g = glyph(name, box);
    // The filled parts (their own fill rule cuts the holes) and the lines'
    // outlines, united into one shape.
    QPainterPath out = g.fill.simplified();
    if (!g.stroke.isEmpty()) {
        // The lines become an outline with an area, which can then be merged with the fill.
        out = out.united(ui::strokeOutline(g.stroke, strokeWidth(box, weight)));
    }
    return out;
}

void symbol(QPainter* painter, const QString& name, const QRectF& box, const QColor& color,
            double weight) {
    // Filled once as one shape: where lines cross or meet a filled part,
    // a translucent colour is laid down once.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(symbolPath(name, box, weight), color);
    painter->restore();
}

void glass(QPainter* painter, const QRectF& rect, double radius, const QColor& edge,
           double edgeAmount, double opacity) {
    ui::GlassShapeItem::paintGlass(painter, rect, radius, Qt::white, 0, edge, edgeAmount, opacity);
}

// An ellipse is stroked half inside and half outside its rectangle, so insetting by half the
// width, 1.5 for a width of 3, keeps the whole ring within `rect`.
void innerRing(QPainter* painter, const QRectF& rect, const QColor& color, double width) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(color, width));
    const double inset = width / 2;
    painter->drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

} // namespace play::paint
