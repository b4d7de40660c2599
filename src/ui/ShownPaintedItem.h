#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

// A painted item that keeps its picture only while it is shown. The scene
// graph asks even a hidden item for its picture (a closed panel's fills,
// laid out at full size, would each hold a window-sized one), so a hidden
// item gives its picture back and paints again as it shows.
class ShownPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QQuickPaintedItem::QQuickPaintedItem;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
};

} // namespace ui
