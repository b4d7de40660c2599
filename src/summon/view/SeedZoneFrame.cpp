/*
 * Paints a rounded box as a fill and then a dashed outline, both chosen by one flag whose change
 * triggers the repaint. While targeted, the fill gets lighter and the edge stronger.
 */
#include "summon/view/SeedZoneFrame.h"

#include "ui/Theme.h"

#include <QPainter>

namespace summon {

SeedZoneFrame::SeedZoneFrame(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SeedZoneFrame::lookChanged, this, [this] { update(); });
}

void SeedZoneFrame::setTargeted(bool targeted) {
    if (targeted_ != targeted) {
        targeted_ = targeted;
        emit lookChanged();
    }
}

void SeedZoneFrame::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline whole inside the item.
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, targeted_ ? 0.15F : 0.28F));
    painter->drawRoundedRect(box, 11, 11);
    QColor edge = targeted_ ? ui::Theme::aqua() : QColor(Qt::white);
    edge.setAlphaF(targeted_ ? 0.8F : 0.2F);
    QPen pen(edge, 1);
    // Qt measures dashes in pen widths, so these lengths are pixels only while the pen is 1 wide.
    pen.setDashPattern({4, 4});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box, 11, 11);
}

} // namespace summon
