/*
 * Builds icons from plain vector paths, picked by name, in a square of about 24 units with y
 * pointing down. libraryGlyph() compares the name with one branch after another and returns a
 * shape made of fills, strokes and cuts. The table class at the end receives the list of names and
 * a paint function that builds the shape anew on each call. A new icon therefore needs both a
 * branch and an entry in the list.
 */
#include "library/view/LibraryGlyphs.h"

#include "ui/GlyphShape.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace library {

namespace {

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    // addPolygon() leaves the outline open, so it is closed explicitly.
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Serves for filled dots and, when stroked, for rings such as the plain circle and the magnifier's
// lens.
QPainterPath dot(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A folder's body with its tab, as an outline.
QPainterPath folderShape() {
    QPainterPath p;
    // Runs clockwise from the left edge. Each rounded corner is a curve whose control point is the
    // sharp corner, 2 units from both ends; the tab's top at 4.5 slopes down to the body's top at
    // 6.8.
    p.moveTo(2.5, 6.5);
    p.quadTo(2.5, 4.5, 4.5, 4.5);
    p.lineTo(9.0, 4.5);
    p.lineTo(11.0, 6.8);
    p.lineTo(19.5, 6.8);
    p.quadTo(21.5, 6.8, 21.5, 8.8);
    p.lineTo(21.5, 17.5);
    p.quadTo(21.5, 19.5, 19.5, 19.5);
    p.lineTo(4.5, 19.5);
    p.quadTo(2.5, 19.5, 2.5, 17.5);
    p.closeSubpath();
    return p;
}

QPainterPath sparkle(QPointF c, double r) {
    QPainterPath p;
    // The control points sit near the centre and pull the sides inward, which makes the four
    // points sharp. For r = 8 they are 1.76 off centre on each axis, and a side passes 2.88 off
    // centre where a straight one would pass 4.
    const double w = r * 0.22;
    p.moveTo(c.x(), c.y() - r);
    p.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
    p.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
    p.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
    p.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
    p.closeSubpath();
    return p;
}

} // namespace

// The weight scales the line widths, with 2 units at weight 1; icons made only of fills, such as
// the books, stay the same. Parts are added in drawing order, so a cut has to come before whatever
// is to appear inside it.
ui::GlyphShape libraryGlyph(const QString& name, double weight) {
    using ui::polyline;
    const double line = 2.0 * weight;
    ui::GlyphShape shape;
    if (name == QLatin1String("books.vertical.fill")) {
        // The third book leans on the second.
        QTransform lean;
        // Points are turned first and moved second. The book's rectangle stands on the origin, so
        // it tilts about its foot, which then lands at (17.5, 20); the negative angle leans the
        // top to the left.
        lean.translate(17.5, 20);
        lean.rotate(-14);
        return shape.fill(roundedRect({3, 4, 4.5, 16}, 1))
            .fill(roundedRect({8.5, 4, 4.5, 16}, 1))
            .fill(lean.map(roundedRect({-2.2, -16, 4.5, 16}, 1)));
    }
    if (name == QLatin1String("folder")) {
        return shape.stroke(folderShape(), line * 0.8);
    }
    if (name == QLatin1String("folder.fill")) {
        return shape.fill(folderShape());
    }
    if (name == QLatin1String("folder.badge.plus")) {
        // A disc of radius 5.5 is cleared from the folder's outline first, and the plus is drawn
        // into the gap afterwards. Its arms reach 3 units from the centre, which keeps it apart
        // from the folder.
        QPainterPath badge;
        badge.addEllipse(QPointF(18, 17), 5.5, 5.5);
        return shape.stroke(folderShape(), line * 0.8)
            .cut(badge)
            .stroke(polyline({{18, 14}, {18, 20}}), line * 0.8)
            .stroke(polyline({{15, 17}, {21, 17}}), line * 0.8);
    }
    if (name == QLatin1String("minus")) {
        return shape.stroke(polyline({{4, 12}, {20, 12}}), line);
    }
    if (name == QLatin1String("arrow.clockwise")) {
        QPainterPath arc;
        // QPainterPath counts degrees anticlockwise from three o'clock. Starting at 60 and turning
        // 300 ends at 0, so the gap is at the upper right.
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
        // The head at the arc's start, pointing along the turn.
        return shape.stroke(arc, line).fill(polygon({{15.0, 2.2}, {20.6, 6.2}, {14.0, 8.8}}));
    }
    // Three lines of 18, 11 and 4 units, each centred on x = 12.
    if (name == QLatin1String("line.3.horizontal.decrease")) {
        return shape.stroke(polyline({{3, 6.5}, {21, 6.5}}), line)
            .stroke(polyline({{6.5, 12}, {17.5, 12}}), line)
            .stroke(polyline({{10, 17.5}, {14, 17.5}}), line);
    }
    if (name == QLatin1String("checkmark")) {
        return shape.stroke(polyline({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}), line * 1.1);
    }
    if (name == QLatin1String("exclamationmark")) {
        // The dot grows with the weight as the stem does, 1.5 at weight 1; the dots in the circled
        // and triangular marks have a fixed radius.
        return shape.stroke(polyline({{12, 4}, {12, 14.5}}), line * 1.2)
            .fill(dot(QPointF(12, 19.5), 1.5 * weight));
    }
    if (name == QLatin1String("sparkles")) {
        return shape.fill(sparkle({10, 13}, 8))
            .fill(sparkle({18.5, 5.5}, 3.6))
            .fill(sparkle({18.5, 18.5}, 2.6));
    }
    if (name == QLatin1String("list.bullet")) {
        for (const double y : {6.0, 12.0, 18.0}) {
            shape.fill(dot(QPointF(4.5, y), 1.6)).stroke(polyline({{9, y}, {21, y}}), line);
        }
        return shape;
    }
    if (name == QLatin1String("waveform.path.ecg")) {
        return shape.stroke(
            polyline({{2, 13}, {6.5, 13}, {9, 6}, {12.5, 19}, {15.5, 9}, {17.5, 13}, {22, 13}}),
            line);
    }
    if (name == QLatin1String("square.grid.3x3")) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Squares of 4.6 at steps of 6.4 leave 1.8 between them. The half-width line, 1
                // unit at weight 1, takes 0.5 of that from each side, so 0.8 stays open.
                shape.stroke(roundedRect({3.0 + col * 6.4, 3.0 + row * 6.4, 4.6, 4.6}, 1),
                             line * 0.5);
            }
        }
        return shape;
    }
    if (name == QLatin1String("clock.arrow.circlepath")) {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(3.5, 3.5, 17, 17), 160);
        // A negative sweep runs clockwise: from 160 over the top to -160, leaving 40 degrees open
        // on the left. The arrowhead sits at the arc's start and points down, against the
        // direction in which the arc is drawn.
        arc.arcTo(QRectF(3.5, 3.5, 17, 17), 160, -320);
        return shape.stroke(arc, line * 0.8)
            .fill(polygon({{1.0, 9.0}, {7.2, 9.6}, {3.4, 14.2}}))
            .stroke(polyline({{12, 7.5}, {12, 12}, {15, 14}}), line * 0.8);
    }
    if (name == QLatin1String("list.bullet.rectangle")) {
        shape.stroke(roundedRect({2, 4, 20, 16}, 3), line * 0.8);
        for (const double y : {9.0, 12.0, 15.0}) {
            shape.fill(dot(QPointF(6.5, y), 1.1)).stroke(polyline({{9.5, y}, {18, y}}), line * 0.7);
        }
        return shape;
    }
    if (name == QLatin1String("chevron.down")) {
        return shape.stroke(polyline({{4, 8.5}, {12, 16}, {20, 8.5}}), line * 1.3);
    }
    if (name == QLatin1String("chevron.up")) {
        return shape.stroke(polyline({{4, 15.5}, {12, 8}, {20, 15.5}}), line * 1.3);
    }
    if (name == QLatin1String("magnifyingglass")) {
        return shape.stroke(dot(QPointF(10, 10), 6.5), line)
            .stroke(polyline({{15, 15}, {21, 21}}), line * 1.2);
    }
    if (name == QLatin1String("xmark.circle.fill")) {
        // The cross is cut out of the disc, as the whole icon is painted in a single colour and a
        // drawn cross would not show.
        return shape.fill(dot(QPointF(12, 12), 11))
            .cutStroke(polyline({{8, 8}, {16, 16}}), line)
            .cutStroke(polyline({{16, 8}, {8, 16}}), line);
    }
    if (name == QLatin1String("circle")) {
        return shape.stroke(dot(QPointF(12, 12), 10), line * 0.8);
    }
    if (name == QLatin1String("pencil")) {
        return shape.stroke(polyline({{5, 19}, {17, 7}}), line * 1.4)
            .fill(polygon({{3, 21}, {4, 16.5}, {7.5, 20}}))
            .stroke(polyline({{18.5, 5.5}, {19.5, 4.5}}), line * 1.4);
    }
    if (name == QLatin1String("arrow.uturn.backward")) {
        QPainterPath path;
        path.moveTo(8, 8);
        path.lineTo(15, 8);
        // Both control points lie at x = 22, which carries the bend out to x = 20.25 halfway. The
        // line begins at x = 8, inside the arrowhead whose base is at 9, so no seam shows.
        path.cubicTo(22, 8, 22, 19, 15, 19);
        path.lineTo(9, 19);
        return shape.stroke(path, line).fill(polygon({{3, 8}, {9, 3}, {9, 13}}));
    }
    if (name == QLatin1String("info.circle")) {
        return shape.stroke(dot(QPointF(12, 12), 10), line * 0.8)
            .stroke(polyline({{12, 11}, {12, 17}}), line)
            .fill(dot(QPointF(12, 7.5), 1.3));
    }
    if (name == QLatin1String("exclamationmark.circle")) {
        return shape.stroke(dot(QPointF(12, 12), 10), line * 0.8)
            .stroke(polyline({{12, 6.5}, {12, 13}}), line)
            .fill(dot(QPointF(12, 16.8), 1.3));
    }
    if (name == QLatin1String("exclamationmark.triangle")) {
        QPainterPath triangle = polyline({{12, 3}, {21.5, 20}, {2.5, 20}});
        // Closing adds the left side, from the last corner back to the top.
        triangle.closeSubpath();
        return shape.stroke(triangle, line * 0.8)
            .stroke(polyline({{12, 9}, {12, 14}}), line)
            .fill(dot(QPointF(12, 17.2), 1.2));
    }
    if (name == QLatin1String("checkmark.seal") || name == QLatin1String("checkmark.seal.fill")) {
        // Both names share the outline and the tick; only the last step differs.
        const bool filled = name.endsWith(QLatin1String(".fill"));
        // A twelve-pointed rosette with a tick inside.
        QPainterPath seal;
        for (int i = 0; i < 24; ++i) {
            // Twenty-four corners 15 degrees apart, alternating between radius 10 and 8.4. Sine
            // for x and minus cosine for y start at the top and go clockwise: corner 0 is (12, 2),
            // corner 1 about (14.2, 3.9).
            const double angle = i * std::numbers::pi / 12.0;
            const double r = i % 2 == 0 ? 10.0 : 8.4;
            const QPointF point(12 + r * std::sin(angle), 12 - r * std::cos(angle));
            if (i == 0) {
                seal.moveTo(point);
            } else {
                seal.lineTo(point);
            }
        }
        seal.closeSubpath();
        const QPainterPath tick = polyline({{8, 12.3}, {11, 15.2}, {16.2, 9}});
        // In the filled seal the tick is a gap, in the outlined one a line.
        if (filled) {
            return shape.fill(seal).cutStroke(tick, line);
        }
        return shape.stroke(seal, line * 0.8).stroke(tick, line);
    }
    if (name == QLatin1String("arrow.triangle.2.circlepath")) {
        QPainterPath top;
        top.arcMoveTo(QRectF(4, 4, 16, 16), 160);
        // Both arcs run clockwise over 140 degrees, from 160 to 20 above and from -20 to -160
        // below, which leaves 40 degrees free on either side. The heads sit at the arcs' ends, so
        // they point the way the arcs run.
        top.arcTo(QRectF(4, 4, 16, 16), 160, -140);
        QPainterPath bottom;
        bottom.arcMoveTo(QRectF(4, 4, 16, 16), -20);
        bottom.arcTo(QRectF(4, 4, 16, 16), -20, -140);
        return shape.stroke(top, line * 0.9)
            .stroke(bottom, line * 0.9)
            .fill(polygon({{22, 9}, {16.5, 9.5}, {20, 14}}))
            .fill(polygon({{2, 15}, {7.5, 14.5}, {4, 10}}));
    }
    // An unknown name reaches this point with nothing added, so the shape is empty.
    return shape;
}

namespace {

// The rectangle is not used: the shape has grid coordinates and gets no size, so the scale and
// position have to be set on the painter beforehand.
void paintLibraryGlyph(QPainter& painter, const QString& name, const QRectF&, const QColor& color,
                       double weight) {
    libraryGlyph(name, weight).paint(painter, color);
}

// Has to be kept in step with the branches above by hand. A name listed here without a branch
// would give an empty shape.
QStringList libraryGlyphNames() {
    return {QStringLiteral("books.vertical.fill"),
            QStringLiteral("folder"),
            QStringLiteral("folder.fill"),
            QStringLiteral("folder.badge.plus"),
            QStringLiteral("minus"),
            QStringLiteral("arrow.clockwise"),
            QStringLiteral("line.3.horizontal.decrease"),
            QStringLiteral("checkmark"),
            QStringLiteral("exclamationmark"),
            QStringLiteral("sparkles"),
            QStringLiteral("list.bullet"),
            QStringLiteral("waveform.path.ecg"),
            QStringLiteral("square.grid.3x3"),
            QStringLiteral("clock.arrow.circlepath"),
            QStringLiteral("list.bullet.rectangle"),
            QStringLiteral("chevron.down"),
            QStringLiteral("chevron.up"),
            QStringLiteral("magnifyingglass"),
            QStringLiteral("xmark.circle.fill"),
            QStringLiteral("circle"),
            QStringLiteral("pencil"),
            QStringLiteral("arrow.uturn.backward"),
            QStringLiteral("info.circle"),
            QStringLiteral("exclamationmark.circle"),
            QStringLiteral("exclamationmark.triangle"),
            QStringLiteral("checkmark.seal"),
            QStringLiteral("checkmark.seal.fill"),
            QStringLiteral("arrow.triangle.2.circlepath")};
}

} // namespace

LibraryGlyphs::LibraryGlyphs(QObject* parent)
    : GlyphTable(libraryGlyphNames(), paintLibraryGlyph, Drawing::OnGrid, parent) {}

} // namespace library
