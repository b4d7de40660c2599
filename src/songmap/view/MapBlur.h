#pragma once

// Soft layers of the map (the river's glow, the armed fan curve's glow, the
// label plates): drawn into a small buffer, blurred once, and composited
// over the picture. The buffer is coarser than the device where the blur
// is wide, since a Gaussian of several points carries no fine detail; that
// keeps a blurred layer to a fraction of a millisecond.

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace songmap {

// Blurs a premultiplied ARGB image in place with three box passes each way,
// close to a Gaussian of standard deviation `sigma` pixels; what lies beyond
// the edges counts as transparent. A sigma below 0.5 leaves it as it is.
void blurImage(QImage& image, double sigma);

// Paints what `paint` draws (in the painter's current coordinates) blurred
// by a Gaussian of `radius` points over the painter's picture. `bounds`
// holds everything `paint` draws that matters, in the same coordinates: the
// caller keeps it to the part of the picture it can reach.
void drawBlurredLayer(QPainter& painter, const QRectF& bounds, double radius,
                      const std::function<void(QPainter&)>& paint);

// Paints what `paint` draws into a layer of `pixelsPerPoint` pixels a point
// and lays it over the picture: for soft, faint shapes whose edges gain
// nothing from the device's full resolution. On a device no finer than that
// it paints directly.
void drawSoftLayer(QPainter& painter, const QRectF& bounds, double pixelsPerPoint,
                   const std::function<void(QPainter&)>& paint);

// Paints a rounded rectangle `plate` of corner `radius`, filled `color` and
// blurred by a Gaussian of `blur` points. Plates of one height share a
// picture blurred once per device scale: its ends are drawn as they are and
// its uniform middle stretched to the plate's width.
void drawBlurredPlate(QPainter& painter, const QRectF& plate, double radius, double blur,
                      const QColor& color);

} // namespace songmap
