#include "play/view/StackDiagramItem.h"

#include "play/model/StackDiagram.h"
#include "play/view/KeyPainters.h"
#include "ui/ThemeFont.h"

#include <QPainter>

namespace play {

StackDiagramItem::StackDiagramItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , deltaFont_(ui::themeFont({true, true, false, 12, ui::FontWeight::regular})) {
    setAntialiasing(true);
}

template <typename T> void StackDiagramItem::assign(T& field, const T& value) {
    if (field != value) {
        field = value;
        emit lookChanged();
        update();
    }
}

void StackDiagramItem::setColor(const QColor& color) {
    assign(color_, color);
}
void StackDiagramItem::setStackAfter(const QStringList& roles) {
    assign(stackAfter_, roles);
}
void StackDiagramItem::setNewLanes(const QStringList& roles) {
    assign(newLanes_, roles);
}
void StackDiagramItem::setGoneLanes(const QStringList& roles) {
    assign(goneLanes_, roles);
}

void StackDiagramItem::paint(QPainter* painter) {
    const QList<StackRow> rows =
        stackDiagramRows(stackAfter_, newLanes_, goneLanes_, width(), height());
    paintStackDiagram(*painter, size(), color_, rows, deltaFont_);
}

} // namespace play
