#pragma once

class QColor;
class QImage;

namespace kit {

// The contrast between two colours as the web's accessibility guidelines
// measure it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The largest difference of any channel (alpha too) of any pixel of two
// 32-bit images of one size, as stored (premultiplied or not).
int largestDifference(const QImage& a, const QImage& b);

} // namespace kit
