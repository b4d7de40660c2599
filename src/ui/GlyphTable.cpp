/*
 * Finds glyphs by name and draws them through the painter function given at construction. A name
 * is tried in the table itself and then in the shared one; the glyph is painted opaque into a
 * temporary picture the size of its device pixels, and that picture is laid on the target at the
 * wanted alpha.
 */
#include "ui/GlyphTable.h"

#include "ui/SharedGlyphs.h"

#include <QImage>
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
    // The check against the shared table itself ends the search; without it an unknown name would
    // make that table call itself forever.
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

QStringList GlyphTable::names() const {
    // The names come out of a set: without duplicates and in no fixed order.
    return {names_.cbegin(), names_.cend()};
}

bool GlyphTable::drawPieces(QPainter& painter, const QString& name, const QRectF& box,
                            const QColor& color, double weight) const {
    if (!names_.contains(name) || box.width() <= 0 || box.height() <= 0) {
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, name, box, color, weight);
    painter.restore();
    return true;
}

void GlyphTable::paintGlyph(QPainter& painter, const QString& name, const QRectF& box,
                            const QColor& color, double weight) const {
    if (drawing_ == Drawing::OnGrid) {
        painter.translate(box.topLeft());
        // In a box 48 wide one grid unit becomes 2, so line widths grow with the glyph; a box that
        // is not square stretches it.
        painter.scale(box.width() / 24.0, box.height() / 24.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        paint_(painter, name, QRectF(0, 0, 24, 24), color, weight);
    } else {
        paint_(painter, name, box, color, weight);
    }
}

bool GlyphTable::drawOwn(QPainter& painter, const QString& name, const QRectF& box,
                         const QColor& color, double weight) const {
    if (!names_.contains(name)) {
        return false;
    }
    // A clear colour still counts as drawn, so the caller does not go on to the shared table.
    if (color.alpha() == 0) {
        return true;
    }
    // The glyph at full strength in a picture of its own, pixel for pixel
    // with the target: whatever its strokes and fills overlap, it covers each
    // pixel once.
    const QTransform toDevice = painter.deviceTransform();
    // The extra pixel leaves room for soft edges: a box from 10.5 to 34.5 rounds out to 10 and 35,
    // then grows to 9 and 36. What a glyph paints beyond that is cut off.
    const QRect pixels = toDevice.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter layer(&picture);
        layer.setRenderHint(QPainter::Antialiasing);
        // The device mapping comes first and the shift second, which brings the top left of
        // `pixels` to the picture's origin.
        layer.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        QColor full = color;
        full.setAlpha(255);
        paintGlyph(layer, name, box, full, weight);
    }
    // Then laid down once, at the colour's alpha.
    painter.save();
    // Cancels the whole mapping to the device, so the coordinates below are device pixels and the
    // picture is not scaled again. Where the device doubles points, this leaves a halving as the
    // world transform.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(pixels.topLeft(), picture);
    painter.restore();
    return true;
}

} // namespace ui
