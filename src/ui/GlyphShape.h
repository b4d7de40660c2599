#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <initializer_list>

class QPainter;

namespace ui {

// A glyph made of pieces, in order: lines stroked at a width (round caps and
// joins), filled areas, and cut-outs that take away from what came before.
// Its outline is the pieces united, the cut-outs subtracted; drawn, each
// piece goes down as it is and the glyph table lays the whole down as one
// shape, so pieces that overlap never cancel or add up.
class GlyphShape {
public:
    GlyphShape& stroke(const QPainterPath& line, double width);
    GlyphShape& fill(const QPainterPath& area);
    GlyphShape& cut(const QPainterPath& area);
    GlyphShape& cutStroke(const QPainterPath& line, double width);

    bool isEmpty() const { return pieces_.isEmpty(); }
    QPainterPath outline() const;
    void paint(QPainter& painter, const QColor& color) const;

private:
    struct Piece {
        bool cuts = false;
        QPainterPath path;
        double width = 0; // a stroked line's width; 0 for an area
    };
    QList<Piece> pieces_;
};

// The open line through `points`.
QPainterPath polyline(std::initializer_list<QPointF> points);

// The outline of `line` stroked at `width` with round caps and joins.
QPainterPath strokeOutline(const QPainterPath& line, double width);

} // namespace ui
