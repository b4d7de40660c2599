#include "RedrawArea.h"

#include <QSGRenderNode>

namespace library {

namespace {

// A node that covers its rectangle and draws nothing in it.
class EmptyRenderNode : public QSGRenderNode {
public:
    void render(const RenderState*) override {}
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return rect_; }

    void setRect(const QRectF& rect) { rect_ = rect; }

private:
    QRectF rect_;
};

} // namespace

RedrawArea::RedrawArea(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void RedrawArea::setRevision(double value) {
    if (qFuzzyCompare(revision_, value)) {
        return;
    }
    revision_ = value;
    emit revisionChanged();
    update();
}

QSGNode* RedrawArea::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<EmptyRenderNode*>(old);
    if (width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = new EmptyRenderNode;
    }
    node->setRect(boundingRect());
    // Each change of the revision makes the renderer take the whole area in.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace library
