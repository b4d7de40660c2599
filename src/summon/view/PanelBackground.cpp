/*
 * Paints a still, rounded panel from layers whose order matters: fill, picture, two lights,
 * border. paint() hands the item's full rectangle and the shared picture to the static
 * paintLayers(), which keeps no state and can draw into any painter. The same picture is offered
 * through nebula() to other views, which must be ready for it to be null.
 */
#include "summon/view/PanelBackground.h"

#include "ui/Colors.h"
#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace summon {

namespace {

constexpr double panelCornerRadius = 24;

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QColor hex(quint32 value, double opacity) {
    return ui::color24(value, opacity);
}

} // namespace

PanelBackground::PanelBackground(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

const QImage& PanelBackground::nebula() {
    return ui::panelNebula();
}

void PanelBackground::paintLayers(QPainter& painter, const QRectF& rect, const QImage& nebula) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedPath(rect, panelCornerRadius);

    // 1. Fill.
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, hex(0x10133A, 0.97));
    fill.setColorAt(1, hex(0x080A22, 0.97));
    painter.fillPath(shape, fill);

    // From here to the border the layers are plain rectangles, and the clip keeps them off the
    // corners.
    painter.setClipPath(shape);
    // 2. The nebula, filling the shape with its aspect kept, added lightly.
    if (!nebula.isNull() && rect.width() > 0 && rect.height() > 0) {
        const QSizeF source = nebula.size();
        // The larger ratio makes the picture cover the panel, and the excess is cut evenly from
        // both sides. For an 800 × 400 panel and a 1000 × 1000 picture the scale is 0.8, so a 1000
        // × 500 part starting at (0, 250) is shown.
        const double scale =
            std::max(rect.width() / source.width(), rect.height() / source.height());
        const QSizeF shown(rect.width() / scale, rect.height() / scale);
        const QRectF cut(
            QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2),
            shown);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        // In plus mode at this opacity, even a white pixel adds only about 25 of 255 to a channel.
        // The restore below brings back normal blending for the lights.
        painter.setOpacity(0.1);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, nebula, cut);
        painter.restore();
    }

    // 3. Cyan light from the middle of the top edge.
    const QColor cyan = hex(ui::rgb::cyan, 1);
    const QColor violet = hex(ui::rgb::violet, 1);
    auto radial = [&painter, &rect](const QPointF& centre, const QColor& colour, double opacity,
                                    double start, double end) {
        QRadialGradient light(centre, end);
        QColor inner = colour;
        inner.setAlphaF(static_cast<float>(opacity));
        QColor clear = colour;
        clear.setAlphaF(0);
        light.setColorAt(0, inner);
        // Full strength holds out to `start`, then fades to clear at `end`. Both are fixed
        // distances, so the light doesn't stretch with the panel: 400 below the top edge, the cyan
        // still has about 0.04 of its 0.10.
        light.setColorAt(start / end, inner);
        light.setColorAt(1, clear);
        painter.fillRect(rect, light);
    };
    radial(QPointF(rect.center().x(), rect.top()), cyan, 0.10, 10, 700);
    // 4. Violet light from the middle of the bottom edge.
    radial(QPointF(rect.center().x(), rect.bottom()), violet, 0.14, 10, 520);
    painter.setClipping(false);

    // 5. The border, inside the edge.
    QLinearGradient edge(rect.topLeft(), rect.bottomLeft());
    edge.setColorAt(0, hex(ui::rgb::cyan, 0.30));
    edge.setColorAt(0.5, hex(ui::rgb::cyan, 0.06));
    edge.setColorAt(1, hex(ui::rgb::violet, 0.18));
    painter.setPen(QPen(QBrush(edge), 1));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width inwards, with the radius cut to 23.5, keeps the line inside the panel
    // and its corners parallel to the fill's.
    painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), panelCornerRadius - 0.5));
    painter.restore();
}

void PanelBackground::paint(QPainter* painter) {
    paintLayers(*painter, QRectF(0, 0, width(), height()), nebula());
}

} // namespace summon
