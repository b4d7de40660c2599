/*
 * Collects strokes, fills and cut-outs in the order they are called, then either combines them
 * into one path or paints them one after another. Both ways walk the same list, so a cut affects
 * only pieces added before it and a later fill can cover the hole again.
 */
#include "ui/GlyphShape.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace ui {

namespace {

// Parts of an area that overlap add up to one area, whatever their order.
QPainterPath windingArea(QPainterPath area) {
    // A new path has the odd-even rule, under which a spot covered twice would be a hole.
    area.setFillRule(Qt::WindingFill);
    return area;
}

} // namespace

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    // No points give an empty path, and a single point only a start without a line.
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath strokeOutline(const QPainterPath& line, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

GlyphShape& GlyphShape::stroke(const QPainterPath& line, double width) {
    pieces_.append({false, line, width});
    return *this;
}

GlyphShape& GlyphShape::fill(const QPainterPath& area) {
    pieces_.append({false, windingArea(area), 0});
    return *this;
}

GlyphShape& GlyphShape::cut(const QPainterPath& area) {
    pieces_.append({true, windingArea(area), 0});
    return *this;
}

GlyphShape& GlyphShape::cutStroke(const QPainterPath& line, double width) {
    pieces_.append({true, line, width});
    return *this;
}

QPainterPath GlyphShape::outline() const {
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    for (const Piece& piece : pieces_) {
        // The width also tells the kind of piece: above 0 the path is stroked, otherwise it is
        // taken as an area.
        const QPainterPath area =
            piece.width > 0 ? strokeOutline(piece.path, piece.width) : piece.path;
        shape = piece.cuts ? shape.subtracted(area) : shape.united(area);
    }
    return shape;
}

void GlyphShape::paint(QPainter& painter, const QColor& color) const {
    painter.save();
    for (const Piece& piece : pieces_) {
        // Clear mode erases the target whatever the colour, including what was there before the
        // glyph, so cut-outs need a layer of their own to paint on.
        painter.setCompositionMode(piece.cuts ? QPainter::CompositionMode_Clear
                                              : QPainter::CompositionMode_SourceOver);
        if (piece.width > 0) {
            painter.setPen(QPen(color, piece.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
        }
        painter.drawPath(piece.path);
    }
    painter.restore();
}

} // namespace ui
