/*
 * Turns lists of peaks into closed outline paths and those paths into bitmaps, and keeps both so
 * that a repaint can mostly copy images. A tile maps outline x from 0 to 1 over its width and y
 * from -1 to 1 over its height. The path cache raises a generation number when it rebuilds; the
 * caller hands that number with the path to the tile cache, which drops its tiles when the number
 * differs from the last one seen. A caller therefore fetches the paths first and the tiles after.
 */
#include "lanes/view/WaveCaches.h"

#include "lanes/model/PeakOutline.h"
#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace lanes {

QPainterPath peakPath(const QList<double>& peaks, bool loop) {
    const QList<QPointF> points = peakOutline(peaks, loop);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // first() needs a non-empty list. The path cache and the recording row both check for more
    // than one peak before they call.
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        path.lineTo(points.at(i));
    }
    path.closeSubpath();
    return path;
}

const QHash<QString, QPainterPath>& PeakPathCache::paths(const QList<engine::LaneModel>& lanes) {
    QStringList signatures;
    signatures.reserve(lanes.size());
    for (const engine::LaneModel& lane : lanes) {
        signatures.append(rowSignature(lane));
    }
    // The lists compare element by element, so adding or removing a lane, or swapping two that
    // differ, also counts as a change. All paths are then rebuilt, not just the one that changed.
    if (signatures == key_) {
        return paths_;
    }
    key_ = signatures;
    ++generation_;
    paths_.clear();
    for (const engine::LaneModel& lane : lanes) {
        // A lane with fewer than two peaks gets no entry, and the frame painter skips it for that
        // reason. If two lanes share a role, the later path replaces the earlier.
        if (lane.peaks.size() > 1) {
            paths_.insert(lane.role, peakPath(lane.peaks, true));
        }
    }
    return paths_;
}

namespace {

QString styleName(WaveTileCache::Style style) {
    switch (style) {
    case WaveTileCache::Style::flat:
        return QStringLiteral("flat");
    case WaveTileCache::Style::body:
        return QStringLiteral("body");
    case WaveTileCache::Style::glow:
        break;
    }
    return QStringLiteral("glow");
}

QColor towardsWhite(const QColor& c, double amount, double alpha) {
    // Moves a channel the fraction `amount` of its distance to 1: 0.2 with amount 0.6 becomes 0.2
    // + 0.8 x 0.6 = 0.68. The given alpha replaces the colour's own.
    return QColor::fromRgbF(static_cast<float>(c.redF() + (1 - c.redF()) * amount),
                            static_cast<float>(c.greenF() + (1 - c.greenF()) * amount),
                            static_cast<float>(c.blueF() + (1 - c.blueF()) * amount),
                            static_cast<float>(alpha));
}

// The outline's edges without its vertical ends at x = 0 and x = 1: a loop
// tile meets its own repeat there, and a stroke across the seam would mark
// every repeat.
QPainterPath contourWithoutEnds(const QPainterPath& outline, double right) {
    QPainterPath out;
    QPointF at;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        const QPointF to(e.x, e.y);
        // An edge counts as an end only when both its points share an x that is 0 or `right`; a
        // vertical edge inside the tile is kept. The pen is lifted there instead of drawing.
        const bool end = std::abs(to.x() - at.x()) < 1e-9 &&
                         (std::abs(to.x()) < 1e-9 || std::abs(to.x() - right) < 1e-9);
        if (e.isMoveTo() || end) {
            out.moveTo(to);
        } else {
            out.lineTo(to);
        }
        at = to;
    }
    return out;
}

// A soft copy of `image`: a separable box blur run three times (close to a
// Gaussian of the radius).
QImage blurred(const QImage& image, int radius) {
    if (radius < 1) {
        return image;
    }
    // With premultiplied channels the four bytes can be averaged independently, and transparent
    // pixels add no colour of their own.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = out.width();
    const int h = out.height();
    std::vector<int> acc(static_cast<size_t>(std::max(w, h)) * 4);
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        // A copy of the row or column, because results go back into the same image while the
        // window still needs the old values.
        std::vector<quint32> line(static_cast<size_t>(len));
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < len; ++i) {
                line[static_cast<size_t>(i)] =
                    horizontal ? reinterpret_cast<const quint32*>(out.constScanLine(l))[i]
                               : reinterpret_cast<const quint32*>(out.constScanLine(i))[l];
            }
            int sum[4] = {0, 0, 0, 0};
            const int window = radius * 2 + 1;
            // Starts before the first pixel so that the running sum already holds pixels 0 to
            // radius when i reaches 0. After that a step adds one pixel and drops one, so the cost
            // doesn't grow with the radius.
            for (int i = -radius - 1; i < len; ++i) {
                const int add = i + radius;
                const int drop = i - radius - 1;
                if (add >= 0 && add < len) {
                    const quint32 p = line[static_cast<size_t>(add)];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += static_cast<int>((p >> (c * 8)) & 0xff);
                    }
                }
                if (drop >= 0 && drop < len) {
                    const quint32 p = line[static_cast<size_t>(drop)];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] -= static_cast<int>((p >> (c * 8)) & 0xff);
                    }
                }
                if (i >= 0) {
                    quint32 v = 0;
                    for (int c = 0; c < 4; ++c) {
                        v |= static_cast<quint32>(sum[c] / window) << (c * 8);
                    }
                    if (horizontal) {
                        reinterpret_cast<quint32*>(out.scanLine(l))[i] = v;
                    } else {
                        reinterpret_cast<quint32*>(out.scanLine(i))[l] = v;
                    }
                }
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    return out;
}

} // namespace

QImage WaveTileCache::render(const QPainterPath& path, const QColor& colour, Style style, int pw,
                             int ph, double scale) {
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::transparent);
    const QColor c = colour.toRgb();
    const double a = c.alphaF();
    QTransform unit;
    // Maps the outline to pixels with y = 0 in the middle: for ph = 100, y of -1, 0 and 1 land on
    // 0, 50 and 100.
    unit.translate(0, ph / 2.0);
    unit.scale(pw, ph / 2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (style) {
    case Style::flat:
        p.fillPath(unit.map(path), c);
        break;
    case Style::body: {
        const QPainterPath outline = unit.map(path);
        QLinearGradient g(0, 0, 0, ph);
        g.setColorAt(0.06, ui::withAlpha(c, a * 0.12));
        g.setColorAt(0.36, ui::withAlpha(c, a * 0.62));
        g.setColorAt(0.5, towardsWhite(c, 0.6, a));
        g.setColorAt(0.64, ui::withAlpha(c, a * 0.62));
        g.setColorAt(0.94, ui::withAlpha(c, a * 0.12));
        p.fillPath(outline, g);
        // The pen width is in device pixels, as the image has no pixel ratio yet: 0.6 at scale 1,
        // 1.1 at scale 2.
        p.setPen(QPen(towardsWhite(c, 0.3, a * 0.6), std::max(0.55 * scale, 0.6)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(contourWithoutEnds(outline, pw));
        break;
    }
    case Style::glow: {
        QTransform glow;
        glow.translate(0, ph / 2.0);
        // The glow shape takes 0.8 of the height, which leaves a tenth of the tile above and below
        // for the blur to spread into.
        glow.scale(pw, ph / 2.0 * 0.8);
        const QPainterPath outline = glow.map(path);
        // The shape with its neighbouring repeats on both sides, so that the
        // blur runs across the seams as it does along the rest of the loop.
        const int radius = static_cast<int>(std::lround(7 * scale / 2));
        // Three passes carry colour up to 3 x radius pixels, so the margin is one more than that:
        // radius 7 at scale 2 gives 22. It is capped at pw because just one repeat is drawn on
        // either side.
        const int margin = std::min(3 * radius + 1, pw);
        QImage shape(pw + 2 * margin, ph, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter s(&shape);
            s.setRenderHint(QPainter::Antialiasing);
            for (const int dx : {margin - pw, margin, margin + pw}) {
                s.fillPath(outline.translated(dx, 0), ui::withAlpha(c, a));
            }
        }
        // The shadow (a blur of the shape in the colour itself), then the
        // shape at 0.55 over it.
        const QRect middle(margin, 0, pw, ph);
        p.drawImage(0, 0, blurred(shape, radius).copy(middle));
        p.setOpacity(0.55);
        p.drawImage(0, 0, shape.copy(middle));
        break;
    }
    }
    p.end();
    // Set after painting, since a painter on an image with a pixel ratio would work in points and
    // the pixel transforms above would be scaled twice.
    image.setDevicePixelRatio(scale);
    return image;
}

std::optional<QImage> WaveTileCache::tile(const QString& key, const QPainterPath& path,
                                          int generation, const QColor& colour, Style style,
                                          double width, double height, double scale) {
    // Checked before the lookup, because the tile key doesn't contain the generation and would
    // otherwise find bitmaps of the old outline.
    if (generation != generation_) {
        tiles_.clear();
        generation_ = generation;
    }
    const double fw = std::round(width * scale);
    const double fh = std::round(height * scale);
    // Tested as doubles before the casts, since converting NaN or a huge value to int is
    // undefined. Too great a height is refused, while too great a width is cut to maxSide and the
    // caller stretches the tile.
    if (!std::isfinite(fw) || !std::isfinite(fh) || fw <= 0 || fh <= 0 || fh > maxSide) {
        return std::nullopt;
    }
    const int pw = static_cast<int>(std::min(fw, static_cast<double>(maxSide)));
    const int ph = static_cast<int>(fh);
    const QString tileKey = key + u'|' + QString::number(pw) + u'|' + QString::number(ph) + u'|' +
                            colour.name(QColor::HexArgb) + u'|' + styleName(style);
    const auto found = tiles_.constFind(tileKey);
    if (found != tiles_.constEnd()) {
        return *found;
    }
    // Checked just before a new tile is made, so the cache can hold 97 tiles and the next miss
    // empties it. Images handed out earlier stay valid, as QImage shares its data by reference
    // count.
    if (tiles_.size() > emptyAbove) {
        tiles_.clear();
    }
    QImage image = render(path, colour, style, pw, ph, scale);
    if (image.isNull()) {
        return std::nullopt;
    }
    ++renders_;
    tiles_.insert(tileKey, image);
    return image;
}

} // namespace lanes
