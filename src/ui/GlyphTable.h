#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace ui {

// Draws the glyph `name` in `color`; `weight` scales its lines (1 regular).
// A table drawn on the grid gets a painter set to a 24 × 24 box and `box` is
// that box; otherwise `box` is the square the glyph fills.
using GlyphPainter = void (*)(QPainter& painter, const QString& name, const QRectF& box,
                              const QColor& color, double weight);

// The glyphs of one view module by name. A name the table does not hold is
// looked up in the shared table (the glyphs every module draws alike, such as
// "play.fill" and "xmark"); a name neither holds draws nothing. Each
// module's table is a QML singleton that the `Glyph` item takes as its table.
class GlyphTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A module's glyph table is its singleton")

public:
    enum class Drawing { OnGrid, InBox };

    // The glyphs `names`, all drawn by `paint`.
    GlyphTable(const QStringList& names, GlyphPainter paint, Drawing drawing = Drawing::OnGrid,
               QObject* parent = nullptr);

    // The shared glyphs, drawn on the grid.
    static const GlyphTable& shared();

    // Whether this table or the shared one draws `name`.
    bool knows(const QString& name) const;
    // The names this table draws itself (not the shared ones).
    QStringList names() const;
    // Draws `name` filling the square `box`, as one shape in `color`: the
    // glyph is drawn at full strength into a picture of its own and laid down
    // once at the colour's alpha, so strokes that cross or meet never add up
    // to a darker (or, cut out, a lighter) spot. False for an unknown name.
    bool draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
              double weight = 1.0) const;

    // Draws the pieces of `name` (one of this table's own) each as it is,
    // strokes with their pens, fills and cut-outs, without making them one
    // shape: what `draw` lays down at once, for checks of the pieces.
    bool drawPieces(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                    double weight = 1.0) const;

private:
    void paintGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                    double weight) const;
    bool drawOwn(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                 double weight) const;

    QSet<QString> names_;
    GlyphPainter paint_;
    Drawing drawing_;
};

} // namespace ui
