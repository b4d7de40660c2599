/*
 * Draws eight named icons with painter calls in a 24 × 24 box. The constructor hands GlyphTable
 * the list of names and the paint function, which compares the requested name with kNames and runs
 * the matching branch. An unlisted name changes only the pen and brush and draws nothing. The
 * names and the branches are tied together by index.
 */
#include "songfiles/view/SongFileGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace songfiles {

namespace {

// The order is fixed by paint, which refers to these entries by index. Moving one gives its name
// another picture, and a new one needs its own branch there.
const std::array<QLatin1StringView, 8> kNames{
    QLatin1StringView("arrow.counterclockwise.circle.fill"),
    QLatin1StringView("folder"),
    QLatin1StringView("power"),
    QLatin1StringView("mic"),
    QLatin1StringView("sparkles"),
    QLatin1StringView("ellipsis"),
    QLatin1StringView("arrow.uturn.backward"),
    QLatin1StringView("xmark")};

// A four-pointed star with tips at distance r from the centre. The curves' control points lie
// close to the centre and pull the sides inwards: for r = 8, w is 2.24 and each control point is
// offset by about 0.67.
QPainterPath star(QPointF c, double r) {
    QPainterPath p;
    const double w = r * 0.28;
    p.moveTo(c.x(), c.y() - r);
    p.quadTo(c.x() + w * 0.3, c.y() - w * 0.3, c.x() + r, c.y());
    p.quadTo(c.x() + w * 0.3, c.y() + w * 0.3, c.x(), c.y() + r);
    p.quadTo(c.x() - w * 0.3, c.y() + w * 0.3, c.x() - r, c.y());
    p.quadTo(c.x() - w * 0.3, c.y() - w * 0.3, c.x(), c.y() - r);
    p.closeSubpath();
    return p;
}

// Strokes and fills in a 24 × 24 box.
void paint(QPainter& p, const QString& name, const QRectF&, const QColor& color, double) {
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == kNames[0]) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        // The arrow is cut out of the disc.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // In Clear mode the drawn shape turns pixels transparent, so black is no visible colour
        // here. The painter's target needs an alpha channel for the hole to show.
        QPen cut(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(cut);
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, positive being anticlockwise. From 100° the
        // arc runs 290° clockwise to 170°, leaving a gap at the upper left for the arrow head.
        p.drawArc(QRectF(6.5, 6.5, 11, 11), 100 * 16, -290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPainterPath head;
        head.moveTo(6.0, 5.2);
        head.lineTo(11.4, 5.4);
        head.lineTo(8.2, 10.0);
        head.closeSubpath();
        p.drawPath(head);
        // Without this reset, whatever the same painter draws next would erase too.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (name == kNames[1]) {
        QPainterPath f;
        f.moveTo(3, 7);
        f.lineTo(3, 19);
        f.lineTo(21, 19);
        f.lineTo(21, 8.5);
        f.lineTo(11.5, 8.5);
        f.lineTo(9.5, 5.5);
        f.lineTo(3, 5.5);
        f.closeSubpath();
        p.drawPath(f);
    } else if (name == kNames[2]) {
        // From 120° the arc runs 300° anticlockwise to 60°, so the gap is centred at the top,
        // where the vertical line passes.
        p.drawArc(QRectF(4, 4.5, 16, 16), 120 * 16, 300 * 16);
        p.drawLine(QPointF(12, 2.5), QPointF(12, 11));
    } else if (name == kNames[3]) {
        p.drawRoundedRect(QRectF(8.5, 2.5, 7, 12), 3.5, 3.5);
        // This is the lower half of the ellipse; its lowest point is y = 18, where the stem below
        // starts.
        p.drawArc(QRectF(5, 6, 14, 12), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 18), QPointF(12, 21.5));
    } else if (name == kNames[4]) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(star(QPointF(10, 13), 8));
        p.drawPath(star(QPointF(19, 5), 4));
        p.drawPath(star(QPointF(19.5, 19.5), 2.8));
    } else if (name == kNames[5]) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (const double x : {5.0, 12.0, 19.0}) {
            p.drawEllipse(QPointF(x, 12), 2.0, 2.0);
        }
    } else if (name == kNames[6]) {
        QPainterPath u;
        u.moveTo(4.5, 8);
        u.lineTo(15, 8);
        // arcTo takes whole degrees, unlike drawArc. The arc starts at (15, 8), where the line
        // ended, and bends clockwise to (15, 18), so no extra joining line appears.
        u.arcTo(QRectF(10, 8, 10, 10), 90, -180);
        u.lineTo(9, 18);
        p.drawPath(u);
        p.drawLine(QPointF(4.5, 8), QPointF(8.5, 4));
        p.drawLine(QPointF(4.5, 8), QPointF(8.5, 12));
    } else if (name == kNames[7]) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    }
}

QStringList songFileGlyphNames() {
    QStringList list;
    for (const QLatin1StringView name : kNames) {
        list.append(name);
    }
    return list;
}

} // namespace

SongFileGlyphs::SongFileGlyphs(QObject* parent)
    : GlyphTable(songFileGlyphNames(), paint, Drawing::OnGrid, parent) {}

} // namespace songfiles
