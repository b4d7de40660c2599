/*
 * Keeps one drawing routine per symbol name and hands the list of names, with a common paint
 * function, to the shared glyph table. To paint, the name is looked up, a round-ended pen and a
 * brush are made in the one colour, and the routine runs with both. Coordinates are fixed numbers
 * on the 24 × 24 grid, so nothing in here scales or moves a glyph. Each routine sets the pen it
 * needs, and the brush only where it fills something.
 */
#include "summon/view/SummonGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace summon {

namespace {

// Each glyph draws in a 24 × 24 box with the pen and brush given.
using Drawing = std::function<void(QPainter&, const QPen&, const QBrush&)>;

// The corners alternate between the outer and inner radius, starting with an outer one straight up
// when turn is 0. Five points give ten corners 36 degrees apart: around (12, 13) with radii 9 and
// 4, the first is (12, 4) and the second about (14.4, 9.8). The minus before the cosine is there
// because y grows downwards.
QPainterPath star(QPointF centre, double outer, double inner, int points, double turn) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = turn + M_PI * i / points;
        const QPointF p(centre.x() + r * std::sin(a), centre.y() - r * std::cos(a));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

// The centre is the control point of all four curves, which pulls the sides inwards between the
// tips. Around (10, 13) with r 8, the curve from the top tip (10, 5) to the right tip (18, 13)
// passes through (12, 11).
QPainterPath sparkle(QPointF c, double r) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    return path;
}

// Strokes one upright line per height, centred on mid, with the pen the caller has already set.
// The pen's round caps reach half its width beyond each end.
void bars(QPainter& p, const QList<double>& heights, double left, double step, double mid) {
    for (qsizetype i = 0; i < heights.size(); ++i) {
        const double x = left + step * static_cast<double>(i);
        p.drawLine(QPointF(x, mid - heights.at(i) / 2), QPointF(x, mid + heights.at(i) / 2));
    }
}

// The table is built at the first call and kept, so the iterators that paint compares belong to
// the same hash. Routines that only stroke leave the brush alone, so their closed shapes stay
// hollow only if the painter arrives without a brush. Pen and brush changes are still in force
// when a routine returns.
const QHash<QString, Drawing>& drawings() {
    static const QHash<QString, Drawing> table{
        {QStringLiteral("xmark"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawLine(QPointF(6, 6), QPointF(18, 18));
             p.drawLine(QPointF(18, 6), QPointF(6, 18));
         }},
        {QStringLiteral("chevron.down"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawPolyline(QPolygonF{QPointF(5, 9), QPointF(12, 16), QPointF(19, 9)});
         }},
        {QStringLiteral("music.note"),
         [](QPainter& p, const QPen& pen, const QBrush& brush) {
             p.setPen(Qt::NoPen);
             p.setBrush(brush);
             p.drawEllipse(QRectF(4.5, 15, 8, 6));
             p.setPen(pen);
             p.drawLine(QPointF(12, 18), QPointF(12, 3.5));
             QPainterPath flag;
             flag.moveTo(12, 3.5);
             flag.cubicTo(14, 6.5, 19, 7, 18, 12);
             // The brush that filled the note's head has to go first, or drawPath would fill the
             // open flag as well.
             p.setBrush(Qt::NoBrush);
             p.drawPath(flag);
         }},
        {QStringLiteral("waveform"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             // Seven bars from x 3 in steps of 3 end at x 21, and the tallest, 18 high, runs from
             // y 3 to 21.
             bars(p, {4, 9, 15, 7, 18, 11, 5}, 3, 3, 12);
         }},
        {QStringLiteral("sparkles"),
         [](QPainter& p, const QPen&, const QBrush& brush) {
             p.setPen(Qt::NoPen);
             p.setBrush(brush);
             p.drawPath(sparkle(QPointF(10, 13), 8));
             p.drawPath(sparkle(QPointF(18.5, 5.5), 4));
         }},
        {QStringLiteral("arrow.uturn.backward"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             QPainterPath turn;
             turn.moveTo(5, 9);
             turn.lineTo(14, 9);
             // Angles are in degrees, counter-clockwise from three o'clock, so this goes clockwise
             // from the top of the circle, (14.5, 9), to its bottom, (14.5, 18). The path adds the
             // short line from (14, 9) to the arc's start itself.
             turn.arcTo(QRectF(10, 9, 9, 9), 90, -180);
             turn.lineTo(9, 18);
             p.drawPath(turn);
             p.drawPolyline(QPolygonF{QPointF(9, 5), QPointF(5, 9), QPointF(9, 13)});
         }},
        {QStringLiteral("star"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             // The centre is below the middle of the box because the lower points reach down only
             // about 0.81 of the radius: the star spans y 4 to about 20.3.
             p.drawPath(star(QPointF(12, 13), 9, 4, 5, 0));
         }},
        {QStringLiteral("text.badge.xmark"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawLine(QPointF(3, 7), QPointF(14, 7));
             p.drawLine(QPointF(3, 12), QPointF(12, 12));
             p.drawLine(QPointF(3, 17), QPointF(10, 17));
             p.drawLine(QPointF(15, 13), QPointF(21, 19));
             p.drawLine(QPointF(21, 13), QPointF(15, 19));
         }},
        {QStringLiteral("checkmark"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawPolyline(QPolygonF{QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 6.5)});
         }},
        {QStringLiteral("square.grid.2x2"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             for (const QPointF& at :
                  {QPointF(3.5, 3.5), QPointF(13, 3.5), QPointF(3.5, 13), QPointF(13, 13)}) {
                 p.drawRoundedRect(QRectF(at, QSizeF(7.5, 7.5)), 1.8, 1.8);
             }
         }},
        {QStringLiteral("face.smiling"),
         [](QPainter& p, const QPen& pen, const QBrush& brush) {
             p.setPen(pen);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             // drawArc counts in sixteenths of a degree, and negative angles run clockwise. This
             // goes from 20 to 160 degrees below the horizontal, which is the lower side of the
             // circle.
             p.drawArc(QRectF(7.5, 8, 9, 8), -20 * 16, -140 * 16);
             p.setPen(Qt::NoPen);
             // The brush is set only after the outline is drawn; any earlier and the whole face
             // would be filled.
             p.setBrush(brush);
             p.drawEllipse(QPointF(9, 10), 1.2, 1.5);
             p.drawEllipse(QPointF(15, 10), 1.2, 1.5);
         }},
        {QStringLiteral("metronome"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawPolygon(
                 QPolygonF{QPointF(9, 3), QPointF(15, 3), QPointF(19, 21), QPointF(5, 21)});
             p.drawLine(QPointF(12, 17), QPointF(17, 6));
             p.drawLine(QPointF(6.5, 16), QPointF(17.5, 16));
         }},
        {QStringLiteral("ruler"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawRect(QRectF(2.5, 8, 19, 8));
             for (int i = 0; i < 5; ++i) {
                 const double x = 5.5 + i * 3.3;
                 // The marks stand at x 5.5, 8.8, 12.1, 15.4 and 18.7. The even ones are 4.5 long
                 // and the odd ones 3.
                 p.drawLine(QPointF(x, 8), QPointF(x, i % 2 == 0 ? 12.5 : 11));
             }
         }},
        {QStringLiteral("waveform.path.ecg"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawPolyline(QPolygonF{QPointF(2, 13), QPointF(7, 13), QPointF(9, 8),
                                      QPointF(12, 19), QPointF(15, 4), QPointF(17, 13),
                                      QPointF(22, 13)});
         }},
        {QStringLiteral("waveform.badge.mic"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             bars(p, {4, 10, 14, 8, 5}, 2.5, 3, 12);
             p.drawRoundedRect(QRectF(16.5, 9, 4, 7), 2, 2);
             // Starting at the left and turning counter-clockwise by 180 degrees gives the lower
             // half of the ellipse. Its lowest point is (18.5, 18), where the next line starts.
             p.drawArc(QRectF(15, 12, 7, 6), 180 * 16, 180 * 16);
             p.drawLine(QPointF(18.5, 18), QPointF(18.5, 20.5));
         }},
        {QStringLiteral("paintpalette"),
         [](QPainter& p, const QPen& pen, const QBrush& brush) {
             p.setPen(pen);
             QPainterPath palette;
             palette.moveTo(12, 3);
             palette.cubicTo(20, 3, 22, 9, 21, 12);
             palette.cubicTo(20, 15, 16, 13, 15, 16);
             palette.cubicTo(14, 19, 16, 21, 12, 21);
             palette.cubicTo(6, 21, 3, 17, 3, 12);
             palette.cubicTo(3, 7, 7, 3, 12, 3);
             p.drawPath(palette);
             p.setPen(Qt::NoPen);
             // As with the face, the fill comes after the outline, so the palette stays hollow and
             // only the dots are solid.
             p.setBrush(brush);
             for (const QPointF& at :
                  {QPointF(8, 9), QPointF(12.5, 7), QPointF(16.5, 9), QPointF(7.5, 14)}) {
                 p.drawEllipse(at, 1.4, 1.4);
             }
         }},
        {QStringLiteral("hand.tap"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             // Runs from 20 to 160 degrees, the upper side of the circle, so the arc stands over
             // the finger.
             p.drawArc(QRectF(6, 2, 12, 12), 20 * 16, 140 * 16);
             p.drawRoundedRect(QRectF(9.5, 7, 5, 14), 2.5, 2.5);
         }},
        // The palette card's lanes.
        {QStringLiteral("cylinder"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawEllipse(QRectF(4, 3, 16, 6));
             p.drawLine(QPointF(4, 6), QPointF(4, 18));
             p.drawLine(QPointF(20, 6), QPointF(20, 18));
             // Only the lower half of the base is drawn. It starts and ends at y 18, where the two
             // sides stop.
             p.drawArc(QRectF(4, 15, 16, 6), 180 * 16, 180 * 16);
         }},
        {QStringLiteral("guitars"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawEllipse(QRectF(3, 12, 9, 9));
             p.drawLine(QPointF(9.5, 14.5), QPointF(19, 5));
             p.drawLine(QPointF(17.5, 3.5), QPointF(20.5, 6.5));
         }},
        {QStringLiteral("square.grid.3x3"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             for (int row = 0; row < 3; ++row) {
                 for (int column = 0; column < 3; ++column) {
                     // Squares of 4.5 in steps of 6.5 leave gaps of 2, and the last one ends at
                     // 20.5.
                     p.drawRect(QRectF(3 + 6.5 * column, 3 + 6.5 * row, 4.5, 4.5));
                 }
             }
         }},
        {QStringLiteral("water.waves"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             for (double y : {7.0, 12.0, 17.0}) {
                 QPainterPath wave;
                 wave.moveTo(3, y);
                 wave.cubicTo(6, y - 3, 9, y - 3, 12, y);
                 // The first control point here mirrors the last one of the curve before, so the
                 // wave passes through (12, y) without a kink.
                 wave.cubicTo(15, y + 3, 18, y + 3, 21, y);
                 p.drawPath(wave);
             }
         }},
        {QStringLiteral("pencil.tip"),
         [](QPainter& p, const QPen& pen, const QBrush& brush) {
             p.setPen(pen);
             p.drawPolygon(QPolygonF{QPointF(12, 3), QPointF(18, 15), QPointF(6, 15)});
             p.drawLine(QPointF(6, 15), QPointF(6, 21));
             p.drawLine(QPointF(18, 15), QPointF(18, 21));
             p.setPen(Qt::NoPen);
             p.setBrush(brush);
             // At y 7 the large triangle's sides are at x 10 and 14, so the solid tip fits its
             // outline exactly.
             p.drawPolygon(QPolygonF{QPointF(12, 3), QPointF(14, 7), QPointF(10, 7)});
         }},
        {QStringLiteral("music.mic"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawEllipse(QRectF(12, 3, 9, 9));
             p.drawLine(QPointF(13.5, 10.5), QPointF(4, 20));
             p.drawLine(QPointF(3, 13), QPointF(8, 13));
         }},
        {QStringLiteral("circle"),
         [](QPainter& p, const QPen& pen, const QBrush&) {
             p.setPen(pen);
             p.drawEllipse(QRectF(4, 4, 16, 16));
         }},
    };
    return table;
}

// The rectangle is ignored, so the painter must already be mapped to the grid. A name that isn't
// in the table draws nothing.
void paint(QPainter& painter, const QString& name, const QRectF&, const QColor& color,
           double weight) {
    const auto found = drawings().constFind(name);
    if (found == drawings().cend()) {
        return;
    }
    // The width is in grid units like the coordinates, so strokes grow with the glyph. A weight of
    // 1 gives 1.9.
    QPen pen(color, 1.9 * weight);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    (*found)(painter, pen, QBrush(color));
}

} // namespace

// The names come from the table itself, so a new entry there is announced without a second list to
// keep up. Drawing here is the base class's name, not the function alias above, which has no
// OnGrid.
SummonGlyphs::SummonGlyphs(QObject* parent)
    : GlyphTable(drawings().keys(), paint, Drawing::OnGrid, parent) {}

} // namespace summon
