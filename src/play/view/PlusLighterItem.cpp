/*
 * Adds a rounded rectangle of coloured light to what lies behind the item. Changes of look or size
 * call update, and the scene graph then calls updatePaintNode, which packs size, radius and colour
 * into one LightShape and hands it to a node. On the GPU that node is a triangle mesh; with the
 * software renderer it is a render node that paints through QPainter. The node is kept between
 * updates and replaced only when it is of the other kind, or dropped when there is nothing to
 * draw.
 */
#include "play/view/PlusLighterItem.h"

#include "engine/model/ChangeOnly.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

namespace {

// The shape and its light, as the item last set them.
struct LightShape {
    QSizeF size;
    double radius = 0;
    QColor color;
};

// Points round a rounded rectangle grown by `grow` (negative: shrunk), the
// corners as quarter circles of `segments` steps each.
QList<QPointF> lightOutline(QSizeF size, double radius, double grow, int segments) {
    // The radius is limited to half the shorter side: 30 on a 100 by 40 item becomes 20.
    const double r = std::clamp(radius, 0.0, std::min(size.width(), size.height()) / 2);
    // Only the arc's radius changes while the centres stay, so the straight edges move by grow
    // too: a radius of 20 gives 19.5 and 20.5 for the two rings. It stops at 0, where a corner's
    // points coincide.
    const double rr = std::max(r + grow, 0.0);
    const QPointF centres[4] = {{size.width() - r, r},
                                {size.width() - r, size.height() - r},
                                {r, size.height() - r},
                                {r, r}};
    QList<QPointF> points;
    points.reserve(4 * (segments + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // From twelve o'clock round clockwise: top right corner first.
        const double from = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        // Both ends are included, so 10 steps give 11 points a corner and 44 in all; the straight
        // sides are the gaps between neighbouring corners' end points.
        for (int i = 0; i <= segments; ++i) {
            const double a = from + (std::numbers::pi / 2) * i / segments;
            points.append(centres[corner] + QPointF(rr * std::cos(a), rr * std::sin(a)));
        }
    }
    return points;
}

// The GPU's form: colours premultiplied with no coverage, so the usual
// premultiplied blend (source + destination × (1 − source alpha)) adds them;
// a half point fringe fades the edge for smooth corners.
class LightMesh : public QSGGeometryNode {
public:
    LightMesh()
        : geometry_(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0) {
        geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry_);
        setMaterial(&material_);
    }

    void set(const LightShape& shape) {
        constexpr int segments = 10;
        const QList<QPointF> inner = lightOutline(shape.size, shape.radius, -0.5, segments);
        const QList<QPointF> outer = lightOutline(shape.size, shape.radius, 0.5, segments);
        const auto n = static_cast<int>(inner.size());
        const QColor c = shape.color;
        // Alpha is multiplied into the colour here because the vertices themselves carry alpha 0:
        // red 1.0 at alpha 0.4 becomes 102.
        const auto light = [&c](double channel) {
            return static_cast<uchar>(
                std::lround(std::clamp(channel * c.alphaF(), 0.0, 1.0) * 255));
        };
        const uchar red = light(c.redF());
        const uchar green = light(c.greenF());
        const uchar blue = light(c.blueF());
        // The middle, the ring of inner points, the ring of outer points.
        geometry_.allocate(1 + 2 * n, 3 * n + 6 * n);
        // Fetched after allocate, which may replace the buffer and leave earlier pointers
        // dangling.
        auto* v = geometry_.vertexDataAsColoredPoint2D();
        v[0].set(static_cast<float>(shape.size.width() / 2),
                 static_cast<float>(shape.size.height() / 2), red, green, blue, 0);
        for (int i = 0; i < n; ++i) {
            v[1 + i].set(static_cast<float>(inner[i].x()), static_cast<float>(inner[i].y()), red,
                         green, blue, 0);
            v[1 + n + i].set(static_cast<float>(outer[i].x()), static_cast<float>(outer[i].y()), 0,
                             0, 0, 0);
        }
        quint16* index = geometry_.indexDataAsUShort();
        // Each step makes three triangles, one from the middle and two for the fringe: 44 steps
        // use 89 vertices and 396 indices. The modulo closes the ring, so point 44 is joined to
        // point 1.
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<quint16>(1 + i);
            const auto b = static_cast<quint16>(1 + (i + 1) % n);
            const auto oa = static_cast<quint16>(a + n);
            const auto ob = static_cast<quint16>(b + n);
            *index++ = 0;
            *index++ = a;
            *index++ = b;
            *index++ = a;
            *index++ = oa;
            *index++ = b;
            *index++ = b;
            *index++ = oa;
            *index++ = ob;
        }
        markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    }

private:
    QSGGeometry geometry_;
    QSGVertexColorMaterial material_;
};

// The software renderer's form: the shape painted in the additive mode.
class LightPainting : public QSGRenderNode {
public:
    explicit LightPainting(QQuickWindow* window)
        : window_(window) {}

    void set(const LightShape& shape) {
        shape_ = shape;
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(window_->rendererInterface()->getResource(
            window_, QSGRendererInterface::PainterResource));
        if (painter == nullptr) {
            return;
        }
        painter->save();
        const QRegion* clip = state->clipRegion();
        if (clip != nullptr && !clip->isEmpty()) {
            // Set before the transform, because QPainter maps a clip region through the transform
            // in force and would otherwise move it with the item.
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        }
        painter->setTransform(matrix()->toTransform());
        // A render node has to apply the opacity of the item and its parents itself.
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        QPainterPath path;
        const double r =
            std::clamp(shape_.radius, 0.0, std::min(shape_.size.width(), shape_.size.height()) / 2);
        path.addRoundedRect(QRectF(QPointF(), shape_.size), r, r);
        painter->fillPath(path, shape_.color);
        painter->restore();
    }

    // Nothing to report, since render saves and restores the painter.
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return {QPointF(), shape_.size}; }

private:
    QQuickWindow* window_;
    LightShape shape_;
};

bool softwareRendered(const QQuickWindow* window) {
    return window != nullptr && window->rendererInterface() != nullptr &&
           window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

PlusLighterItem::PlusLighterItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &PlusLighterItem::lookChanged, this, [this] { update(); });
}

void PlusLighterItem::setColor(const QColor& value) {
    engine::publishIfChanged(this, color_, value, &PlusLighterItem::lookChanged);
}

void PlusLighterItem::setRadius(double value) {
    // NaN, infinity and negative values become 0. The upper limit is left to the drawing, as it
    // depends on the size: a radius too large for now takes full effect once the item grows.
    engine::publishIfChanged(this, radius_, std::isfinite(value) ? std::max(value, 0.0) : 0.0,
                             &PlusLighterItem::lookChanged);
}

void PlusLighterItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update();
    }
}

QSGNode* PlusLighterItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const QSizeF size(width(), height());
    // An empty size or full transparency adds no light. The old node is deleted here because
    // returning null does not free it.
    if (size.isEmpty() || color_.alpha() == 0 || window() == nullptr) {
        delete old;
        return nullptr;
    }
    const LightShape shape{size, radius_, color_};
    if (softwareRendered(window())) {
        // The cast gives null for a missing node as well as for one of the other kind, so both
        // lead to a new node; deleting null does nothing.
        auto* node = dynamic_cast<LightPainting*>(old);
        if (node == nullptr) {
            delete old;
            node = new LightPainting(window());
        }
        node->set(shape);
        return node;
    }
    auto* node = dynamic_cast<LightMesh*>(old);
    if (node == nullptr) {
        delete old;
        node = new LightMesh;
    }
    node->set(shape);
    return node;
}

} // namespace play
