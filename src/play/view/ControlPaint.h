#pragma once

#include "ui/GlowPictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Drawing shared by the play controls: colours with an opacity, soft
// shadows and glows (blurred once per shape and colour, then reused), the
// symbols of the transport and the glass face of round and capsule shapes.
namespace play::paint {

QColor withAlpha(QColor color, double opacity);
QColor rgb(quint32 value, double opacity = 1.0);

// Soft shadows and glows of rounded rectangles, text and symbols (the shared
// glow pictures).
using ShadowCache = ui::GlowPictures;

// A soft glow along a circular arc (centre, radius; Qt angles in degrees,
// counter-clockwise, `span` negative for clockwise): a stroke `width` +
// 2 × `blur` wide whose colour fades out across it. One stroke, no blur.
void arcGlow(QPainter* painter, const QPointF& centre, double radius, double start, double span,
             double width, const QColor& color, double blur);

// A glow around a stroked path: widening strokes fading out over `blur`.
void strokeGlow(QPainter* painter, const QPainterPath& path, double width, const QColor& color,
                double blur);

// Text with a glow of `blur` points around it (from the cache), then the
// text itself.
void glowText(QPainter* painter, ShadowCache& cache, const QPointF& baseline, const QFont& font,
              const QString& text, const QColor& color, const QColor& glow, double blur);

// `font` shrunk (down to `minimumScale` of its size) until `text` fits in
// `width` on one line.
QFont fitted(QFont font, const QString& text, double width, double minimumScale);

// A line fitted once: the font from fitted() and the text elided to the width
// in that font. Painters keep one per line and ask it every paint; it measures
// again only when the font, text, width or scale changes.
class FittedLine {
public:
    const FittedLine& fit(const QFont& font, const QString& text, double width,
                          double minimumScale);
    const QFont& font() const { return fitted_; }
    const QString& elided() const { return elided_; }

private:
    QFont font_;
    QString text_;
    double width_ = -1;
    double minimumScale_ = -1;
    QFont fitted_;
    QString elided_;
};

// A symbol drawn into `box` (square, the glyph's em box) in a colour; the
// names are the transport's: "play.fill", "pause.fill", "backward.fill",
// "forward.fill", "arrowtriangle.backward.fill", "arrowtriangle.forward.fill",
// "arrow.counterclockwise", "arrow.triangle.2.circlepath",
// "square.and.arrow.up", "exclamationmark.triangle.fill", "chevron.up",
// "chevron.down", "xmark", "water.waves", "arrow.right", "delete.left".
// `weight` thickens the line symbols (1 regular … 1.6 bold).
void symbol(QPainter* painter, const QString& name, const QRectF& box, const QColor& color,
            double weight = 1.0);
// The names symbol() draws.
QStringList symbolNames();
// The symbol's outline (filled shapes) and stroke width, for glows.
QPainterPath symbolPath(const QString& name, const QRectF& box, double weight = 1.0);

// Glass in the theme's look over a rounded rectangle.
void glass(QPainter* painter, const QRectF& rect, double radius, const QColor& edge,
           double edgeAmount, double opacity);

// A ring drawn inside the edge of a circle of `rect`.
void innerRing(QPainter* painter, const QRectF& rect, const QColor& color, double width);

} // namespace play::paint
