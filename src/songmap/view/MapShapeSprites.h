#pragma once

// Small shapes the map draws many times alike (node discs and their halos,
// the fan's ends): pictured once per look, scale and eighth-of-a-pixel
// offset and laid 1:1 into the picture, instead of filling their gradients
// and outlines again on every repaint. Where the painter's target is not an
// image under a plain scale and translation, they are drawn directly.

#include <QByteArray>
#include <QPointF>
#include <functional>

class QPainter;

namespace songmap {

// Draws what `paint` draws around (0, 0), all of it within `reach` points
// of there, centred on `centre`. `look` names what `paint` draws: equal
// looks must draw alike.
void drawShapeSprite(QPainter& painter, const QPointF& centre, double reach, const QByteArray& look,
                     const std::function<void(QPainter&)>& paint);

} // namespace songmap
