#include "ui/GlyphTable.h"

#include "ui/SharedGlyphs.h"

#include <QPainter>

namespace ui {

GlyphTable::GlyphTable(const QList<GlyphEntry>& entries, Drawing drawing, QObject* parent)
    : QObject(parent)
    , drawing_(drawing) {
    for (const GlyphEntry& entry : entries) {
        painters_.insert(entry.name, entry.paint);
    }
}

const GlyphTable& GlyphTable::shared() {
    static const GlyphTable table(sharedGlyphs());
    return table;
}

bool GlyphTable::knows(const QString& name) const {
    return painters_.contains(name) || (this != &shared() && shared().knows(name));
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
    const auto found = painters_.constFind(name);
    if (found == painters_.cend()) {
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawing_ == Drawing::OnGrid) {
        painter.translate(box.topLeft());
        painter.scale(box.width() / 24.0, box.height() / 24.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        (*found)(painter, name, QRectF(0, 0, 24, 24), color, weight);
    } else {
        (*found)(painter, name, box, color, weight);
    }
    painter.restore();
    return true;
}

} // namespace ui
