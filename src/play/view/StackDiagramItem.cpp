/*
 * Draws the lane-stack diagram at the scale it is shown. A changed property emits lookChanged,
 * which the constructor connects to update, and paint then works out the rows again from the three
 * role lists. Layout is done in unscaled points and the painter brings it to the item's size,
 * while the change texts get a font size chosen for that scale.
 */
#include "play/view/StackDiagramItem.h"

#include "engine/model/ChangeOnly.h"
#include "play/model/StackDiagram.h"
#include "play/view/KeyPainters.h"
#include "ui/ThemeFont.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace play {

StackDiagramItem::StackDiagramItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , deltaFont_(ui::themeFont({true, true, false, 12, ui::FontWeight::regular})) {
    // The outline of the figures, as tall as their ink.
    QPainterPath figures;
    figures.addText(0, 0, deltaFont_, QStringLiteral("0123456789"));
    // Measured once, from deltaFont_ at full size. Paint sizes the texts by it, so a change of
    // that font needs a new measurement.
    figureHeight_ = figures.boundingRect().height();
    setAntialiasing(true);
    connect(this, &StackDiagramItem::lookChanged, this, [this] { update(); });
}

void StackDiagramItem::setColor(const QColor& color) {
    engine::publishIfChanged(this, color_, color, &StackDiagramItem::lookChanged);
}
void StackDiagramItem::setStackAfter(const QStringList& roles) {
    engine::publishIfChanged(this, stackAfter_, roles, &StackDiagramItem::lookChanged);
}
void StackDiagramItem::setNewLanes(const QStringList& roles) {
    engine::publishIfChanged(this, newLanes_, roles, &StackDiagramItem::lookChanged);
}
void StackDiagramItem::setGoneLanes(const QStringList& roles) {
    engine::publishIfChanged(this, goneLanes_, roles, &StackDiagramItem::lookChanged);
}

void StackDiagramItem::setDrawScale(double scale) {
    // Paint divides by the scale, so zero, negative, infinite and NaN values become 1.
    const double valid = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    engine::publishIfChanged(this, drawScale_, valid, &StackDiagramItem::lookChanged);
}

void StackDiagramItem::paint(QPainter* painter) {
    // The diagram in its own points, drawn at the scale it shows.
    const QSizeF size = this->size() / drawScale_;
    const QList<StackRow> rows =
        stackDiagramRows(stackAfter_, newLanes_, goneLanes_, size.width(), size.height());
    // Undoes the division above: an item 100 wide at scale 0.5 is laid out 200 wide and drawn 100
    // wide.
    painter->scale(drawScale_, drawScale_);
    QFont font = deltaFont_;
    // The font was asked for at 12, so its point size over 12 is the theme's own factor, which the
    // new size must keep. If 12 had come back as 9, a wanted size of 10 would become 7.5.
    font.setPointSizeF(deltaFont_.pointSizeF() / 12 *
                       stackDeltaPointSize(figureHeight_, drawScale_));
    paintStackDiagram(*painter, size, color_, rows, font);
}

} // namespace play
