/*
 * Draws the lanes panel's symbols with QPainter and hands them to the glyph table as a list of
 * names plus one paint function. That function compares the name with each known spelling, starts
 * from a round-capped pen for the line glyphs, and lets branches that fill or need another stroke
 * change pen and brush themselves. Shapes used by several glyphs, or built from a row of bars, sit
 * in small helpers above it. Coordinates are grid units with the centre at 12, so the box passed
 * to paint is not used.
 */
#include "lanes/view/LaneGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace lanes {

namespace {

void speaker(QPainterPath& path) {
    path.moveTo(3, 9);
    path.lineTo(7, 9);
    path.lineTo(12, 4.5);
    path.lineTo(12, 19.5);
    path.lineTo(7, 15);
    path.lineTo(3, 15);
    path.closeSubpath();
}

// Leaves the painter with the given pen and no brush. The capsule is filled without an outline so
// that a heavier weight does not fatten it, and its corner radius of 3.5 is half its width of 7,
// which makes both ends half circles.
void mic(QPainter& p, const QPen& pen, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.5, 2.5, 7, 12), 3.5, 3.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
    // Starting at 180 and spanning 180 gives the lower half, whose lowest point (12, 18) is where
    // the stem begins.
    p.drawArc(QRectF(5.5, 6, 13, 12), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 18), QPointF(12, 21.5));
}

// Each height is half a bar, mirrored about the middle line: 8 runs from y 4 to y 20. The round
// caps add half the pen width at both ends.
void waveBars(QPainter& p, const QPen& pen, double x0, double step, const QList<double>& heights) {
    p.setPen(pen);
    for (qsizetype i = 0; i < heights.size(); ++i) {
        const double x = x0 + step * static_cast<double>(i);
        p.drawLine(QPointF(x, 12 - heights.at(i)), QPointF(x, 12 + heights.at(i)));
    }
}

// The outline glyphs set no brush, so they count on the painter arriving without one. A weight of
// 1.3 makes the default stroke 2.6 units wide.
void paint(QPainter& p, const QString& name, const QRectF&, const QColor& c, double weight) {
    QPen pen(c, 2.0 * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (name == QLatin1String("mic.fill")) {
        mic(p, pen, c);
    } else if (name == QLatin1String("chevron.up")) {
        p.drawPolyline(QPolygonF({QPointF(5, 15.5), QPointF(12, 8.5), QPointF(19, 15.5)}));
    } else if (name == QLatin1String("chevron.down")) {
        p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(12, 15.5), QPointF(19, 8.5)}));
    } else if (name == QLatin1String("xmark")) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (name == QLatin1String("speaker.slash.fill") ||
               name == QLatin1String("speaker.wave.2.fill")) {
        QPainterPath body;
        speaker(body);
        p.fillPath(body, c);
        if (name == QLatin1String("speaker.slash.fill")) {
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
        } else {
            // From -60 over 120 degrees the arcs are centred on three o'clock, so both waves open
            // towards the cone. Both boxes are centred on y 12, and their right edges at 16 and 20
            // set the waves apart.
            p.drawArc(QRectF(10, 8, 6, 8), -60 * 16, 120 * 16);
            p.drawArc(QRectF(9, 4.5, 11, 15), -60 * 16, 120 * 16);
        }
    } else if (name == QLatin1String("headphones")) {
        // The band is the upper half circle from (20, 12) over the top to (4, 12), exactly where
        // the two side lines take over.
        p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16);
        p.drawLine(QPointF(4, 12), QPointF(4, 16));
        p.drawLine(QPointF(20, 12), QPointF(20, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3, 13, 5, 8), 2, 2);
        p.drawRoundedRect(QRectF(16, 13, 5, 8), 2, 2);
    } else if (name == QLatin1String("waveform")) {
        waveBars(p, pen, 3, 3, {2, 5, 8, 4, 7, 3, 1.5});
    } else if (name == QLatin1String("waveform.and.mic")) {
        QPen thin = pen;
        thin.setWidthF(1.6 * weight);
        waveBars(p, thin, 2, 2.6, {1.5, 4, 6, 3});
        // The bars must come before this, because the transform stays on the painter. A point is
        // scaled first and shifted second, so the microphone's centre moves from x 12 to 5 + 0.8 ×
        // 12 = 14.6, right of the last bar at 9.8.
        p.translate(5, 1);
        p.scale(0.8, 0.9);
        mic(p, pen, c);
    } else if (name == QLatin1String("square.stack.3d.down.right")) {
        p.drawRoundedRect(QRectF(3, 3, 12, 12), 2, 2);
        // The two open corners repeat the square's right and lower edges 3 and 6 units further
        // out, at 18 and 21, so they read as sheets behind it.
        p.drawPolyline(QPolygonF({QPointF(18, 6), QPointF(18, 18), QPointF(6, 18)}));
        p.drawPolyline(QPolygonF({QPointF(21, 9), QPointF(21, 21), QPointF(9, 21)}));
    } else if (name == QLatin1String("arrow.left.and.right")) {
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(3, 12), QPointF(7, 16)}));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
    } else if (name == QLatin1String("circle")) {
        p.setPen(QPen(c, 1.6 * weight));
        p.drawEllipse(QRectF(3, 3, 18, 18));
    } else if (name == QLatin1String("largecircle.fill.circle")) {
        // Same ring as "circle", so swapping the two names only adds or removes the dot.
        p.setPen(QPen(c, 1.6 * weight));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
    } else if (name == QLatin1String("exclamationmark.triangle.fill")) {
        QPainterPath tri;
        tri.moveTo(12, 2.5);
        tri.lineTo(22.5, 21);
        tri.lineTo(1.5, 21);
        tri.closeSubpath();
        QPainterPath mark;
        mark.addRoundedRect(QRectF(10.8, 8, 2.4, 7.5), 1.2, 1.2);
        mark.addEllipse(QRectF(10.6, 16.6, 2.8, 2.8));
        // The mark is cut out of the triangle rather than painted over it, so the background shows
        // through and one colour is enough.
        p.fillPath(tri.subtracted(mark), c);
    }
}

// Passed to the table by the constructor. A new glyph needs an entry here and a branch in paint
// with the same spelling.
QStringList laneGlyphNames() {
    return {QStringLiteral("mic.fill"),
            QStringLiteral("chevron.up"),
            QStringLiteral("chevron.down"),
            QStringLiteral("xmark"),
            QStringLiteral("speaker.slash.fill"),
            QStringLiteral("speaker.wave.2.fill"),
            QStringLiteral("headphones"),
            QStringLiteral("waveform"),
            QStringLiteral("waveform.and.mic"),
            QStringLiteral("square.stack.3d.down.right"),
            QStringLiteral("arrow.left.and.right"),
            QStringLiteral("circle"),
            QStringLiteral("largecircle.fill.circle"),
            QStringLiteral("exclamationmark.triangle.fill")};
}

} // namespace

LaneGlyphs::LaneGlyphs(QObject* parent)
    : GlyphTable(laneGlyphNames(), paint, Drawing::OnGrid, parent) {}

const ui::GlyphTable& LaneGlyphs::table() {
    // Built on the first call and kept until the program ends. The QML engine makes its own
    // instance for the singleton; both draw alike because they share the names and paint.
    static const LaneGlyphs glyphs;
    return glyphs;
}

} // namespace lanes
