#pragma once

// Soft glows and shadows as still pictures: the shape's coverage (one byte a
// pixel) blurred once on the CPU, so that any scene graph backend, the
// software one included, can draw them as plain images. A glow is redrawn
// only when its shape, blur or colour changes; its opacity is the node's.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <array>

namespace ui {

// Widths of three box passes that together come close to a Gaussian of
// standard deviation `sigma` (pixels).
std::array<int, 3> gaussianBoxWidths(double sigma);

// Blurs a one-byte coverage picture (QImage::Format_Alpha8) in place, close
// to a Gaussian of standard deviation `sigma` pixels; what lies beyond the
// edges counts as empty. A sigma below 0.5 leaves it as it is.
void blurCoverage(QImage& coverage, double sigma);

// Strengthens a blurred coverage near its source: `spread` 0 keeps it, 1
// makes every covered pixel full.
void spreadCoverage(QImage& coverage, double spread);

// Pixels of room around a shape for a blur of `sigma` pixels to fade out in.
int glowMargin(double sigma);

// The glow of a rounded rectangle `shape` pixels with corners of `corner`
// pixels, blurred by `sigma` pixels and strengthened by `spread`: a coverage
// picture with glowMargin(sigma) pixels around the shape on every side.
QImage roundedRectGlow(QSize shape, double corner, double sigma, double spread);

// Clears the inside of a rounded rectangle `shape` pixels with corners of
// `corner` pixels, its top left at `at` (pixels of the picture), out of a
// coverage picture: a glow that lies only around its shape, for a shape
// whose fill lets what is under it show.
void clearShape(QImage& coverage, QSize shape, double corner, QPointF at);

// Whether every pixel of `area` (pixels of a premultiplied picture) is
// fully clear; an area outside the picture counts as clear.
bool isClear(const QImage& picture, const QRect& area);

// The coverage picture in `color` (premultiplied, at full strength: the
// colour's own alpha is left to the caller).
QImage tintCoverage(const QImage& coverage, const QColor& color);

// A picture drawn over a larger target with its middle stretched: each part
// maps a source rectangle (pixels of the picture) to a target rectangle
// (points).
struct PicturePart {
    QRectF source;
    QRectF target;
    bool operator==(const PicturePart&) const = default;
};

// How to draw the glow of a rounded rectangle of `shape` pixels: either its
// own picture (one part) or, when the shape is wide or tall enough for its
// middle to be uniform, a small picture whose middle row and column are
// stretched. `canonicalShape` is the shape the picture must be made for;
// `parts` map it onto `target`, the shape's rectangle grown by the margin,
// in points.
struct GlowLayout {
    QSize canonicalShape;
    QList<PicturePart> parts;
};
GlowLayout glowLayout(QSize shape, double corner, double sigma, const QRectF& target);

} // namespace ui
