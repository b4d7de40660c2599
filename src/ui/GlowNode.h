#pragma once

#include "ui/GlowMask.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSGOpacityNode>
#include <QSGTexture>
#include <memory>
#include <utility>

class QQuickWindow;

namespace ui {

// A glow's picture in the scene: one texture drawn in one or more parts
// (its stretched middle), at the node's opacity. Plain image nodes only, so
// that every scene graph backend draws it. A part that stretches a single
// pixel over its target draws that pixel unfiltered: smoothing a uniform
// pixel gives the same picture, and the software renderer then copies it
// instead of filtering a texture over the glow's whole middle each time it
// draws it. A part whose pixels are all clear (the middle of a hollow glow)
// is not drawn at all: it would only blend nothing over its whole target at
// every frame that passes over it.
class GlowNode : public QSGOpacityNode {
public:
    GlowNode() = default;
    ~GlowNode() override;
    GlowNode(const GlowNode&) = delete;
    GlowNode& operator=(const GlowNode&) = delete;

    // Takes a new picture (premultiplied) for `window`.
    void setPicture(QQuickWindow* window, const QImage& picture);
    // Lays the picture out in these parts, leaving out those that are clear.
    void setParts(QQuickWindow* window, const QList<PicturePart>& parts);

private:
    // Whether the part of the picture at `source` (pixels) is all clear:
    // told by the picture while it is kept, remembered after; a part first
    // asked for once the picture has gone counts as not clear, and is drawn.
    bool isClearPart(const QRect& source);

    std::unique_ptr<QSGTexture> texture_;
    QImage picture_;                      // what the texture shows, until its parts are laid out
    QList<std::pair<QRect, bool>> clear_; // the parts of the picture told, and whether clear
    QList<PicturePart> asked_;            // the parts last asked for, clear ones too
    bool pictureChanged_ = true;          // since the parts were last laid out
};

} // namespace ui
