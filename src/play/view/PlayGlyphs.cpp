/*
 * Gives the glyph table the symbol names and a small adapter that passes its painter reference on
 * as the pointer paint::symbol takes.
 */
#include "play/view/PlayGlyphs.h"

#include "play/view/ControlPaint.h"

namespace play {

namespace {

void paintSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                 double weight) {
    paint::symbol(&painter, name, box, color, weight);
}

} // namespace

PlayGlyphs::PlayGlyphs(QObject* parent)
    : GlyphTable(paint::symbolNames(), paintSymbol, Drawing::InBox, parent) {}

} // namespace play
