#include "play/view/StackDiagramItem.h"

#include "engine/model/ChangeOnly.h"
#include "play/model/StackDiagram.h"
#include "play/view/KeyPainters.h"
#include "ui/ThemeFont.h"

#include <QPainter>

namespace play {

StackDiagramItem::StackDiagramItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , deltaFont_(ui::themeFont({true, true, false, 12, ui::FontWeight::regular})) {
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

void StackDiagramItem::paint(QPainter* painter) {
    const QList<StackRow> rows =
        stackDiagramRows(stackAfter_, newLanes_, goneLanes_, width(), height());
    paintStackDiagram(*painter, size(), color_, rows, deltaFont_);
}

} // namespace play
