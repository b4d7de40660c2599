#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The SUMMON panel's background in one rounded rectangle (radius 24): the
// deep blue fill, the app's nebula picture added in lightly, a cyan light
// from the top edge, a violet light from the bottom edge and a thin
// cyan-to-violet border. Painted once per size; nothing in it moves.
class PanelBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PanelBackground(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    // The five layers into `rect`; `nebula` may be null (then that layer is
    // left out).
    static void paintLayers(QPainter& painter, const QRectF& rect, const QImage& nebula);
    // The app's nebula picture, loaded once; null when it cannot be loaded.
    static const QImage& nebula();
};

} // namespace summon
