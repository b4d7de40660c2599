#include "songmap/view/MapBlur.h"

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

// Box widths of three passes that add up to a Gaussian of `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i) {
        widths[static_cast<std::size_t>(i)] = i < lowerCount ? lower : upper;
    }
    return widths;
}

// One box pass over `count` pixels of four 8-bit channels, `stride` apart
// (in pixels) in `src`, into consecutive pixels of `dst`; outside is
// transparent.
void boxPass(const quint32* src, quint32* dst, int count, int stride, int radius) {
    const int width = 2 * radius + 1;
    std::array<int, 4> sum{};
    const auto channel = [](quint32 p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); };
    for (int i = 0; i < std::min(radius, count); ++i) {
        for (int c = 0; c < 4; ++c) {
            sum[static_cast<std::size_t>(c)] +=
                channel(src[static_cast<std::ptrdiff_t>(i) * stride], c);
        }
    }
    for (int i = 0; i < count; ++i) {
        const int in = i + radius;
        const int out = i - radius - 1;
        for (int c = 0; c < 4; ++c) {
            auto& s = sum[static_cast<std::size_t>(c)];
            if (in < count) {
                s += channel(src[static_cast<std::ptrdiff_t>(in) * stride], c);
            }
            if (out >= 0) {
                s -= channel(src[static_cast<std::ptrdiff_t>(out) * stride], c);
            }
        }
        quint32 value = 0;
        for (int c = 0; c < 4; ++c) {
            const auto v =
                static_cast<quint32>((sum[static_cast<std::size_t>(c)] + width / 2) / width);
            value |= std::min<quint32>(v, 255) << (8 * c);
        }
        dst[i] = value;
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
    blurImage(image, blur * scale);
    return image;
}

struct PlateKey {
    double height;
    double radius;
    double blur;
    QRgb color;
    double scale;
    bool operator==(const PlateKey&) const = default;
};

size_t qHash(const PlateKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.height, key.radius, key.blur, key.color, key.scale);
}

} // namespace

void blurImage(QImage& image, double sigma) {
    if (!(sigma >= 0.5) || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const int w = image.width();
    const int h = image.height();
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    std::vector<quint32> line(static_cast<std::size_t>(std::max(w, h)));
    auto* pixels = reinterpret_cast<quint32*>(image.bits());
    for (const int boxWidth : boxWidths(sigma)) {
        const int radius = (boxWidth - 1) / 2;
        if (radius < 1) {
            continue;
        }
        for (int y = 0; y < h; ++y) {
            quint32* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            boxPass(row, line.data(), w, 1, radius);
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            quint32* column = pixels + x;
            boxPass(column, line.data(), h, stride, radius);
            for (int y = 0; y < h; ++y) {
                column[static_cast<std::ptrdiff_t>(y) * stride] = line[static_cast<std::size_t>(y)];
            }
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
        QPainter layer(&buffer);
        layer.setRenderHint(QPainter::Antialiasing);
        QTransform transform = toDevice;
        transform *= QTransform::fromTranslate(-area.left(), -area.top());
        transform *= QTransform::fromScale(factor, factor);
        layer.setTransform(transform);
        paint(layer);
    }
    blurImage(buffer, bufferSigma);

    // Back over the picture, in device pixels.
    painter.save();
    const QTransform userToDevice = painter.worldTransform().inverted() * toDevice;
    painter.setWorldTransform(userToDevice.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(area.topLeft(), QSizeF(pixels.width() / factor, pixels.height() / factor)), buffer);
    painter.restore();
}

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
    const double factor = std::min(1.0, kBufferSigma / sigma);
    drawLayerAt(painter, bounds, 3 * sigma, factor, sigma * factor, paint);
}

void drawSoftLayer(QPainter& painter, const QRectF& bounds, double pixelsPerPoint,
                   const std::function<void(QPainter&)>& paint) {
    const double deviceScale = deviceScaleOf(painter);
    if (bounds.isEmpty() || painter.device() == nullptr || !(deviceScale > 0)) {
        return;
    }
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
    drawPart(painter, sprite, QRectF(plate.left() + end, top, plate.width() - 2 * end, fullHeight),
             QRectF(capPixels + 0.5 * scale, 0, 1.0 * scale, spriteHeight));
    drawPart(painter, sprite, QRectF(plate.right() - end, top, margin + end, fullHeight),
             QRectF(static_cast<double>(sprite.width()) - capPixels, 0, capPixels, spriteHeight));
    painter.restore();
}

} // namespace songmap
