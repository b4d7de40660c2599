/*
 * Makes soft glows as one-byte coverage masks and turns them into coloured pictures.
 * roundedRectGlow draws a shape with a margin around it, blurs it with three box passes in each
 * direction, then strengthens the result by the spread. clearShape can cut the shape out again,
 * and tintCoverage colours the mask. For large shapes glowLayout gives a smaller shape to draw and
 * the parts of its picture to stretch over the target. The margin and the uniform distance both
 * rest on a blur reach of about three sigma, so the blur and these measures must change together.
 */
#include "ui/GlowMask.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// One box pass of `radius` over `count` bytes `stride` apart, from `line`
// (a copy) into `out`; beyond the ends is empty.
void boxPass(const std::vector<int>& line, uchar* out, int count, int stride, int radius) {
    const int width = 2 * radius + 1;
    int sum = 0;
    // Preloads the values right of the first position except the furthest, which the main loop
    // adds at i = 0. The sum then always covers i - radius to i + radius.
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += line[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < count; ++i) {
        const int add = i + radius;
        const int drop = i - radius - 1;
        sum += add < count ? line[static_cast<std::size_t>(add)] : 0;
        sum -= drop >= 0 ? line[static_cast<std::size_t>(drop)] : 0;
        out[static_cast<std::ptrdiff_t>(i) * stride] =
            static_cast<uchar>((sum + width / 2) / width);
    }
}

// Runs `passes` box passes along every line of the picture: rows when
// `alongRows`, else columns.
void boxLines(QImage& image, const std::array<int, 3>& widths, bool alongRows) {
    const int lines = alongRows ? image.height() : image.width();
    const int count = alongRows ? image.width() : image.height();
    // Vertical neighbours are bytesPerLine apart, which can exceed the width because Qt pads scan
    // lines. The byte steps need a format of one byte per pixel.
    const auto stride = static_cast<int>(alongRows ? 1 : image.bytesPerLine());
    std::vector<int> line(static_cast<std::size_t>(count));
    for (int l = 0; l < lines; ++l) {
        uchar* start = alongRows ? image.scanLine(l) : image.bits() + l;
        for (const int boxWidth : widths) {
            // Copied afresh before each pass, since a pass reads the previous one's result and
            // overwrites values that its sliding sum still has to subtract.
            for (int i = 0; i < count; ++i) {
                line[static_cast<std::size_t>(i)] = start[static_cast<std::ptrdiff_t>(i) * stride];
            }
            boxPass(line, start, count, stride, (boxWidth - 1) / 2);
        }
    }
}

// Pixels from a shape's edge beyond which its glow no longer changes along
// that edge.
int uniformFrom(double corner, double sigma) {
    return static_cast<int>(std::ceil(std::max(corner, 0.0) + 3 * sigma)) + 1;
}

} // namespace

// Picks three odd widths, so each box has a centre pixel, whose combined variance comes close to
// that of a Gaussian. For sigma 4 the ideal is 8.06, so lower is 7 and upper 9; m is 1.5, rounded
// to 2, giving 7, 7, 9.
std::array<int, 3> gaussianBoxWidths(double sigma) {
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

void blurCoverage(QImage& coverage, double sigma) {
    // Written as a negation so that a NaN sigma leaves too. At 0.5 itself the widths come out as
    // 1, 1, 1, which change nothing.
    if (!(sigma >= 0.5) || coverage.isNull()) {
        return;
    }
    if (coverage.format() != QImage::Format_Alpha8) {
        coverage = coverage.convertToFormat(QImage::Format_Alpha8);
    }
    const std::array<int, 3> widths = gaussianBoxWidths(sigma);
    // A Gaussian blur separates into rows and columns, so two sets of line passes make the
    // two-dimensional blur.
    boxLines(coverage, widths, true);
    boxLines(coverage, widths, false);
}

void spreadCoverage(QImage& coverage, double spread) {
    // The cap of 0.99 keeps the divisor above zero. At a spread of 0.5, coverage 64 becomes 128
    // and anything from 128 up becomes 255.
    const double keep = 1.0 - std::clamp(spread, 0.0, 0.99);
    if (keep >= 1.0 || coverage.isNull()) {
        return;
    }
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v) {
        table[static_cast<std::size_t>(v)] =
            static_cast<uchar>(std::min(255.0, std::round(v / keep)));
    }
    for (int y = 0; y < coverage.height(); ++y) {
        uchar* row = coverage.scanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            row[x] = table[row[x]];
        }
    }
}

// Sigma 4 gives 13 pixels, enough for the 3 + 3 + 4 that its three boxes reach.
int glowMargin(double sigma) {
    return static_cast<int>(std::ceil(3 * std::max(sigma, 0.0))) + 1;
}

QImage roundedRectGlow(QSize shape, double corner, double sigma, double spread) {
    const int margin = glowMargin(sigma);
    const QSize size(std::max(shape.width(), 0) + 2 * margin,
                     std::max(shape.height(), 0) + 2 * margin);
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    // The painter lives in this block so that it has finished with the picture before the blur
    // writes to its bytes. An empty shape leaves the mask clear.
    if (shape.width() > 0 && shape.height() > 0) {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double r = std::clamp(corner, 0.0, std::min(shape.width(), shape.height()) / 2.0);
        painter.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), r, r);
    }
    blurCoverage(coverage, sigma);
    // Has to follow the blur: it steepens the soft ramp, while a freshly drawn mask is nearly all
    // 0 or 255 and would hardly change.
    spreadCoverage(coverage, spread);
    return coverage;
}

void clearShape(QImage& coverage, QSize shape, double corner, QPointF at) {
    if (coverage.isNull() || shape.isEmpty()) {
        return;
    }
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    // DestinationOut scales what is there by one minus the drawn alpha: the inside drops to zero
    // and the antialiased edge is removed in part.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double r = std::clamp(corner, 0.0, std::min(shape.width(), shape.height()) / 2.0);
    painter.drawRoundedRect(QRectF(at, QSizeF(shape)), r, r);
}

bool isClear(const QImage& picture, const QRect& area) {
    // Parts of the area outside the picture count as clear, and an area wholly outside gives true.
    // Pixels are read as QRgb, so the picture must have a 32-bit format with alpha.
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qAlpha(row[x]) != 0) {
                return false;
            }
        }
    }
    return true;
}

QImage tintCoverage(const QImage& coverage, const QColor& color) {
    QImage picture(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgb();
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            const int a = in[x];
            // Premultiplied pixels need their channels scaled by alpha: a red of 200 at coverage
            // 128 is stored as 100. The colour's own alpha plays no part.
            out[x] = qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
        }
    }
    return picture;
}

GlowLayout glowLayout(QSize shape, double corner, double sigma, const QRectF& target) {
    const int margin = glowMargin(sigma);
    const int edge = uniformFrom(corner, sigma);
    // Corner 12 and sigma 4 give an edge of 25 and a limit of 51: two ends of 25 and one uniform
    // pixel between them. Half of this is still more than the corner, so the reduced shape keeps
    // its radius.
    const int stretchAt = 2 * edge + 1; // the smallest shape worth stretching
    const bool wide = shape.width() > stretchAt;
    const bool tall = shape.height() > stretchAt;
    GlowLayout layout;
    layout.canonicalShape =
        QSize(wide ? stretchAt : shape.width(), tall ? stretchAt : shape.height());

    // Spans along one axis, each a source range (pixels of the picture) and
    // a target range (points): the whole picture, or its two ends as they
    // are and the one uniform pixel between them stretched.
    struct Span {
        double from, length, to, size;
    };
    const auto spans = [margin, edge](bool stretched, int realShape, int canonical, double start,
                                      double length) {
        const double picture = canonical + 2.0 * margin;
        if (!stretched) {
            return QList<Span>{{0, picture, start, length}};
        }
        // The target covers the glow with its margins, so its length is divided by the real shape
        // plus both margins. This keeps the ends at their true scale.
        const double pointsPerPixel = length / (realShape + 2.0 * margin);
        const double end = margin + edge; // pixels kept as they are at each end
        const double endPoints = end * pointsPerPixel;
        // A width of 200 with margin 13 and edge 25 uses a 77 pixel picture: 38, 1 and 38. On a
        // target 226 long these cover 38, 150 and 38.
        return QList<Span>{{0, end, start, endPoints},
                           {end, 1, start + endPoints, length - 2 * endPoints},
                           {end + 1, end, start + length - endPoints, endPoints}};
    };
    const QList<Span> columns =
        spans(wide, shape.width(), layout.canonicalShape.width(), target.x(), target.width());
    const QList<Span> rows =
        spans(tall, shape.height(), layout.canonicalShape.height(), target.y(), target.height());
    // Pairs the spans row by row: one part when neither side is stretched, three when one is, nine
    // when both are.
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            layout.parts.append({QRectF(column.from, row.from, column.length, row.length),
                                 QRectF(column.to, row.to, column.size, row.size)});
        }
    }
    return layout;
}

} // namespace ui
