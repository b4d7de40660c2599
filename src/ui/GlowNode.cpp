/*
 * Keeps one texture in the scene graph, shown by a row of child image nodes that each draw a piece
 * of it. A new picture replaces the texture and marks the layout stale; the next layout tests the
 * pieces against it, drops it, and adds or deletes children until one stands for each visible
 * piece. setPicture has to run before the first setParts, which hands the texture to new nodes.
 */
#include "ui/GlowNode.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace ui {

GlowNode::~GlowNode() {
    // The image nodes refer to the texture: they go first.
    while (QSGNode* child = firstChild()) {
        removeChildNode(child);
        delete child;
    }
}

void GlowNode::setPicture(QQuickWindow* window, const QImage& picture) {
    std::unique_ptr<QSGTexture> texture(window->createTextureFromImage(picture));
    // The nodes hold plain pointers to the old texture, so they are moved to the new one before
    // the assignment below destroys it.
    for (QSGNode* child = firstChild(); child != nullptr; child = child->nextSibling()) {
        static_cast<QSGImageNode*>(child)->setTexture(texture.get());
    }
    texture_ = std::move(texture);
    picture_ = picture;
    clear_.clear();
    pictureChanged_ = true;
}

bool GlowNode::isClearPart(const QRect& source) {
    for (const auto& [told, clear] : clear_) {
        if (told == source) {
            return clear;
        }
    }
    if (picture_.isNull()) {
        return false;
    }
    const bool clear = isClear(picture_, source);
    clear_.append({source, clear});
    return clear;
}

void GlowNode::setParts(QQuickWindow* window, const QList<PicturePart>& allParts) {
    if (!pictureChanged_ && allParts == asked_) {
        return;
    }
    asked_ = allParts;
    pictureChanged_ = false;
    QList<PicturePart> parts;
    parts.reserve(allParts.size());
    for (const PicturePart& part : allParts) {
        // Rounding outwards tests each pixel the part touches: a source from 10.5 to 11.5 looks at
        // pixels 10 and 11.
        if (!isClearPart(part.source.toAlignedRect())) {
            parts.append(part);
        }
    }
    // The texture holds the picture; a copy kept here would double it.
    picture_ = QImage();
    while (childCount() > parts.size()) {
        QSGNode* child = lastChild();
        removeChildNode(child);
        delete child;
    }
    while (childCount() < parts.size()) {
        QSGImageNode* image = window->createImageNode();
        image->setFlag(QSGNode::OwnedByParent);
        image->setFiltering(QSGTexture::Linear);
        image->setTexture(texture_.get());
        appendChildNode(image);
    }
    QSGNode* child = firstChild();
    for (const PicturePart& part : parts) {
        auto* image = static_cast<QSGImageNode*>(child);
        image->setSourceRect(part.source);
        image->setRect(part.target);
        const bool onePixel = part.source.width() <= 1 && part.source.height() <= 1;
        // Set at every layout, because a node kept from the last one may have drawn another kind
        // of part.
        image->setFiltering(onePixel ? QSGTexture::Nearest : QSGTexture::Linear);
        child = child->nextSibling();
    }
}

} // namespace ui
