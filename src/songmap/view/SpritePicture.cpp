#include "songmap/view/SpritePicture.h"

#include <QPainter>

namespace songmap {

namespace {

// The records around each kept picture (image header, shared value, list
// entry, index node), with the allocator's own headers, rounded up.
constexpr std::size_t kEntryBytes = 512;

} // namespace

QImage paintedSprite(QImage canvas, const std::function<void(QPainter&)>& paint) {
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        paint(painter);
    }
    // A copy has no paint engine; the painted canvas goes with its engine.
    return canvas.copy();
}

std::size_t spriteCost(const QImage& picture, std::size_t keyBytes) {
    return static_cast<std::size_t>(picture.sizeInBytes()) + keyBytes + kEntryBytes;
}

} // namespace songmap
