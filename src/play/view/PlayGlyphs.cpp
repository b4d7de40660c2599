#include "play/view/PlayGlyphs.h"

#include "play/view/ControlPaint.h"

namespace play {

namespace {

QList<ui::GlyphEntry> entries() {
    const ui::GlyphPainter draw = [](QPainter& painter, const QString& name, const QRectF& box,
                                     const QColor& color, double weight) {
        paint::symbol(&painter, name, box, color, weight);
    };
    QList<ui::GlyphEntry> list;
    for (const QString& name : paint::symbolNames()) {
        list.append({name, draw});
    }
    return list;
}

} // namespace

PlayGlyphs::PlayGlyphs(QObject* parent)
    : GlyphTable(entries(), Drawing::InBox, parent) {}

} // namespace play
