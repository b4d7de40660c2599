/*
 * Draws a small shape by copying a cached picture of it when the painter targets an image under an
 * even, positive scale, and by calling `paint` directly otherwise. The centre is mapped to device
 * pixels and split into a whole pixel and a sub-pixel step; look, reach, scale and steps form the
 * cache key. On a miss makeSprite runs `paint` once into a new image, which is then copied at
 * whole pixels.
 */
#include "songmap/view/MapShapeSprites.h"

#include "songmap/view/SharedLru.h"
#include "songmap/view/SpritePicture.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// Sub-pixel offsets a shape is pictured at, per device pixel.
constexpr int kSteps = 8;

struct Sprite {
    QImage image;
    int half = 0; // device pixels from the picture's corner to its centre pixel
};

Sprite makeSprite(double reach, double scale, QPointF fraction,
                  const std::function<void(QPainter&)>& paint) {
    Sprite sprite;
    // The two spare pixels leave room for the sub-pixel shift and for antialiased edges. With
    // reach 6 at scale 2, half is 14 and the side 29, so pixel 14 is the centre.
    sprite.half = static_cast<int>(std::ceil(reach * scale)) + 2;
    const int side = 2 * sprite.half + 1;
    const int half = sprite.half;
    sprite.image = paintedSprite(QImage(side, side, QImage::Format_ARGB32_Premultiplied),
                                 [&](QPainter& painter) {
                                     painter.setRenderHint(QPainter::Antialiasing);
                                     painter.translate(half + fraction.x(), half + fraction.y());
                                     painter.scale(scale, scale);
                                     paint(painter);
                                 });
    return sprite;
}

} // namespace

void drawShapeSprite(QPainter& painter, const QPointF& centre, double reach, const QByteArray& look,
                     const std::function<void(QPainter&)>& paint) {
    const QPaintDevice* device = painter.device();
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    // The last test bounds the picture: below 512 device pixels of reach, half is at most 514 and
    // the side 1029.
    const bool plain = device != nullptr && device->devType() == QInternal::Image &&
                       toDevice.type() <= QTransform::TxScale && scale > 0 &&
                       std::abs(scale - toDevice.m22()) < 1e-9 && std::isfinite(reach) &&
                       reach > 0 && reach * scale < 512;
    if (!plain) {
        painter.save();
        painter.translate(centre);
        paint(painter);
        painter.restore();
        return;
    }
    static SharedLru<QByteArray, Sprite> cache(std::size_t{8} << 20);
    const QPointF at = toDevice.map(centre);
    const auto split = [](double v, int& whole, int& step) {
        // Floor keeps the fraction positive left of zero: -0.25 becomes pixel -1 and step 6.
        whole = static_cast<int>(std::floor(v));
        step = std::clamp(static_cast<int>(std::lround((v - whole) * kSteps)), 0, kSteps);
        // A fraction that rounds up to a full pixel carries over: 10.96 gives step 8, which
        // becomes pixel 11, step 0.
        if (step == kSteps) {
            ++whole;
            step = 0;
        }
    };
    int x = 0;
    int y = 0;
    int stepX = 0;
    int stepY = 0;
    split(at.x(), x, stepX);
    split(at.y(), y, stepY);
    QByteArray key = look;
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(reach);
    add(scale);
    // stepY stays below kSteps, so each pair of steps gets its own number.
    add(stepX * kSteps + stepY);
    std::shared_ptr<const Sprite> sprite = cache.find(key);
    if (!sprite) {
        Sprite made = makeSprite(reach, scale,
                                 QPointF(double(stepX) / kSteps, double(stepY) / kSteps), paint);
        const std::size_t cost = spriteCost(made.image, static_cast<std::size_t>(key.size()));
        sprite = cache.insert(key, std::move(made), cost);
    }
    painter.save();
    // Device pixels, 1:1.
    const QTransform deviceScale = painter.worldTransform().inverted() * toDevice;
    // Cancels whatever the painter applies after its world transform, so that one unit is one
    // device pixel and the copy is not resampled.
    painter.setWorldTransform(deviceScale.inverted());
    painter.drawImage(QPoint(x - sprite->half, y - sprite->half), sprite->image);
    painter.restore();
}

} // namespace songmap
