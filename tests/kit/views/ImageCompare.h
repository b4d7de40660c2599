#pragma once

class QImage;

namespace kit {

// The largest difference of any channel (alpha too) of any pixel of two
// 32-bit images of one size, as stored (premultiplied or not).
int largestDifference(const QImage& a, const QImage& b);

} // namespace kit
