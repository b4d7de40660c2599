/*
 * Shows one named glyph as a painted Qt Quick item. Each setter emits the common change signal
 * only for a value that differs, and the constructor ties that signal to a repaint.
 */
#include "ui/Glyph.h"

#include <algorithm>

namespace ui {

Glyph::Glyph(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &Glyph::lookChanged, this, [this] { update(); });
}

void Glyph::setTable(GlyphTable* table) {
    if (table_ != table) {
        table_ = table;
        emit lookChanged();
    }
}

void Glyph::setName(const QString& name) {
    if (name_ != name) {
        name_ = name;
        emit lookChanged();
    }
}

void Glyph::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        emit lookChanged();
    }
}

void Glyph::setWeight(double weight) {
    if (weight_ != weight) {
        weight_ = weight;
        emit lookChanged();
    }
}

void Glyph::paint(QPainter* painter) {
    // An item of 40 by 24 draws in a 24 by 24 square that starts at x = 8.
    const double side = std::min(width(), height());
    // The guarded pointer turns null when its table is destroyed, and painting then falls back to
    // the shared table.
    const GlyphTable& table = table_ != nullptr ? *table_ : GlyphTable::shared();
    table.draw(*painter, name_, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
               color_, weight_);
}

} // namespace ui
