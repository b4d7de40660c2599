/*
 * Draws the map's labels by copying cached pictures of them onto image targets, and with the plain
 * text helpers on other targets. The two public functions turn their anchor, a left-centre point
 * or a bottom right corner, into a baseline origin, and drawSprite does the rest. It maps that
 * origin to device pixels, splits it into a whole pixel and a sub-pixel step, and looks the
 * picture up by font, colour, scale, step and text. Only a miss reaches makeSprite, which measures
 * and rasterizes the text. Font line heights have a small cache of their own.
 */
#include "songmap/view/MapTextSprites.h"

#include "songmap/view/MapFonts.h"
#include "songmap/view/SharedLru.h"
#include "songmap/view/SpritePicture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace songmap {

namespace {

// Sub-pixel offsets a text is pictured at, per device pixel: as fine as the
// glyph positions the text engine works with, so a picture lands exactly.
constexpr int kSteps = 64;

struct FontLines {
    double ascent = 0;
    double descent = 0;
};

struct Sprite {
    QImage image;
    QPoint offset; // of the picture's corner from the text's origin pixel
};

// The letter spacing is appended with 17 significant digits, enough to tell any two doubles apart,
// so labels that differ only in tracking get separate entries.
QString fontKey(const QFont& font) {
    return font.toString() + QLatin1Char('|') + QString::number(font.letterSpacing(), 'g', 17);
}

// Each entry is inserted at a cost of 1, so the limit of 256 counts fonts, not bytes. `key` must
// be the fontKey of `font`.
FontLines fontLines(const QFont& font, const QString& key, const QPaintDevice* device) {
    static SharedLru<QString, FontLines> cache(256);
    if (const auto found = cache.find(key)) {
        return *found;
    }
    const QFontMetricsF metrics(font, device);
    return *cache.insert(key, FontLines{metrics.ascent(), metrics.descent()}, 1);
}

// Whether the painter draws into an image under a scale (the same both ways)
// and a translation.
bool plainImageTarget(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const QTransform t = painter.deviceTransform();
    return device != nullptr && device->devType() == QInternal::Image &&
           t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9;
}

Sprite makeSprite(const QFont& font, const QColor& color, const QString& text, double scale,
                  const QImage& target, QPointF fraction) {
    const QFontMetricsF metrics(font, &target);
    // The glyphs' bounding box can reach past the advance box, as slanted letters do, or be
    // smaller than it; the union holds both, so no overhang is cut off.
    const QRectF ink = metrics.boundingRect(text).united(
        QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(text),
               metrics.ascent() + metrics.descent()));
    constexpr int kPad = 2;
    const int left = static_cast<int>(std::floor(ink.left() * scale)) - kPad;
    const int top = static_cast<int>(std::floor(ink.top() * scale)) - kPad;
    // The extra pixel makes room for the sub-pixel shift to the right, which is below 1. At scale
    // 2, an ink box from -0.5 to 20.2 runs from -3 to 44, a picture 47 pixels wide.
    const int right = static_cast<int>(std::ceil(ink.right() * scale)) + kPad + 1;
    const int bottom = static_cast<int>(std::ceil(ink.bottom() * scale)) + kPad + 1;
    QImage canvas(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    // A font sized in points takes its pixel size from the device's resolution, so the canvas
    // copies the target's; otherwise the glyphs could differ in size from text drawn directly.
    canvas.setDotsPerMeterX(target.dotsPerMeterX());
    canvas.setDotsPerMeterY(target.dotsPerMeterY());
    Sprite sprite;
    sprite.offset = QPoint(left, top);
    sprite.image = paintedSprite(std::move(canvas), [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(color);
        // The painter is scaled, so the device position is divided by the scale. With left -3,
        // fraction 0.5 and scale 2, the text starts at 1.75, which lands on device pixel 3.5:
        // three pixels in, plus the fraction.
        painter.drawText(QPointF((fraction.x() - left) / scale, (fraction.y() - top) / scale),
                         text);
    });
    return sprite;
}

// Draws `text` with its baseline's start at `origin` (the painter's
// coordinates).
void drawSprite(QPainter& painter, const QFont& font, const QString& key, const QColor& color,
                const QString& text, const QPointF& origin) {
    static SharedLru<QString, Sprite> cache(kMapTextSpriteBytes);
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    const QPointF at = toDevice.map(origin);
    if (at.x() < 0 || at.y() < 0) {
        // Glyphs left of or above the picture's corner are placed a little
        // differently; texts cut there must meet their other part exactly.
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(origin, text);
        return;
    }
    // Floored to a step, as the rasterizer places glyphs.
    const auto split = [](double v, int& whole, int& step) {
        whole = static_cast<int>(std::floor(v));
        // The 1e-6 absorbs rounding error, so a fraction a hair under 0.25 still gives step 16.
        // The clamp holds a fraction just below 1 at step 63 instead of carrying into the next
        // pixel.
        step = std::clamp(static_cast<int>(std::floor((v - whole) * kSteps + 1e-6)), 0, kSteps - 1);
    };
    int x = 0;
    int y = 0;
    int stepX = 0;
    int stepY = 0;
    split(at.x(), x, stepX);
    split(at.y(), y, stepY);
    // The text goes last, so a '|' inside it cannot shift the fields before it. The steps share
    // one number: 16 and 32 give 16 * 64 + 32 = 1056.
    const QString spriteKey = key + QLatin1Char('|') + QString::number(color.rgba(), 16) +
                              QLatin1Char('|') + QString::number(scale, 'g', 17) +
                              QLatin1Char('|') + QString::number(stepX * kSteps + stepY) +
                              QLatin1Char('|') + text;
    std::shared_ptr<const Sprite> sprite = cache.find(spriteKey);
    if (!sprite) {
        // This cast is valid only because both callers have checked plainImageTarget first; a new
        // caller must do the same.
        const auto& target = *static_cast<const QImage*>(painter.device());
        Sprite made = makeSprite(font, color, text, scale, target,
                                 QPointF(double(stepX) / kSteps, double(stepY) / kSteps));
        // The key's size is in UTF-16 units, so it is multiplied by sizeof(QChar) to count bytes,
        // as the cache limit does.
        const std::size_t cost =
            spriteCost(made.image, static_cast<std::size_t>(spriteKey.size()) * sizeof(QChar));
        sprite = cache.insert(spriteKey, std::move(made), cost);
    }
    painter.save();
    // Device pixels, 1:1.
    const QTransform world = painter.worldTransform();
    // What remains after the world transform, such as a device pixel ratio. Setting its inverse as
    // the world transform makes the two cancel, and the picture is copied pixel for pixel.
    const QTransform deviceScale = world.inverted() * toDevice;
    painter.setWorldTransform(deviceScale.inverted());
    painter.drawImage(QPoint(x, y) + sprite->offset, sprite->image);
    painter.restore();
}

} // namespace

void drawMapTextSprite(QPainter& painter, const MapFonts& fonts, const MapTextStyle& style,
                       const QString& text, const QPointF& at) {
    const QFont font = fonts.font(style.size, style.weight, style.tracking, painter.device());
    if (!plainImageTarget(painter)) {
        painter.setFont(font);
        painter.setPen(style.color);
        drawMapText(painter, text, at);
        return;
    }
    const QString key = fontKey(font);
    const FontLines lines = fontLines(font, key, painter.device());
    drawSprite(painter, font, key, style.color, text,
               QPointF(at.x(), at.y() + (lines.ascent - lines.descent) / 2));
}

void drawMapTextSpriteBottomRight(QPainter& painter, const MapFonts& fonts,
                                  const MapTextStyle& style, const QString& text,
                                  const QPointF& corner) {
    const QFont font = fonts.font(style.size, style.weight, style.tracking, painter.device());
    if (!plainImageTarget(painter)) {
        painter.setFont(font);
        painter.setPen(style.color);
        drawMapTextBottomRight(painter, text, corner);
        return;
    }
    const QFontMetricsF metrics(font, painter.device());
    // The origin is the baseline's start, so it lies one advance left of the corner and one
    // descent above it.
    drawSprite(
        painter, font, fontKey(font), style.color, text,
        QPointF(corner.x() - metrics.horizontalAdvance(text), corner.y() - metrics.descent()));
}

} // namespace songmap
