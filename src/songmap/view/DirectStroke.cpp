/*
 * Strokes polylines by distance instead of by outline: for a run of pixels the squared distance to
 * the lines picks a ready-blended colour from a table, which is laid over the image. directTarget
 * decides whether a painter's image can be written this way, flattenPath turns a path into
 * device-pixel polylines, and strokeDirect joins the two. The table and the runs are tied by reach
 * and kEntries: both sides scale squared distance by kEntries / reach², so they have to change
 * together.
 */
#include "songmap/view/DirectStroke.h"

#include "songmap/view/PackedPixels.h"
#include "songmap/view/PolylineDistance.h"
#include "songmap/view/SharedLru.h"

#include <QByteArray>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace songmap {

namespace {

// Halves the curve until it is flat enough and appends end points alone, so p0 has to be in out
// already. The depth limit of 12 bounds one cubic to 4096 points.
void flattenCubicAt(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1,
                    double tolerance, int depth, QPolygonF& out) {
    const QPointF chord = p1 - p0;
    // Plain square roots: std::hypot guards against overflow that points of
    // a picture never reach, at many times the cost.
    const double length = std::sqrt(chord.x() * chord.x() + chord.y() * chord.y());
    // Distance from the chord's line by the cross product; where the ends coincide, as in a closed
    // loop, there is no line to divide by and the distance from p0 serves.
    const auto offChord = [&](const QPointF& c) {
        const QPointF r = c - p0;
        return length > 1e-9 ? std::abs(r.x() * chord.y() - r.y() * chord.x()) / length
                             : std::sqrt(r.x() * r.x() + r.y() * r.y());
    };
    // The curve stays within 3/4 of its control points' distance from the chord.
    if (depth >= 12 || 0.75 * std::max(offChord(c1), offChord(c2)) <= tolerance) {
        out.append(p1);
        return;
    }
    const QPointF a = (p0 + c1) / 2;
    const QPointF b = (c1 + c2) / 2;
    const QPointF c = (c2 + p1) / 2;
    const QPointF ab = (a + b) / 2;
    const QPointF bc = (b + c) / 2;
    const QPointF mid = (ab + bc) / 2;
    // The first half goes first, so that the points follow the curve. p0 may refer into out itself
    // (flattenPath passes line.last()), so nothing reads it once a point has been appended, which
    // can move the storage.
    flattenCubicAt(p0, a, ab, mid, tolerance, depth + 1, out);
    flattenCubicAt(mid, bc, c, p1, tolerance, depth + 1, out);
}

// The layers laid over each other, by squared distance from the lines.
using CoverTable = std::vector<quint32>;
constexpr int kEntries = 2048;

// Entry i holds the layers' blend at the middle of its step of squared distance. For a width of 8
// at scale 1, reach is 4.5 and reach² 20.25, so entry 0 stands for a distance of about 0.07 and
// entry 2047 for about 4.5.
CoverTable buildCoverTable(const QList<StrokeLayer>& layers, double s, double opacity,
                           double reach) {
    const double perSquared = kEntries / (reach * reach);
    std::vector<Premultiplied> colors;
    for (const StrokeLayer& layer : layers) {
        colors.push_back(premultiplied(layer.color, opacity));
    }
    CoverTable table(kEntries + 1);
    for (int i = 0; i <= kEntries; ++i) {
        const double d = std::sqrt((i + 0.5) / perSquared);
        Premultiplied sum;
        for (qsizetype k = 0; k < layers.size(); ++k) {
            // A ramp one pixel wide centred on the layer's edge: a half-width of 4 covers fully up
            // to 3.5 and not at all from 4.5.
            const auto cover =
                static_cast<float>(std::clamp(layers[k].width / 2 * s + 0.5 - d, 0.0, 1.0));
            const Premultiplied& c = colors[static_cast<std::size_t>(k)];
            const float keep = 1.0f - c.a * cover;
            sum = {c.r * cover + sum.r * keep, c.g * cover + sum.g * keep,
                   c.b * cover + sum.b * keep, c.a * cover + sum.a * keep};
        }
        table[static_cast<std::size_t>(i)] = packed(sum);
    }
    return table;
}

// A stroke's table is the same every time the map strokes in one colour and
// width at one scale: built once and kept, a few dozen at most.
std::shared_ptr<const CoverTable> coverTable(const QList<StrokeLayer>& layers, double s,
                                             double opacity, double reach) {
    static SharedLru<QByteArray, CoverTable> tables(64 * (kEntries + 1) * sizeof(quint32));
    QByteArray key;
    const auto add = [&key](const auto& value) {
        // Raw bytes of what buildCoverTable reads; a value it reads but the key lacks would bring
        // back another stroke's table.
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(s);
    add(opacity);
    add(reach);
    for (const StrokeLayer& layer : layers) {
        add(layer.width);
        add(layer.color.rgba64());
    }
    if (auto found = tables.find(key)) {
        return found;
    }
    return tables.insert(key, buildCoverTable(layers, s, opacity, reach),
                         (kEntries + 1) * sizeof(quint32));
}

} // namespace

std::optional<DirectTarget> directTarget(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* image = static_cast<QImage*>(device);
    const QTransform toDevice = painter.deviceTransform();
    // !(m11 > 0) turns away mirrored scales and NaN alike. The two scales must agree, because
    // strokeDirect takes m11 alone for the line widths.
    if (image->format() != QImage::Format_ARGB32_Premultiplied ||
        toDevice.type() > QTransform::TxScale || !(toDevice.m11() > 0) ||
        std::abs(toDevice.m11() - toDevice.m22()) > 1e-9) {
        return std::nullopt;
    }
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        // Pixels whose centres lie inside the clip rectangle.
        const QRectF r = toDevice.mapRect(painter.clipBoundingRect());
        // Pixel i has its centre at i + 0.5: from 2.3 to 5.5 the pixels are 2 to 4, since
        // ceil(1.8) = 2 and ceil(5.0) - 1 = 4.
        const QRect inside(QPoint(static_cast<int>(std::ceil(r.left() - 0.5)),
                                  static_cast<int>(std::ceil(r.top() - 0.5))),
                           QPoint(static_cast<int>(std::ceil(r.right() - 0.5)) - 1,
                                  static_cast<int>(std::ceil(r.bottom() - 0.5)) - 1));
        clip &= inside;
    }
    return DirectTarget{image, toDevice, clip, painter.opacity()};
}

void flattenCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1,
                  double tolerance, QPolygonF& out) {
    flattenCubicAt(p0, c1, c2, p1, tolerance, 0, out);
}

QList<QPolygonF> flattenPath(const QPainterPath& path, const QTransform& toDevice,
                             double tolerance) {
    QList<QPolygonF> lines;
    QPolygonF line;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toDevice.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (line.size() >= 2) {
                lines.append(line);
            }
            line = QPolygonF{p};
            break;
        case QPainterPath::LineToElement:
            line.append(p);
            break;
        case QPainterPath::CurveToElement: {
            // A curve cut short, or one with no point to start from, is skipped; its leftover data
            // elements then reach the empty case below.
            if (i + 2 >= path.elementCount() || line.isEmpty()) {
                break;
            }
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            flattenCubic(line.last(), p, toDevice.map(QPointF(c2.x, c2.y)),
                         toDevice.map(QPointF(end.x, end.y)), tolerance, line);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (line.size() >= 2) {
        lines.append(line);
    }
    return lines;
}

void strokeDirect(const DirectTarget& target, const QList<QPolygonF>& lines,
                  const QList<StrokeLayer>& layers, bool roundCaps) {
    if (target.image == nullptr || lines.isEmpty() || layers.isEmpty()) {
        return;
    }
    const double s = target.toDevice.m11();
    double widest = 0;
    for (const StrokeLayer& layer : layers) {
        widest = std::max(widest, layer.width);
    }
    // Half the widest stroke in device pixels plus the outer half of the ramp. Width 0 gives
    // exactly 0.5, and there is nothing to draw.
    const double reach = widest / 2 * s + 0.5;
    if (!(reach > 0.5)) {
        return;
    }
    const PolylineDistance distance(lines, reach, target.clip, roundCaps);
    const double perSquared = kEntries / (reach * reach);
    const std::shared_ptr<const CoverTable> table = coverTable(layers, s, target.opacity, reach);
    const auto limit = static_cast<float>(reach * reach);
    const auto perSquaredF = static_cast<float>(perSquared);
    QImage& image = *target.image;
    distance.forEachRun([&](int y, int left, int right, const float* squared) {
        auto* pixels = reinterpret_cast<quint32*>(image.scanLine(y));
        overByDistance(pixels + left, squared, right - left, table->data(), perSquaredF, limit);
    });
}

} // namespace songmap
