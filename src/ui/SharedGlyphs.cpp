/*
 * Builds glyphs out of filled, stroked and cut pieces in grid coordinates. sharedShape picks the
 * pieces by name; sharedGlyph asks the result for its outline, while paintSharedGlyph has it
 * painted. The order within a chain matters, since a cut takes from what was laid down before it
 * and a later fill can cover the hole again. The names are written out twice, in sharedShape and
 * in sharedGlyphNames, so a new glyph has to be added to both.
 */
#include "ui/SharedGlyphs.h"

#include <QPainter>

namespace ui {

namespace {

QPainterPath circle(double cx, double cy, double r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// An exclamation mark centred on x, a bar and a dot, cut out of what lies
// under it.
GlyphShape& cutExclamation(GlyphShape& shape, double x, double top, double bottom, double dotY,
                           double width) {
    // The dot comes out a little wider than the bar: a width of 2.2 gives a radius of 1.364, about
    // 2.7 across.
    return shape.cutStroke(polyline({{x, top}, {x, bottom}}), width)
        .cut(circle(x, dotY, width * 0.62));
}

GlyphShape sharedShape(const QString& name, double weight) {
    // Line width in grid units. Weight does not reach everything: the warning triangle's edge, the
    // drive badge and its mark, and the play and stop shapes keep fixed sizes.
    const double line = 2.2 * weight;
    GlyphShape shape;
    if (name == QLatin1String("checkmark.circle.fill")) {
        return shape.fill(circle(12, 12, 11))
            .cutStroke(polyline({{7.2, 12.4}, {10.6, 15.8}, {16.8, 8.6}}), line);
    }
    if (name == QLatin1String("exclamationmark.triangle.fill")) {
        QPainterPath triangle = polyline({{12, 3}, {22, 20.5}, {2, 20.5}});
        triangle.closeSubpath();
        // The outer half of the stroke grows the triangle by 1.3 on its sides, and the fill closes
        // the middle. The mark must be cut after both.
        shape.stroke(triangle, 2.6).fill(triangle);
        return cutExclamation(shape, 12, 9, 14.2, 17.4, line);
    }
    if (name == QLatin1String("info.circle.fill")) {
        return shape.fill(circle(12, 12, 11))
            .cutStroke(polyline({{12, 10.8}, {12, 17}}), line)
            .cut(circle(12, 7.3, line * 0.66));
    }
    if (name == QLatin1String("xmark")) {
        return shape.stroke(polyline({{5, 5}, {19, 19}}), line)
            .stroke(polyline({{19, 5}, {5, 19}}), line);
    }
    if (name == QLatin1String("chevron.left")) {
        return shape.stroke(polyline({{15, 4}, {8, 12}, {15, 20}}), line);
    }
    if (name == QLatin1String("chevron.right")) {
        return shape.stroke(polyline({{9, 4}, {16, 12}, {9, 20}}), line);
    }
    if (name == QLatin1String("plus")) {
        return shape.stroke(polyline({{12, 4}, {12, 20}}), line)
            .stroke(polyline({{4, 12}, {20, 12}}), line);
    }
    if (name == QLatin1String("externaldrive.badge.exclamationmark")) {
        QPainterPath box;
        box.addRoundedRect(QRectF(1.5, 8, 17, 9), 2.5, 2.5);
        // The cut clears a disc of radius 6.4 out of the drive before the badge of radius 5 is
        // laid into it, which leaves a gap of 1.4 around the badge. Cutting after the badge would
        // remove it.
        shape.stroke(box, 1.6 * weight)
            .fill(circle(15, 12.5, 1.1))
            .cut(circle(19, 7, 6.4))
            .fill(circle(19, 7, 5));
        return cutExclamation(shape, 19, 4.4, 7.6, 9.6, 1.5);
    }
    if (name == QLatin1String("play.fill")) {
        QPainterPath triangle;
        triangle.moveTo(7, 4.2);
        triangle.lineTo(20, 12);
        triangle.lineTo(7, 19.8);
        triangle.closeSubpath();
        return shape.stroke(triangle, 1.6).fill(triangle);
    }
    if (name == QLatin1String("stop.fill")) {
        QPainterPath square;
        square.addRoundedRect(QRectF(5, 5, 14, 14), 2.5, 2.5);
        return shape.fill(square);
    }
    // An unknown name ends here, with no pieces added.
    return shape;
}

} // namespace

QPainterPath sharedGlyph(const QString& name, double weight) {
    return sharedShape(name, weight).outline();
}

QStringList sharedGlyphNames() {
    return {QStringLiteral("checkmark.circle.fill"),
            QStringLiteral("exclamationmark.triangle.fill"),
            QStringLiteral("info.circle.fill"),
            QStringLiteral("xmark"),
            QStringLiteral("chevron.left"),
            QStringLiteral("chevron.right"),
            QStringLiteral("plus"),
            QStringLiteral("externaldrive.badge.exclamationmark"),
            QStringLiteral("play.fill"),
            QStringLiteral("stop.fill")};
}

// The shape is painted in grid coordinates; the box neither scales nor moves it here.
void paintSharedGlyph(QPainter& painter, const QString& name, const QRectF&, const QColor& color,
                      double weight) {
    sharedShape(name, weight).paint(painter, color);
}

} // namespace ui
