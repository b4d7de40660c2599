/*
 * Blurs images and paints soft shapes through QPainter at the device's own resolution. The image
 * blur averages pixels in sliding boxes, along the rows and then down the columns, passing the
 * result back and forth between two integer buffers. Layers are painted by a callback into an
 * off-screen buffer, blurred there if asked, and laid back over the picture at full size, so a
 * wide blur is worked out on few pixels. Plates wide enough to have a uniform middle come from a
 * mutex-guarded table of blurred images, which are cut in three and stretched to the plate's
 * width.
 */
#include "songmap/view/MapBlur.h"

#include "ui/GlowMask.h"

#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace songmap {

namespace {

// The blur's standard deviation in buffer pixels: enough for a smooth
// result when the buffer is scaled up again.
constexpr double kBufferSigma = 2.5;

// One box pass along rows of `w` pixels (4 channels each) in `src` into
// `dst`; outside the row is transparent.
void boxRows(const std::vector<int>& src, std::vector<int>& dst, int w, int h, int radius) {
    const int width = 2 * radius + 1;
    // Fixed point with 16 fraction bits: for width 5 the scale is 13107, and five pixels of 255
    // give (1275 * 13107 + 32768) >> 16 = 255. A sum is at most 255 * width, so the product stays
    // below 2^24 and fits an int.
    const int scale = 65536 / width; // division as a multiplication
    for (int y = 0; y < h; ++y) {
        const int* in = src.data() + static_cast<std::ptrdiff_t>(y) * w * 4;
        int* out = dst.data() + static_cast<std::ptrdiff_t>(y) * w * 4;
        std::array<int, 4> sum{};
        // Loads only the first `radius` pixels, because the main loop adds the pixel at x + radius
        // before it writes. With radius 2, pixels 0 and 1 are loaded here and x = 0 adds pixel 2.
        for (int x = 0; x < std::min(radius, w); ++x) {
            for (int c = 0; c < 4; ++c) {
                sum[static_cast<std::size_t>(c)] += in[x * 4 + c];
            }
        }
        for (int x = 0; x < w; ++x) {
            const int add = x + radius;
            // The pixel leaving the window is read radius + 1 steps after its own output was
            // written, so `src` and `dst` must be different buffers.
            const int drop = x - radius - 1;
            for (int c = 0; c < 4; ++c) {
                int& total = sum[static_cast<std::size_t>(c)];
                total += add < w ? in[add * 4 + c] : 0;
                total -= drop >= 0 ? in[drop * 4 + c] : 0;
                out[x * 4 + c] = (total * scale + 32768) >> 16;
            }
        }
    }
}

// The same down the columns, a whole row at a time.
void boxColumns(const std::vector<int>& src, std::vector<int>& dst, int w, int h, int radius) {
    const int width = 2 * radius + 1;
    const int scale = 65536 / width;
    const auto rowLength = static_cast<std::size_t>(w) * 4;
    // One running sum per column and channel lets the pass walk memory row by row instead of
    // jumping a whole row for each pixel.
    std::vector<int> sum(rowLength, 0);
    const auto row = [&](const std::vector<int>& image, int y) {
        return image.data() +
               static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(rowLength);
    };
    for (int y = 0; y < std::min(radius, h); ++y) {
        const int* in = row(src, y);
        for (std::size_t i = 0; i < rowLength; ++i) {
            sum[i] += in[i];
        }
    }
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) {
            const int* in = row(src, y + radius);
            for (std::size_t i = 0; i < rowLength; ++i) {
                sum[i] += in[i];
            }
        }
        if (y - radius - 1 >= 0) {
            const int* in = row(src, y - radius - 1);
            for (std::size_t i = 0; i < rowLength; ++i) {
                sum[i] -= in[i];
            }
        }
        int* out =
            dst.data() + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(rowLength);
        for (std::size_t i = 0; i < rowLength; ++i) {
            out[i] = (sum[i] * scale + 32768) >> 16;
        }
    }
}

// Draws `image` (made at `deviceScale` pixels a point) with its top left
// corner's point at `origin`, the source part `source` (pixels) into the
// target rectangle `target` (points).
void drawPart(QPainter& painter, const QImage& image, const QRectF& target, const QRectF& source) {
    painter.drawImage(target, image, source);
}

// A blurred plate `width` x `height` points with `margin` points around it
// for the blur to spread into, at `scale` pixels a point.
QImage blurredPlate(double width, double height, double radius, double blur, const QColor& color,
                    double scale, double margin) {
    const QSize size(static_cast<int>(std::ceil((width + 2 * margin) * scale)),
                     static_cast<int>(std::ceil((height + 2 * margin) * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(margin, margin, width, height), radius, radius);
    }
    // The painter above has ended with its scope before the pixels are rewritten. The blur is
    // given in points, and the scale turns it into pixels.
    blurImage(image, blur * scale);
    return image;
}

// The plate's width is left out because the middle is stretched to fit. The colour belongs here
// since it is baked into the image, and doubles compare exactly, so another zoom scale gets its
// own entry.
struct PlateKey {
    double height;
    double radius;
    double blur;
    QRgb color;
    double scale;
    bool operator==(const PlateKey&) const = default;
};

// QHash finds this by argument-dependent lookup. It must not use a field that equality ignores, or
// equal keys could hash differently.
size_t qHash(const PlateKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.height, key.radius, key.blur, key.color, key.scale);
}

} // namespace

void blurImage(QImage& image, double sigma) {
    // The negated comparison also catches NaN. Below half a pixel the image stays as it is, format
    // included, which is how a layer with sigma 0 passes through unblurred.
    if (!(sigma >= 0.5) || image.isNull()) {
        return;
    }
    // Averaging needs premultiplied colour; otherwise the colour of fully transparent pixels would
    // bleed into the edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const int w = image.width();
    const int h = image.height();
    const auto count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::vector<int> a(count);
    std::vector<int> b(count);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int* out = a.data() + static_cast<std::ptrdiff_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                out[x * 4 + c] = static_cast<int>((line[x] >> (8 * c)) & 0xFF);
            }
        }
    }
    // Each round goes from `a` to `b` along rows and back to `a` down columns, so `a` holds the
    // result after any number of rounds. A box of width 1 gives radius 0 and would change nothing,
    // so both passes are skipped.
    for (const int boxWidth : ui::gaussianBoxWidths(sigma)) {
        const int radius = (boxWidth - 1) / 2;
        if (radius < 1) {
            continue;
        }
        boxRows(a, b, w, h, radius);
        boxColumns(b, a, w, h, radius);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        const int* in = a.data() + static_cast<std::ptrdiff_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            // Premultiplied: no colour above the alpha, whatever the rounding.
            const int alpha = std::clamp(in[x * 4 + 3], 0, 255);
            quint32 value = static_cast<quint32>(alpha) << 24;
            for (int c = 0; c < 3; ++c) {
                value |= static_cast<quint32>(std::clamp(in[x * 4 + c], 0, alpha)) << (8 * c);
            }
            line[x] = value;
        }
    }
}

namespace {

// Paints `paint` into a buffer `factor` times the device's resolution that
// covers `bounds` grown by `reach` device pixels, blurs it by `bufferSigma`
// buffer pixels (none for 0), and lays it over the picture.
void drawLayerAt(QPainter& painter, const QRectF& bounds, double reach, double factor,
                 double bufferSigma, const std::function<void(QPainter&)>& paint) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF area = toDevice.mapRect(bounds).adjusted(-reach, -reach, reach, reach);
    if (area.isEmpty()) {
        return;
    }
    const QRect pixels(0, 0, std::max(1, static_cast<int>(std::ceil(area.width() * factor))),
                       std::max(1, static_cast<int>(std::ceil(area.height() * factor))));
    QImage buffer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    {
        // A fresh painter: the outer pen, brush and font do not carry over, so `paint` has to set
        // what it uses. The outer opacity and clip take effect when the buffer is drawn back.
        QPainter layer(&buffer);
        layer.setRenderHint(QPainter::Antialiasing);
        // Applied in this order: user to device pixels, then the area's corner to the origin, then
        // down to buffer size. Scaling before the shift would move the picture by the wrong
        // distance.
        QTransform transform = toDevice;
        transform *= QTransform::fromTranslate(-area.left(), -area.top());
        transform *= QTransform::fromScale(factor, factor);
        layer.setTransform(transform);
        paint(layer);
    }
    blurImage(buffer, bufferSigma);

    // Back over the picture, in device pixels.
    painter.save();
    // What follows the world transform on the way to the device. Making its inverse the world
    // transform cancels it, so the drawing below is in device pixels: if a scale of 2 follows, the
    // world becomes a scale of 0.5.
    const QTransform userToDevice = painter.worldTransform().inverted() * toDevice;
    painter.setWorldTransform(userToDevice.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target comes from the rounded-up buffer size, not from `area`. At factor 0.25 an area
    // 100.5 wide has a 26 pixel buffer and is drawn 104 wide, which keeps the scale exact.
    painter.drawImage(
        QRectF(area.topLeft(), QSizeF(pixels.width() / factor, pixels.height() / factor)), buffer);
    painter.restore();
}

// The square root of the area scale gives one factor even when the axes differ; the absolute value
// allows for mirrored transforms.
double deviceScaleOf(const QPainter& painter) {
    return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

} // namespace

void drawBlurredLayer(QPainter& painter, const QRectF& bounds, double radius,
                      const std::function<void(QPainter&)>& paint) {
    const double deviceScale = deviceScaleOf(painter);
    if (!(radius > 0) || bounds.isEmpty() || painter.device() == nullptr || !(deviceScale > 0)) {
        return;
    }
    const double sigma = radius * deviceScale;
    // With radius 5 at 2 pixels a point, sigma is 10, the factor 0.25 and the buffer's sigma 2.5,
    // with 30 device pixels of reach. A sigma up to 2.5 keeps the factor at 1, so the buffer is
    // never finer than the device.
    const double factor = std::min(1.0, kBufferSigma / sigma);
    drawLayerAt(painter, bounds, 3 * sigma, factor, sigma * factor, paint);
}

void drawSoftLayer(QPainter& painter, const QRectF& bounds, double pixelsPerPoint,
                   const std::function<void(QPainter&)>& paint) {
    const double deviceScale = deviceScaleOf(painter);
    if (bounds.isEmpty() || painter.device() == nullptr || !(deviceScale > 0)) {
        return;
    }
    // When the device is no finer than the wanted resolution, within 1 percent, a buffer would
    // gain nothing. Here `paint` gets the caller's own painter with its current state, unlike in
    // the buffered path.
    if (!(pixelsPerPoint > 0) || deviceScale <= pixelsPerPoint * 1.01) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    drawLayerAt(painter, bounds, 2, pixelsPerPoint / deviceScale, 0, paint);
}

void drawBlurredPlate(QPainter& painter, const QRectF& plate, double radius, double blur,
                      const QColor& color) {
    if (plate.isEmpty() || !(blur > 0)) {
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    if (!(scale > 0)) {
        return;
    }
    const double margin = 3 * blur;
    // How far from a plate's end its blurred edge still depends on that end.
    const double end = radius + margin;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The limit leaves at least 1 point of middle to stretch. With radius 4 and blur 2 the margin
    // is 6 and `end` is 10, so plates narrower than 21 points go this way.
    if (plate.width() < 2 * end + 1) {
        // Short plates are blurred as they are (small and rare).
        const QImage image =
            blurredPlate(plate.width(), plate.height(), radius, blur, color, scale, margin);
        painter.drawImage(plate.adjusted(-margin, -margin, margin, margin), image);
        painter.restore();
        return;
    }

    static QMutex mutex;
    static QHash<PlateKey, QImage> sprites;
    const PlateKey key{plate.height(), radius, blur, color.rgba(), scale};
    QImage sprite;
    {
        // The lock covers both lookup and insertion, since the table is shared by all callers. The
        // image is copied out, sharing its pixels, so drawing needs neither the lock nor a
        // reference into the table.
        const QMutexLocker lock(&mutex);
        auto it = sprites.find(key);
        if (it == sprites.end()) {
            it = sprites.insert(
                key, blurredPlate(2 * end + 2, plate.height(), radius, blur, color, scale, margin));
        }
        sprite = *it;
    }
    // The sprite's plate is 2 end + 2 wide: its ends, and 2 points of the
    // uniform middle between them.
    const double top = plate.top() - margin;
    const double fullHeight = plate.height() + 2 * margin;
    const double spriteHeight = static_cast<double>(sprite.height());
    const double capPixels = (margin + end) * scale;
    drawPart(painter, sprite, QRectF(plate.left() - margin, top, margin + end, fullHeight),
             QRectF(0, 0, capPixels, spriteHeight));
    // Samples only the inner 1 of the 2 uniform points, half a point away from either cap. With
    // `end` 10 and margin 6, a plate 100 wide is drawn as 16, 80 and 16 points.
    drawPart(painter, sprite, QRectF(plate.left() + end, top, plate.width() - 2 * end, fullHeight),
             QRectF(capPixels + 0.5 * scale, 0, 1.0 * scale, spriteHeight));
    drawPart(painter, sprite, QRectF(plate.right() - end, top, margin + end, fullHeight),
             QRectF(static_cast<double>(sprite.width()) - capPixels, 0, capPixels, spriteHeight));
    painter.restore();
}

} // namespace songmap
