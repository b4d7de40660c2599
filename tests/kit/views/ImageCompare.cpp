#include "ImageCompare.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace kit {

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(pa[x]) - qRed(pb[x])),
                                std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                std::abs(qBlue(pa[x]) - qBlue(pb[x])),
                                std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
        }
    }
    return largest;
}

} // namespace kit
