#pragma once

class QColor;
class QImage;
class QQuickPaintedItem;

namespace kit {

// The contrast between two colours as the web's accessibility guidelines
// measure it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The largest difference of any channel (alpha too) of any pixel of two
// 32-bit images of one size, as stored (premultiplied or not).
int largestDifference(const QImage& a, const QImage& b);

// What a painted item paints, on a clear picture of its own size.
QImage paintedPicture(QQuickPaintedItem* item);

// The strongest alpha along the four edges of a picture: what glows or
// casts a shadow in it and fades out before its edges leaves (nearly)
// nothing there.
int edgeAlpha(const QImage& picture);

} // namespace kit
