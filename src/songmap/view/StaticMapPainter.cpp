/*
 * Paints one slice of the song map from back to front, so that a later layer covers an earlier
 * one. drawStaticMap clips to the slice, shifts the painter to map coordinates and calls one
 * function per layer; renderStaticMapSlice wraps the same path in a new transparent image. Layers
 * share nothing but the painter, whose pen and brush they leave changed, so a layer sets what it
 * needs before it draws. They skip or trim what lies outside a window somewhat wider than the
 * slice. Solid and dashed paths go straight into the picture when directTarget yields one, and
 * through ordinary pens otherwise.
 */
#include "songmap/view/StaticMapPainter.h"

#include "engine/model/LaneTables.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapRiver.h"
#include "songmap/model/StaticMapGeometry.h"
#include "songmap/view/DirectStroke.h"
#include "songmap/view/MapBlur.h"
#include "songmap/view/MapFonts.h"
#include "songmap/view/MapPalette.h"
#include "songmap/view/MapShapeSprites.h"
#include "songmap/view/MapTextSprites.h"
#include "songmap/view/RiverRaster.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace songmap {

using namespace ink;

namespace {

constexpr double kMargin = kSliceMargin;

// Strokes: butt caps, miter joins, miter limit 10, unless stated.
QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap,
               Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    return pen;
}

// A hairline thinner than about a device pixel and a half: drawn one device
// pixel wide with its opacity scaled so it leaves the same ink, which the
// rasterizer draws many times faster than a sub-pixel outline.
QPen hairlinePen(const QPainter& painter, const QColor& color, double width) {
    // The determinant is the factor by which areas grow, so its root is the number of device
    // pixels a point: at two pixels a point the determinant is 4 and the scale 2.
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double pixels = width * scale;
    // The negated test also sends a width of zero or NaN to the ordinary pen. At one pixel a
    // point, a width of 0.7 passes and becomes a one-pixel line at 0.7 of the ink.
    if (!(pixels > 0) || pixels > 1.5) {
        return strokePen(color, width);
    }
    QPen pen = strokePen(withOpacity(color, pixels), 1);
    // A cosmetic pen ignores the painter's transform, so the width of 1 means one device pixel.
    // Without this it would be one point, two pixels wide at a scale of 2.
    pen.setCosmetic(true);
    return pen;
}

// A dash pattern given in points, for a pen of `width` (Qt counts in widths).
void setDash(QPen& pen, double on, double off) {
    // The pen must already have its final width, since the pattern is divided by it. The amber
    // node ring, 1.2 wide with 2 on and 1.6 off, gets the pattern 1.67 and 1.33. A width of zero
    // counts as 1, which avoids a division by zero.
    const double w = pen.widthF() > 0 ? pen.widthF() : 1.0;
    pen.setDashPattern({on / w, off / w});
}

// Strokes `path` dashed `on` and `off` points with round caps, dash by dash:
// many small strokes rasterize much faster than one long dashed outline.
// The dashes follow the path flattened to within a tenth of a point.
void strokeDashed(QPainter& painter, const QPainterPath& path, const QColor& color, double width,
                  double on, double off, const QRectF& window) {
    QList<QPolygonF> dashes;
    // Qt flattens curves to a tolerance fixed in the units of the result, so flattening at ten
    // times the size gives finer steps. The points are divided by 10 again as they are read below.
    const QList<QPolygonF> parts = path.toSubpathPolygons(QTransform::fromScale(10, 10));
    for (const QPolygonF& scaled : parts) {
        // The phase carries over from segment to segment, so dashes run evenly round the corners
        // of the flattened curve; it starts anew with each subpath.
        double phase = 0; // distance into the current on-off period
        QPolygonF dash;
        for (qsizetype i = 1; i < scaled.size(); ++i) {
            QPointF a = scaled[i - 1] / 10;
            const QPointF b = scaled[i] / 10;
            double left = QLineF(a, b).length();
            // Each turn advances to the nearest of the segment's end, the dash's end and the
            // period's end. With 2 on and 4 off, a segment of 9 is cut into 2 drawn, 4 skipped, 2
            // drawn and 1 skipped, and leaves a phase of 3 for the next one. A segment of no
            // length is passed over, so the division below never starts from zero. The period must
            // be above zero, or the steps would make no headway.
            while (left > 0) {
                const bool drawing = phase < on;
                const double step = std::min(left, drawing ? on - phase : on + off - phase);
                const QPointF c = a + (b - a) * (step / QLineF(a, b).length());
                if (drawing) {
                    // The start point is added for a new dash alone. A dash that runs on from the
                    // previous segment already ends there, and so bends with the path as one
                    // polyline.
                    if (dash.isEmpty()) {
                        dash.append(a);
                    }
                    dash.append(c);
                }
                phase += step;
                if (drawing && phase >= on) {
                    if (dash.boundingRect().intersects(window)) {
                        dashes.append(dash);
                    }
                    dash.clear();
                }
                if (phase >= on + off) {
                    phase = 0;
                }
                left -= step;
                a = c;
            }
        }
        // A path that ends in the middle of a dash leaves that dash open here; it is kept at the
        // length it reached.
        if (dash.size() >= 2 && dash.boundingRect().intersects(window)) {
            dashes.append(dash);
        }
    }
    // The direct way works in device coordinates, so the dashes are mapped first. The painter way
    // below gets them in map coordinates and applies the transform itself.
    if (const auto target = directTarget(painter)) {
        for (QPolygonF& dash : dashes) {
            dash = target->toDevice.map(dash);
        }
        strokeDirect(*target, dashes, {{width, color}});
        return;
    }
    painter.setPen(strokePen(color, width, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& dash : dashes) {
        painter.drawPolyline(dash);
    }
}

// Strokes `path` with every layer in order (round caps when `roundCaps`, else
// flat), straight into the picture where the painter allows it.
void strokeLayers(QPainter& painter, const QPainterPath& path, const QList<StrokeLayer>& layers,
                  bool roundCaps) {
    // Callers may pass a path they never added to, as drawGhostForks does when no fork of a kind
    // is in the slice.
    if (path.isEmpty()) {
        return;
    }
    if (const auto target = directTarget(painter)) {
        strokeDirect(*target, flattenPath(path, target->toDevice), layers, roundCaps);
        return;
    }
    painter.setBrush(Qt::NoBrush);
    for (const StrokeLayer& layer : layers) {
        painter.setPen(strokePen(layer.color, layer.width, roundCaps ? Qt::RoundCap : Qt::FlatCap));
        painter.drawPath(path);
    }
}

// The slice window, with the 40-pt margin.
struct Window {
    // With a margin of 40, a slice that starts at 1024 and is 1024 wide has a window from 984 to
    // 2088. Both edges are in map coordinates, like the points compared with them.
    double x0 = 0;
    double sliceW = 0;
    double left() const { return x0 - kMargin; }
    double right() const { return x0 + sliceW + kMargin; }
};

void fillCircle(QPainter& painter, const QPointF& centre, double radius, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

// A radial glow (`glow` from its centre out to `halo`) under a disc of
// `disc` in `discColor` and, when `core` is above zero, a core disc of that
// radius in `coreColor`: drawn from a picture made once per look.
void drawGlowDisc(QPainter& painter, const QPointF& centre, double halo, const QList<QColor>& glow,
                  double disc, const QColor& discColor, double core, const QColor& coreColor) {
    // The key under which the picture is kept: the raw bytes of every value the drawing below
    // depends on. A new parameter that changes the look must be added here too, or two different
    // looks would share one picture. The centre is left out, since it only moves the picture.
    QByteArray look;
    const auto add = [&look](const auto& value) {
        look.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(halo);
    add(disc);
    add(core);
    for (const QColor& c : glow) {
        add(c.rgba64());
    }
    add(discColor.rgba64());
    add(coreColor.rgba64());
    // The picture is drawn about the origin and placed at `centre` afterwards. The halo's radius
    // is passed as its reach, so disc and core have to stay within it to show whole.
    drawShapeSprite(painter, centre, halo, look, [&](QPainter& p) {
        QRadialGradient gradient(QPointF(0, 0), halo);
        const auto count = static_cast<double>(glow.size());
        for (qsizetype i = 0; i < glow.size(); ++i) {
            // Spreads the colours evenly from centre to rim: three land at 0, 0.5 and 1, two at 0
            // and 1. A single colour goes to 0, which avoids dividing zero by zero.
            gradient.setColorAt(count > 1 ? static_cast<double>(i) / (count - 1) : 0.0, glow[i]);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QPointF(0, 0), halo, halo);
        fillCircle(p, QPointF(0, 0), disc, discColor);
        if (core > 0) {
            fillCircle(p, QPointF(0, 0), core, coreColor);
        }
    });
}

// The points of a list whose segments can reach [left, right], with the
// neighbours a smooth curve through them needs: curves built from this
// part match the whole curve wherever the window can see them.
QList<QPointF> windowPart(const QList<QPointF>& points, double left, double right, int extra) {
    // The points must be sorted by rising x, as both searches below are binary.
    if (points.size() < 2) {
        return points;
    }
    // Finds the first point right of the left edge; the one before it starts the segment that
    // crosses the edge. With points at 0, 100 and so on to 900, a window from 350 to 550 and one
    // extra neighbour, the part runs from 200 to 700.
    const auto before = std::upper_bound(points.cbegin(), points.cend(), left,
                                         [](double x, const QPointF& p) { return x < p.x(); });
    const auto after = std::lower_bound(points.cbegin(), points.cend(), right,
                                        [](const QPointF& p, double x) { return p.x() < x; });
    const qsizetype first = std::max<qsizetype>((before - points.cbegin()) - 1 - extra, 0);
    // The clamps cover a window beyond either end of the list. At least one point is left even
    // then, and at least two with an extra neighbour, so drawEnergy can read the first and last.
    const qsizetype last =
        std::min<qsizetype>((after - points.cbegin()) + extra, points.size() - 1);
    if (first == 0 && last == points.size() - 1) {
        return points;
    }
    return points.mid(first, last - first + 1);
}

// 1. Section bands: the current section's wash, dividers and names.
void drawSectionBands(QPainter& painter, const StaticMapInputs& in, const MapFonts& fonts,
                      const Window& window) {
    const double H = in.height;
    const QList<MapSectionBand> bands = mapSectionBands(in.model, in.fullWidth, H);
    for (const MapSectionBand& band : bands) {
        if (band.current && band.rect.right() >= window.left() &&
            band.rect.left() <= window.right()) {
            // The wash fades out at 45 % of the height, at 90 in a map 200 high. Below that the
            // gradient keeps its last, fully transparent colour, so the whole band can be filled.
            QLinearGradient wash(0, 0, 0, 0.45 * H);
            wash.setColorAt(0, cyan(0.028));
            wash.setColorAt(1, cyan(0));
            painter.fillRect(band.rect, wash);
        }
        if (band.dividerOpacity > 0 && band.divider.x1() >= window.left() &&
            band.divider.x1() <= window.right()) {
            QPen pen = strokePen(lavender(band.dividerOpacity), 1);
            setDash(pen, 1, 6);
            painter.setPen(pen);
            painter.drawLine(band.divider);
        }
        // A name starts at nameAt and runs to the right, so one that starts past the window cannot
        // reach back into it.
        if (band.nameAt.x() > window.right() || band.name.isEmpty()) {
            continue;
        }
        const MapTextStyle style{11.5, band.current ? QFont::DemiBold : QFont::Medium, 2,
                                 band.current ? cyan(1) : white(band.earlier ? 0.7 : 0.52)};
        // A name that starts left of the window may still reach into it, and is then drawn by this
        // slice as well as by the one before. Measuring is left to this case; it uses the same
        // font and device as the drawing so that the width agrees.
        if (band.nameAt.x() < window.left()) {
            const QFontMetricsF metrics(
                fonts.font(style.size, style.weight, style.tracking, painter.device()),
                painter.device());
            if (band.nameAt.x() + metrics.horizontalAdvance(band.name) < window.left()) {
                continue;
            }
        }
        drawMapTextSprite(painter, fonts, style, band.name, band.nameAt);
    }
}

// 2. Ruler: band, baseline, bar numbers, then the ticks.
void drawMapRuler(QPainter& painter, const StaticMapInputs& in, const MapFonts& fonts,
                  const Window& window) {
    const MapRuler ruler = mapRuler(in.model.songBars, in.fullWidth, in.height, in.x0, in.sliceW);
    const double H = in.height;
    QLinearGradient band(0, H - 16, 0, H);
    band.setColorAt(0, cyan(0.025));
    band.setColorAt(1, cyan(0));
    // The band is cut to the window before filling, with a point to spare above and below the map.
    painter.fillRect(
        ruler.band.intersected(QRectF(window.left(), -1, window.right() - window.left(), H + 2)),
        band);
    painter.setPen(strokePen(cyan(0.12), 1));
    painter.drawLine(ruler.baseline);
    if (!ruler.numbers.isEmpty()) {
        const MapTextStyle style{8.5, QFont::Medium, 0, white(0.46)};
        for (const MapRulerNumber& number : ruler.numbers) {
            drawMapTextSprite(painter, fonts, style, number.text, number.at);
        }
    }
    // drawPath fills as well as strokes, so a brush left over from earlier would fill the tick
    // paths.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(lavender(0.16), 1));
    painter.drawPath(ruler.minor);
    painter.setPen(strokePen(lavender(0.22), 1));
    painter.drawPath(ruler.major);
}

// 3. Loop region: the rounded wash, inner bar lines and the bracket.
void drawLoopRegion(QPainter& painter, const StaticMapInputs& in, const Window& window) {
    const auto region = mapLoopRegion(in.model, in.fullWidth, in.height);
    // The 2 pt on either side leave room for the bracket's stroke, which reaches 0.8 pt beyond its
    // path.
    if (!region || region->rect.right() + 2 < window.left() ||
        region->rect.left() - 2 > window.right()) {
        return;
    }
    const QRectF& r = region->rect;
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, aqua(0.07));
    fill.setColorAt(1, aqua(0.015));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(r, 10, 10);
    QPen dashed = strokePen(aqua(0.12), 1);
    setDash(dashed, 1, 4);
    painter.setPen(dashed);
    for (const QLineF& line : region->bars) {
        if (line.x1() >= window.left() && line.x1() <= window.right()) {
            painter.drawLine(line);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(aqua(0.85), 1.6, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(region->bracket);
}

// 4. Energy area: the played part in cyan, the part to come faded and dashed.
void drawEnergy(QPainter& painter, const StaticMapInputs& in, const Window& window) {
    const double H = in.height;
    const MapEnergyPoints energy =
        mapEnergyPoints(in.model, mapCurveFrame(in.fullWidth, H, in.model.songBars));
    // Fewer than two points make no curve. The test also guards the reads of the first and last
    // point below.
    if (energy.points.size() < 2) {
        return;
    }
    // Only the part of the curve this slice can see (the rest is clipped).
    const QList<QPointF> points = windowPart(energy.points, window.left(), window.right(), 1);
    const QPainterPath curve = smoothCurvePath(points);
    // Closes the curve into an area by dropping from its last point to the top of the ruler band,
    // 16 pt above the bottom, and running back under its first. The upright sides lie outside the
    // window unless the curve itself ends inside it.
    QPainterPath area = curve;
    area.lineTo(points.last().x(), H - 16);
    area.lineTo(points.first().x(), H - 16);
    area.closeSubpath();
    // The border between past and future is the place of the bar after the current one, so the
    // current bar counts as played.
    const double xc =
        mapXOf(static_cast<double>(mapCurrentBar(in.model)) + 1, in.fullWidth, in.model.songBars);

    // Both halves use this one gradient, set in map coordinates, so its colours line up where they
    // meet.
    QLinearGradient fill(0, 0.3 * H, 0, H - 16);
    fill.setColorAt(0, cyan(0.2));
    fill.setColorAt(0.45, violet(0.11));
    fill.setColorAt(1, violet(0));

    // Past.
    if (xc > window.left()) {
        // A border right of the window leaves just this half to draw, one left of it just the
        // other, and one inside it both. Saving keeps the clip, and the opacity in the other half,
        // from reaching the next layers.
        painter.save();
        // The clip is intersected with the one in force; replacing it would let the area spill out
        // of the slice.
        painter.setClipRect(
            QRectF(window.left(), -1, std::min(xc, window.right()) - window.left(), H + 2),
            Qt::IntersectClip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(area);
        strokeLayers(painter, curve, {{1, cyan(0.3)}}, true);
        painter.restore();
    }
    // Future, as one layer at 0.45.
    if (xc < window.right()) {
        painter.save();
        painter.setClipRect(QRectF(std::max(xc, window.left()), -1,
                                   window.right() - std::max(xc, window.left()), H + 2),
                            Qt::IntersectClip);
        painter.setOpacity(0.45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(area);
        strokeDashed(painter, curve, lavender(0.3), 1, 2, 4,
                     QRectF(window.left(), -1, window.right() - window.left(), H + 2));
        painter.restore();
    }
}

// 5. Ghost forks: shown forks with their dots and rings, stubs of hidden ones.
void drawGhostForks(QPainter& painter, const MapLayout& layout, const Window& window) {
    // Forks are gathered by kind, so each kind takes one call however many forks the slice holds.
    QPainterPath shown;
    QPainterPath stubs;
    QPainterPath rings;
    QPainterPath dots;
    for (const GhostFork& fork : layout.forks) {
        if (!forkInSlice(fork, window.x0, window.sliceW)) {
            continue;
        }
        // The label is an index into the layout's labels. The range is tested before the lookup,
        // and a fork whose index is negative or too large counts as hidden and gets a stub.
        const bool visible = fork.label >= 0 && fork.label < layout.labels.size() &&
                             layout.labels[fork.label].visible;
        if (visible) {
            shown.addPath(forkCurve(fork.from, fork.to));
            dots.addEllipse(fork.to, 1.6, 1.6);
            rings.addEllipse(fork.to, 4, 4);
        } else {
            stubs.addPath(forkStub(fork.from, fork.to));
        }
    }
    // The wide faint stroke goes first and the thin stronger one over it, which gives the line a
    // soft edge.
    strokeLayers(painter, shown, {{3.5, violet(0.1)}, {1, violet(0.35)}}, false);
    strokeLayers(painter, stubs, {{1, violet(0.18)}}, false);
    painter.setPen(Qt::NoPen);
    if (!rings.isEmpty()) {
        // With no pen set, the rings come out as faint filled discs of radius 4, and the dots of
        // radius 1.6 are laid over their middles.
        painter.setBrush(violet(0.18));
        painter.drawPath(rings);
    }
    if (!dots.isEmpty()) {
        painter.setBrush(lavender(0.75));
        painter.drawPath(dots);
    }
}

// 7. Nodes: halo, disc, core and the ring of a step with a substituted part;
// the head marked instead when there are none.
void drawNodes(QPainter& painter, const MapLayout& layout, const Window& window) {
    if (layout.nodes.isEmpty()) {
        // A core of 0 leaves out the core disc. There is no window test here; the clip set by
        // drawStaticMap hides the mark in slices that do not hold the head.
        drawGlowDisc(painter, layout.head, 9, {cyan(0.6), cyan(0)}, 3, white(0.8), 0, {});
        return;
    }
    for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
        const QPointF node = layout.nodes[i];
        if (!nodeInSlice(node, window.x0, window.sliceW)) {
            continue;
        }
        // The last node is the newest, whichever slice it falls in, so the style does not depend
        // on where the slices are cut.
        const bool newest = i == layout.nodes.size() - 1;
        const MapNodeStyle style = mapNodeStyle(newest);
        // A node without a step of its own is allowed: it takes the colour that moveFamily gives
        // for an empty move, and gets no ring.
        const engine::PathStep* step = i < layout.steps.size() ? &layout.steps[i] : nullptr;
        const QColor c = keyMoveColor(engine::moveFamily(step != nullptr ? step->move : QString()));
        drawGlowDisc(painter, node, style.halo,
                     {withOpacity(c, 0.75), withOpacity(c, 0.22), withOpacity(c, 0)}, style.disc, c,
                     style.disc / 2, white(0.9));
        if (step != nullptr && !step->substituted.isEmpty()) {
            QPen ring = strokePen(mapRgbColor(ui::rgb::amber, 0.9), 1.2);
            setDash(ring, 2, 1.6);
            painter.setPen(ring);
            painter.setBrush(Qt::NoBrush);
            // The ring runs 3.2 pt outside the disc, so it grows with the node's style.
            painter.drawEllipse(node, style.disc + 3.2, style.disc + 3.2);
        }
    }
}

// 8. Fan: a curve from the head to each option's row; the armed one glows.
void drawFan(QPainter& painter, const MapLayout& layout, const Window& window) {
    // The head may lie on either side of the options, hence the minimum and maximum. The 10 pt
    // added cover the end discs, whose halo reaches 9 pt at most. All curves share these two ends,
    // so one test serves the whole fan.
    const double minX = std::min(layout.head.x(), layout.fanX) - 10;
    const double maxX = std::max(layout.head.x(), layout.fanX) + 10;
    if (layout.fan.isEmpty() || !inSliceWindow(minX, maxX, window.x0, window.sliceW)) {
        return;
    }
    for (const FanSlot& slot : layout.fan) {
        const QColor c = keyMoveColor(slot.hue);
        const QPainterPath curve = fanCurve(layout.head, layout.fanX, slot.y);
        const QPointF end(layout.fanX, slot.y);
        painter.setBrush(Qt::NoBrush);
        if (slot.armed) {
            const QColor glow = withOpacity(c, 0.8);
            // The bounds grow by 3 pt to hold the 5-pt pen, which reaches 2.5 pt to either side of
            // the curve. The glow is painted first so that the sharp curve and the end disc lie
            // over it.
            drawBlurredLayer(painter, curve.boundingRect().adjusted(-3, -3, 3, 3), 5,
                             [&curve, &glow](QPainter& layer) {
                                 layer.setBrush(Qt::NoBrush);
                                 layer.setPen(strokePen(glow, 5));
                                 layer.drawPath(curve);
                             });
            strokeLayers(painter, curve, {{1.8, c}}, false);
            drawGlowDisc(painter, end, 9, {withOpacity(c, 0.7), withOpacity(c, 0)}, 3.2, c, 0, {});
        } else {
            strokeLayers(painter, curve, {{1, withOpacity(c, 0.3)}}, false);
            drawGlowDisc(painter, end, 6, {withOpacity(c, 0.35), withOpacity(c, 0)}, 2.2,
                         withOpacity(c, 0.7), 0, {});
        }
    }
}

// 9. Label plates: dark, blurred by 3 pt.
void drawLabelPlates(QPainter& painter, const MapLayout& layout, const Window& window) {
    const QColor ink = mapRgbColor(ui::rgb::mapInk, 0.72);
    // All plates are painted before any label text, so the plate of one label cannot darken the
    // text of a neighbour. Loop labels get no plate, though drawLabels still writes them.
    for (const MapLabel& label : layout.labels) {
        if (!label.visible || label.kind == MapLabel::Kind::loop ||
            !labelInSlice(label, window.x0, window.sliceW)) {
            continue;
        }
        drawBlurredPlate(painter, labelPlateRect(label), 4, 3, ink);
    }
}

// 10. Labels, in the layout's order.
void drawLabels(QPainter& painter, const MapLayout& layout, const MapFonts& fonts,
                const Window& window) {
    for (const MapLabel& label : layout.labels) {
        // Must stay in step with the test in drawLabelPlates, apart from the loop labels, or
        // plates would appear without their text.
        if (!label.visible || !labelInSlice(label, window.x0, window.sliceW)) {
            continue;
        }
        drawMapTextSprite(painter, fonts,
                          {label.fontSize, label.bold ? QFont::DemiBold : QFont::Medium,
                           label.tracking, mapInkColor(labelInk(layout, label))},
                          label.text, label.at);
    }
}

// 11. The note of a map projected from the section plan.
void drawSyntheticNote(QPainter& painter, const StaticMapInputs& in, const MapFonts& fonts,
                       const Window& window) {
    // The text ends at this corner and runs to the left. A slice whose window starts past the
    // corner cannot show it; slices farther left draw it and leave the rest to the clip.
    const QPointF corner = syntheticNoteCorner(in.fullWidth, in.height);
    if (!in.model.synthetic || corner.x() < window.left()) {
        return;
    }
    drawMapTextSpriteBottomRight(painter, fonts, {9, QFont::Normal, 0, white(0.22)},
                                 syntheticNote(), corner);
}

// 3. The river's current strands, only over the slice's window.
void drawRiverStrands(QPainter& painter, const MapLayout& layout, double x0, double sliceW) {
    painter.setBrush(Qt::NoBrush);
    for (const Current::Lane& lane : Current::lanes) {
        // Takes the full list of nodes and trims by the slice itself, whereas the bands and the
        // core are built from nodes already trimmed.
        const QPolygonF strand = riverStrand(layout.nodes, lane, x0, sliceW);
        if (strand.size() < 2) {
            continue;
        }
        const QColor color = lane.violet ? violet(lane.opacity()) : cyan(lane.opacity());
        painter.setPen(hairlinePen(painter, color, 0.7));
        painter.drawPolyline(strand);
    }
}

} // namespace

// Builds a fresh model and copies over what the drawing reads, so other fields keep their defaults
// and cannot make two inputs differ. A field newly read by a layer has to be copied here as well,
// or the layer would see its default. The current bar has to be worked out from the full model,
// before the transport is dropped.
engine::SongMapModel staticMapModel(const engine::SongMapModel& model) {
    engine::SongMapModel drawn;
    drawn.songBars = model.songBars;
    drawn.plan = model.plan;
    drawn.energy = model.energy;
    drawn.loop = model.loop;
    drawn.synthetic = model.synthetic;
    // Steps, ghosts and options reach the drawing through the layout.
    drawn.bar = mapCurrentBar(model);
    drawn.transport.clear();
    return drawn;
}

void drawMapRiver(QPainter& painter, const MapLayout& layout, double x0, double sliceW) {
    // A river needs two nodes to run between; a lone node is still marked by drawNodes.
    if (layout.nodes.size() < 2) {
        return;
    }
    const Window window{x0, sliceW};
    // The bands reach 22 pt and the glow about 26 pt around the path; nodes
    // farther out than this cannot show in the slice.
    constexpr double kReach = 80;
    // No extra neighbours are asked for, as the wide reach already brings in the nodes near the
    // window, and windowPart adds the one beyond each edge. For a slice from 1024 to 2048 with a
    // margin of 40, the reach is 904 to 2168.
    const QList<QPointF> nodes =
        windowPart(layout.nodes, window.left() - kReach, window.right() + kReach, 0);
    // The trimmed list may start or end in the middle of the river, so the true first and last
    // nodes are passed along with it.
    const auto raster =
        RiverRaster::open(painter, nodes, layout.nodes.first(), layout.nodes.last());
    if (raster) {
        // 1. Bands and 2. glow, from each pixel's distance to the river.
        raster->drawBandsAndGlow();
        // The strands belong above the glow and below the core, which is why the raster draws in
        // two calls. The painter way below keeps the same order.
        drawRiverStrands(painter, layout, x0, sliceW);
        // 4. Core.
        raster->drawCore();
        return;
    }
    const QPainterPath river = riverPath(nodes);

    // 1. Bands and 2. glow: soft and faint, painted together at one pixel a
    // point and laid over the map at once.
    const QRectF visible(window.left() - 30, -1e6, window.right() - window.left() + 60, 2e6);
    // The layer is the river's box grown by the bands' 22-pt reach, cut to 30 pt beyond the window
    // so that its cut edges stay out of sight. The huge height of `visible` means no cut from top
    // to bottom.
    const QRectF soft = river.boundingRect().adjusted(-22, -22, 22, 22).intersected(visible);
    drawSoftLayer(painter, soft, 1, [&river, &visible](QPainter& layer) {
        layer.setBrush(Qt::NoBrush);
        for (const RiverBand& band : riverBands) {
            const QColor color = band.violet ? violet(band.opacity) : cyan(band.opacity);
            layer.setPen(strokePen(color, band.width, Qt::RoundCap, Qt::RoundJoin));
            layer.drawPath(river);
        }
        // Grown by 4 pt, half the width of the 8-pt pen used for the glow.
        const QRectF glow = river.boundingRect().adjusted(-4, -4, 4, 4).intersected(visible);
        drawBlurredLayer(layer, glow, 6, [&river](QPainter& blurred) {
            blurred.setBrush(Qt::NoBrush);
            blurred.setPen(strokePen(cyan(0.36), 8, Qt::RoundCap, Qt::MiterJoin));
            blurred.drawPath(river);
        });
    });
    drawRiverStrands(painter, layout, x0, sliceW);
    // 4. Core.
    painter.setPen(strokePen(cyan(1), 2, Qt::RoundCap, Qt::MiterJoin));
    painter.drawPath(river);
    // A thin white line along the middle of the 2-pt cyan core makes its centre brighter.
    painter.setPen(hairlinePen(painter, white(0.55), 0.7));
    painter.drawPath(river);
}

QImage renderStaticMapSlice(const StaticMapInputs& in, const MapFonts& fonts, double scale) {
    // A scale that is zero, negative or not finite counts as 1, and one above 8 is held at 8.
    const double s = std::isfinite(scale) && scale > 0 ? std::min(scale, 8.0) : 1.0;
    // Rounded up so that a part of a pixel at the edge is not lost: 1024 pt at 1.25 make 1280
    // pixels, and 100.5 pt at 1 make 101.
    const auto w = static_cast<int>(std::ceil(std::max(in.sliceW, 0.0) * s));
    const auto h = static_cast<int>(std::ceil(std::max(in.height, 0.0) * s));
    constexpr int kLargest = 16384;
    // An empty or oversized slice gives a null image. StaticMapSlice takes that as having no
    // picture and removes its node.
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) {
        return {};
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the painter's unit is a point and drawStaticMap
    // needs no scaling of its own.
    image.setDevicePixelRatio(s);
    // A new QImage holds undefined pixels, and the map leaves many places unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawStaticMap(painter, in, fonts);
    return image;
}

void drawStaticMap(QPainter& painter, const StaticMapInputs& in, const MapFonts& fonts) {
    // Written as negated tests so that NaN is turned away along with zero and negative sizes.
    if (!(in.sliceW > 0) || !(in.height > 0)) {
        return;
    }
    const Window window{in.x0, in.sliceW};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The clip is set before the shift and so is in slice coordinates, from 0 to the slice's
    // width. After the shift, a point at 2100 on the map lands at 52 in a slice that starts at
    // 2048.
    painter.setClipRect(QRectF(0, 0, in.sliceW, in.height));
    painter.translate(-in.x0, 0);

    // The order is the stacking: the river runs under its nodes, the fan starts on top of them,
    // and plates come just before the labels they back.
    drawSectionBands(painter, in, fonts, window);
    drawMapRuler(painter, in, fonts, window);
    drawLoopRegion(painter, in, window);
    drawEnergy(painter, in, window);
    drawGhostForks(painter, in.layout, window);
    drawMapRiver(painter, in.layout, in.x0, in.sliceW);
    drawNodes(painter, in.layout, window);
    drawFan(painter, in.layout, window);
    drawLabelPlates(painter, in.layout, window);
    drawLabels(painter, in.layout, fonts, window);
    drawSyntheticNote(painter, in, fonts, window);

    // Gives the caller back its own clip, transform, hints, pen and brush.
    painter.restore();
}

} // namespace songmap
