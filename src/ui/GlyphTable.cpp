#include "ui/GlyphTable.h"

#include "ui/SharedGlyphs.h"

#include <QPainter>

namespace ui {

GlyphTable::GlyphTable(const QStringList& names, GlyphPainter paint, Drawing drawing,
                       QObject* parent)
    : QObject(parent)
    , names_(names.cbegin(), names.cend())
    , paint_(paint)
    , drawing_(drawing) {}

const GlyphTable& GlyphTable::shared() {
    static const GlyphTable table(sharedGlyphNames(), paintSharedGlyph);
    return table;
}

bool GlyphTable::knows(const QString& name) const {
    return names_.contains(name) || (this != &shared() && shared().knows(name));
}

bool GlyphTable::draw(QPainter& painter, const QString& name, const QRectF& box,
                      const QColor& color, double weight) const {
    if (box.width() <= 0 || box.height() <= 0) {
        return false;
    }
    return drawOwn(painter, name, box, color, weight) ||
           (this != &shared() && shared().drawOwn(painter, name, box, color, weight));
}

bool GlyphTable::drawOwn(QPainter& painter, const QString& name, const QRectF& box,
                         const QColor& color, double weight) const {
    if (!names_.contains(name)) {
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawing_ == Drawing::OnGrid) {
        painter.translate(box.topLeft());
        painter.scale(box.width() / 24.0, box.height() / 24.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        paint_(painter, name, QRectF(0, 0, 24, 24), color, weight);
    } else {
        paint_(painter, name, box, color, weight);
    }
    painter.restore();
    return true;
}

} // namespace ui
