#include "ui/ShownPaintedItem.h"

#include <QSGNode>

namespace ui {

QSGNode* ShownPaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    // As the painted item itself does for an empty size: no node, no picture.
    if (!isVisible()) {
        delete old;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged) {
        update();
    }
}

} // namespace ui
