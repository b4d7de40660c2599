/*
 * Draws blurred silhouettes of rectangles, text and paths through a QPainter and keeps the
 * pictures for reuse. Each drawing call describes its shape by a key and a function that builds
 * it, gets the entry from one common lookup, and lays the image down relative to the shape. The
 * colour's alpha is applied only then and is no part of the key, so a fading glow keeps its
 * picture.
 */
#include "ui/GlowPictures.h"

#include "ui/GlowMask.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {

// The blur's deviation in pixels, `scale` pixels a point.
double deviation(double blur, double scale) {
    // A blur of 10 at scale 2 gives 10.5 pixels. The added half keeps a blur of 0 at 0.5, the
    // least that blurCoverage still acts on.
    return static_cast<double>(std::lround(blur * scale / 2)) + 0.5;
}

} // namespace

double GlowPictures::reach(double blur) {
    return glowMargin(deviation(blur, 1));
}

// The reference points into the list and may dangle once another picture is added, so callers draw
// from it at once.
const GlowPictures::Entry& GlowPictures::picture(QPainter* painter, const QString& key,
                                                 const std::function<QPainterPath()>& makeShape,
                                                 const QColor& color, double blur) {
    const double scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QColor opaque(color.red(), color.green(), color.blue());
    // Blur is told apart to a tenth and scale to a hundredth; values that print alike share the
    // picture made first.
    const QString fullKey =
        key +
        QStringLiteral(" %1 %2 %3").arg(blur, 0, 'f', 1).arg(opaque.rgb()).arg(scale, 0, 'f', 2);
    for (const Entry& entry : images_) {
        if (entry.key == fullKey) {
            return entry;
        }
    }
    // At 48 entries the whole list goes, and pictures still in use are made again when next drawn.
    if (images_.size() >= 48) {
        images_.clear();
    }
    const QPainterPath shape = makeShape();
    const QRectF bounds = shape.boundingRect();
    // A blur of 10 leaves 22 points on each side: a shape of 100 by 40 takes 144 by 84 points, or
    // 288 by 168 pixels at scale 2.
    const double margin = 2 * blur + 2;
    const QSize size(static_cast<int>(std::ceil((bounds.width() + 2 * margin) * scale)),
                     static_cast<int>(std::ceil((bounds.height() + 2 * margin) * scale)));
    QImage coverage(size.expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(scale, scale);
        // Puts the shape's top left at (margin, margin), wherever its own coordinates start.
        p.translate(margin - bounds.left(), margin - bounds.top());
        p.fillPath(shape, Qt::black);
    }
    blurCoverage(coverage, deviation(blur, scale));
    QImage image = tintCoverage(coverage, opaque);
    image.setDevicePixelRatio(scale);
    images_.append({fullKey, image, bounds.topLeft() - QPointF(margin, margin)});
    return images_.last();
}

void GlowPictures::draw(QPainter* painter, const QRectF& rect, double radius, double blur,
                        const QColor& color, double dy) {
    if (color.alphaF() <= 0.002 || rect.isEmpty()) {
        return;
    }
    // Capped before the key is made, so at 100 by 40 the radii 20 and 50 both become 20 and share
    // a picture.
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    const QString key = QStringLiteral("rect %1 %2 %3")
                            .arg(rect.width(), 0, 'f', 1)
                            .arg(rect.height(), 0, 'f', 1)
                            .arg(r, 0, 'f', 1);
    const Entry& entry = picture(
        painter, key,
        [&] {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), r, r);
            return shape;
        },
        color, blur);
    painter->save();
    painter->setOpacity(painter->opacity() * color.alphaF());
    painter->drawImage(rect.topLeft() + entry.offset + QPointF(0, dy), entry.image);
    painter->restore();
}

void GlowPictures::text(QPainter* painter, const QPointF& baseline, const QFont& font,
                        const QString& text, const QColor& color, double blur) {
    if (color.alphaF() <= 0.002 || text.isEmpty()) {
        return;
    }
    const QString key = QStringLiteral("text %1 %2").arg(font.key(), text);
    const Entry& entry = picture(
        painter, key,
        [&] {
            QPainterPath shape;
            shape.addText(QPointF(0, 0), font, text);
            return shape;
        },
        color, std::round(blur));
    painter->save();
    painter->setOpacity(painter->opacity() * color.alphaF());
    painter->drawImage(baseline + entry.offset, entry.image);
    painter->restore();
}

void GlowPictures::path(QPainter* painter, const QString& key, const QPainterPath& path,
                        const QColor& color, double blur) {
    if (color.alphaF() <= 0.002 || path.isEmpty()) {
        return;
    }
    // The shape is moved to the origin, so the same path drawn elsewhere under its key finds the
    // same picture.
    const QPointF origin = path.boundingRect().topLeft();
    const Entry& entry = picture(
        painter, QStringLiteral("path ") + key, [&] { return path.translated(-origin); }, color,
        blur);
    painter->save();
    painter->setOpacity(painter->opacity() * color.alphaF());
    painter->drawImage(origin + entry.offset, entry.image);
    painter->restore();
}

} // namespace ui
