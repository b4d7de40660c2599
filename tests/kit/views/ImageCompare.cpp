/*
 * Turns colours and pictures into single numbers that a test can hold against a limit. The
 * functions share no state. The picture made from an item has the 32-bit pixels that the
 * comparison reads, so the two can be chained.
 */
#include "ImageCompare.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QQuickPaintedItem>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kit {

double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Undoes the sRGB curve, because the weights below apply to linear light.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // White on black gives 1.05 / 0.05 = 21, equal colours give 1, and the order of the arguments
    // does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The loops follow the size of a, so b must not be smaller.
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

QImage paintedPicture(QQuickPaintedItem* item) {
    QImage picture(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    item->paint(&painter);
    return picture;
}

// A null picture gives 0.
int edgeAlpha(const QImage& picture) {
    int edge = 0;
    const int w = picture.width();
    const int h = picture.height();
    for (int x = 0; x < w; ++x) {
        edge = std::max({edge, qAlpha(picture.pixel(x, 0)), qAlpha(picture.pixel(x, h - 1))});
    }
    for (int y = 0; y < h; ++y) {
        edge = std::max({edge, qAlpha(picture.pixel(0, y)), qAlpha(picture.pixel(w - 1, y))});
    }
    return edge;
}

} // namespace kit
