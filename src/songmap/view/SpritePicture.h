#pragma once

// The pictures the map's sprite caches keep, and what keeping one costs them.

#include <QImage>
#include <cstddef>
#include <functional>

class QPainter;

namespace songmap {

// `canvas` cleared and painted by `paint`, handed back as a picture that
// holds its pixels only: an image painted into keeps its paint engine (about
// as large as a short text's picture) for as long as the image lives.
QImage paintedSprite(QImage canvas, const std::function<void(QPainter&)>& paint);

// What a cache entry keeping `picture` under a key of `keyBytes` takes: the
// pixels, the key, and the image's, entry's and index's own records.
std::size_t spriteCost(const QImage& picture, std::size_t keyBytes);

} // namespace songmap
