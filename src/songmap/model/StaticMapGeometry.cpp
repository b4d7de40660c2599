/*
 * Computes where the parts of the static map lie and which ink its labels take, from the model or
 * layout and the sizes passed in. mapSlices picks the live slices, and the ruler, forks, nodes and
 * labels are then tested against a slice's span plus a margin, so a part straddling an edge shows
 * in both neighbours. Positions in bars become x through mapXOf, except the ruler's ticks and the
 * loop's inner lines, which divide a width evenly. mapCurrentBar drives both the section highlight
 * and the split of the energy area. Forks pass through Cubic so that a stub is cut from the very
 * curve the full fork draws.
 */
#include "songmap/model/StaticMapGeometry.h"

#include "songmap/model/MapGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace songmap {

namespace {

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Parts of the map with loop bar lines or numbers beyond this many bars are
// not drawn bar by bar.
constexpr qint64 kMaxLoopBars = 4096;
// The ruler ticks at most this many bars (the engine sends at most 4096).
constexpr qint64 kMaxRulerBars = 65536;

QPointF lerp(const QPointF& a, const QPointF& b, double t) {
    return a + (b - a) * t;
}

QPointF cubicPoint(const Cubic& c, double t) {
    const double u = 1 - t;
    return c.p0 * (u * u * u) + c.c1 * (3 * u * u * t) + c.c2 * (3 * u * t * t) +
           c.p1 * (t * t * t);
}

QPainterPath pathOf(const Cubic& c) {
    QPainterPath path(c.p0);
    path.cubicTo(c.c1, c.c2, c.p1);
    return path;
}

} // namespace

QList<MapSlice> mapSlices(double scroll, double viewWidth, double fullWidth) {
    const double full = mapLength(fullWidth);
    // A NaN scroll could slip past the clamps and reach the int casts below, which are undefined
    // for it, so it counts as 0.
    const double at = finiteOr(scroll, 0);
    const double view = mapLength(viewWidth);
    const double count = std::max(1.0, std::ceil(full / kSliceWidth));
    // For lengths 3000 (map) and 800 (view) and scroll 1200, count is 3, first is floor(688 /
    // 1024) = 0 and last is floor(2512 / 1024) = 2. The slices are then 1024, 1024 and 952 wide.
    // Scrolled far past the end, first stops at the last slice and the outer max keeps last from
    // falling below it.
    const double first = std::clamp(std::floor((at - kSliceReach) / kSliceWidth), 0.0, count - 1);
    const double last =
        std::max(std::min(std::floor((at + view + kSliceReach) / kSliceWidth), count - 1), first);
    QList<MapSlice> slices;
    for (auto i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
        const double x0 = kSliceWidth * i;
        slices.append(MapSlice{i, x0, std::clamp(full - x0, 0.0, kSliceWidth)});
    }
    return slices;
}

bool inSliceWindow(double minX, double maxX, double x0, double sliceW) {
    // Touching counts as inside: a slice at 1024 of width 1024 accepts extents reaching 984 to
    // 2088.
    return maxX >= x0 - kSliceMargin && minX <= x0 + sliceW + kSliceMargin;
}

qint64 mapCurrentBar(const engine::SongMapModel& model) {
    if (model.reviewing) {
        // A frontier of 32 in a 32-bar song gives bar 31, and an empty song gives 0 rather than
        // -1.
        return std::max<qint64>(0, std::min(model.frontier, model.songBars - 1));
    }
    if (model.songComplete) {
        return std::max<qint64>(0, model.songBars - 1);
    }
    return model.bar;
}

qsizetype mapCurrentSection(const engine::SongMapModel& model) {
    const qint64 bar = mapCurrentBar(model);
    // An empty plan also yields 0, so check the plan's size before indexing with the result.
    qsizetype current = 0;
    for (qsizetype i = 0; i < model.plan.size(); ++i) {
        if (model.plan[i].start <= bar) {
            current = i;
        }
    }
    return current;
}

QList<MapSectionBand> mapSectionBands(const engine::SongMapModel& model, double width,
                                      double height) {
    QList<MapSectionBand> bands;
    const qsizetype current = mapCurrentSection(model);
    const double H = mapLength(height);
    for (qsizetype i = 0; i < model.plan.size(); ++i) {
        const engine::PlanSection& section = model.plan[i];
        const double xa = mapXOf(static_cast<double>(section.start), width, model.songBars);
        const double xb =
            mapXOf(static_cast<double>(section.start + section.bars), width, model.songBars);
        MapSectionBand band;
        band.rect = QRectF(xa, 0, std::max(xb - xa, 0.0), H);
        // Below a height of 34 the divider shrinks to a point at y 30 instead of running upwards.
        band.divider = QLineF(xa, 30, xa, std::max(H - 4, 30.0));
        band.dividerOpacity = i == 0 ? 0.0 : 0.1;
        band.name = section.name.toUpper();
        band.nameAt = QPointF(xa + 10, 16);
        band.current = i == current;
        band.earlier = i < current;
        bands.append(band);
    }
    return bands;
}

MapRuler mapRuler(qint64 songBars, double width, double height, double x0, double sliceW) {
    MapRuler ruler;
    const double H = mapLength(height);
    const double usable = mapUsableWidth(width);
    const auto span = std::min(static_cast<qint64>(mapBarSpan(songBars)), kMaxRulerBars);
    ruler.band = QRectF(kMapMargin, H - 16, usable, 16);
    ruler.baseline = QLineF(kMapMargin, H - 16, kMapMargin + usable, H - 16);
    // Only the bars that can show in the slice's window: a tick wholly
    // outside it never reaches the slice, so a slice costs the same however
    // long the song.
    const double left = x0 - kSliceMargin;
    const double right = x0 + sliceW + kSliceMargin;
    const double perBar = usable / static_cast<double>(span);
    // The whole span is the fallback when the window is not finite or a bar has no width, since
    // the divisions below need both.
    qint64 first = 0;
    qint64 last = span;
    if (std::isfinite(left) && std::isfinite(right) && perBar > 0) {
        // At 32 pt per bar with a left edge of 984 and a margin of 44, this is floor(920 / 32) - 1
        // = 27. The 20 leaves room for a number drawn to the right of its tick, and the extra bar
        // on each side absorbs rounding.
        first = static_cast<qint64>(std::clamp(std::floor((left - 20 - kMapMargin) / perBar) - 1,
                                               0.0, static_cast<double>(span)));
        last = static_cast<qint64>(std::clamp(std::ceil((right - kMapMargin) / perBar) + 1, 0.0,
                                              static_cast<double>(span)));
    }
    for (qint64 i = first; i <= last; ++i) {
        const double x = kMapMargin + usable * static_cast<double>(i) / static_cast<double>(span);
        // Drops the spare bars on the left whose tick and number space both end before the window.
        if (x < left - 1 && x + 20 < left) {
            continue;
        }
        if (i % 4 != 0) {
            ruler.minor.moveTo(x, H - 16);
            ruler.minor.lineTo(x, H - 12);
            continue;
        }
        ruler.major.moveTo(x, H - 16);
        ruler.major.lineTo(x, H - 2);
        // The tick at songBars closes the last bar and gets no number: a 32-bar song has no "33".
        if (i < songBars && x + 20 >= x0 - kSliceMargin && x <= x0 + sliceW + kSliceMargin) {
            ruler.numbers.append({QString::number(i + 1), QPointF(x + 3, H - 7.5)});
        }
    }
    return ruler;
}

QPainterPath loopBracketPath(const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left() + 12, r.top());
    path.lineTo(r.left(), r.top());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left() + 12, r.bottom());
    path.moveTo(r.right() - 12, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.right() - 12, r.bottom());
    return path;
}

std::optional<MapLoopRegion> mapLoopRegion(const engine::SongMapModel& model, double width,
                                           double height) {
    if (!model.loop) {
        return std::nullopt;
    }
    const engine::LoopSpan& loop = *model.loop;
    const double xs = mapXOf(static_cast<double>(loop.start), width, model.songBars);
    const double xe = mapXOf(static_cast<double>(loop.start + loop.bars), width, model.songBars);
    // The region starts 12 pt before xs and normally ends at xe. A loop narrower than 24 pt is
    // widened to the right: with lw = 10 the right edge is xs + 24.
    const double lw = xe - xs;
    MapLoopRegion region;
    // A short map keeps the region at zero height rather than turning it over.
    region.rect =
        QRectF(xs - 12, 28, std::max(lw, 24.0) + 12, std::max(mapLength(height) - 46, 0.0));
    // Four bars give three inner lines, as the bracket marks the ends. A loop over the cap keeps
    // its region and bracket but gets no lines.
    if (loop.bars >= 2 && loop.bars <= kMaxLoopBars) {
        const double top = region.rect.top() + 18;
        // In a short region the lines collapse to a point at top rather than turning over.
        const double bottom = std::max(region.rect.bottom() - 18, top);
        for (qint64 k = 1; k < loop.bars; ++k) {
            const double x = xs + lw * static_cast<double>(k) / static_cast<double>(loop.bars);
            region.bars.append(QLineF(x, top, x, bottom));
        }
    }
    region.bracket = loopBracketPath(region.rect);
    return region;
}

std::optional<MapEnergyArea> mapEnergyArea(const engine::SongMapModel& model, double width,
                                           double height) {
    const double H = mapLength(height);
    const MapEnergyPoints energy = mapEnergyPoints(model, mapCurveFrame(width, H, model.songBars));
    if (energy.points.size() < 2) {
        return std::nullopt;
    }
    MapEnergyArea area;
    area.curve = smoothCurvePath(energy.points);
    // The area extends a copy, so the curve itself stays open and can be stroked without the sides
    // and base.
    area.area = area.curve;
    area.area.lineTo(energy.points.last().x(), H - 16);
    area.area.lineTo(energy.points.first().x(), H - 16);
    area.area.closeSubpath();
    // Adding 1 takes the end of the bar: for bar 7 this is the x of bar 8.
    area.currentX = mapXOf(static_cast<double>(mapCurrentBar(model)) + 1, width, model.songBars);
    return area;
}

// Each control point shares its endpoint's y, so the curve leaves and arrives level. From (0, 0)
// to (100, 50) the controls are (30, 0) and (40, 50).
Cubic forkCubic(const QPointF& from, const QPointF& to) {
    const double dx = to.x() - from.x();
    return Cubic{from, QPointF(from.x() + 0.3 * dx, from.y()), QPointF(from.x() + 0.4 * dx, to.y()),
                 to};
}

Cubic cubicHead(const Cubic& c, double t) {
    // de Casteljau: the first part of the split at t.
    const QPointF a = lerp(c.p0, c.c1, t);
    const QPointF b = lerp(c.c1, c.c2, t);
    const QPointF d = lerp(c.c2, c.p1, t);
    const QPointF ab = lerp(a, b, t);
    const QPointF bd = lerp(b, d, t);
    // The last point lies on the original curve at t. With t = 1 the whole cubic comes back, and
    // with t = 0 all four points fall on p0.
    return Cubic{c.p0, a, ab, lerp(ab, bd, t)};
}

// Measures the curve as 64 chords with a running length at each step, finds the step where the
// wanted length falls and interpolates linearly within it. The result is therefore close, not
// exact.
double cubicParameterAtLength(const Cubic& cubic, double fraction) {
    constexpr int kSteps = 64;
    std::array<double, kSteps + 1> lengths{};
    QPointF previous = cubic.p0;
    for (int i = 1; i <= kSteps; ++i) {
        const QPointF p = cubicPoint(cubic, static_cast<double>(i) / kSteps);
        lengths[static_cast<std::size_t>(i)] =
            lengths[static_cast<std::size_t>(i - 1)] +
            std::hypot(p.x() - previous.x(), p.y() - previous.y());
        previous = p;
    }
    const double total = lengths[kSteps];
    const double wanted = std::clamp(fraction, 0.0, 1.0) * total;
    // A cubic with no length has nothing to measure, so the fraction serves as the parameter.
    // Written as a negation, the test also catches a NaN total.
    if (!(total > 0)) {
        return std::clamp(fraction, 0.0, 1.0);
    }
    for (int i = 1; i <= kSteps; ++i) {
        const double before = lengths[static_cast<std::size_t>(i - 1)];
        const double after = lengths[static_cast<std::size_t>(i)];
        if (after >= wanted) {
            // With 64 chords of length 2 and fraction 0.4, wanted is 51.2. Step 26 runs from 50 to
            // 52, so within is 0.6 and the result 25.6 / 64 = 0.4. A chord of no length takes 0 to
            // avoid dividing by zero.
            const double within = after > before ? (wanted - before) / (after - before) : 0.0;
            return (static_cast<double>(i - 1) + within) / kSteps;
        }
    }
    return 1.0;
}

QPainterPath forkCurve(const QPointF& from, const QPointF& to) {
    return pathOf(forkCubic(from, to));
}

QPainterPath forkStub(const QPointF& from, const QPointF& to) {
    const Cubic cubic = forkCubic(from, to);
    // Cutting at t = 0.4 directly would not give 40 % of the length, because a cubic does not
    // advance evenly with t.
    return pathOf(cubicHead(cubic, cubicParameterAtLength(cubic, 0.4)));
}

// Uses the same 0.3 and 0.4 control points as forkCubic; change both together to keep fans and
// forks alike in shape.
QPainterPath fanCurve(const QPointF& head, double fanX, double y) {
    const double d = fanX - head.x();
    QPainterPath path(head);
    path.cubicTo(QPointF(head.x() + 0.3 * d, head.y()), QPointF(head.x() + 0.4 * d, y),
                 QPointF(fanX, y));
    return path;
}

bool forkInSlice(const GhostFork& fork, double x0, double sliceW) {
    // Either end may be the leftmost, hence the min and max.
    return inSliceWindow(std::min(fork.from.x(), fork.to.x()), std::max(fork.from.x(), fork.to.x()),
                         x0, sliceW);
}

MapNodeStyle mapNodeStyle(bool newest) {
    return newest ? MapNodeStyle{12, 3.6} : MapNodeStyle{9, 2.8};
}

bool nodeInSlice(const QPointF& node, double x0, double sliceW) {
    // The 12 is the newest node's halo radius in mapNodeStyle. A larger halo needs a larger value
    // here, or its edge may be cut at a slice border.
    return inSliceWindow(node.x() - 12, node.x() + 12, x0, sliceW);
}

QRectF labelPlateRect(const MapLabel& label) {
    // With text at x 100 and a label ending at 160, the plate runs from 98 to 161.
    return QRectF(label.at.x() - 2, label.rect.top() + 0.5, label.rect.right() - label.at.x() + 3,
                  label.rect.height() - 1);
}

bool labelInSlice(const MapLabel& label, double x0, double sliceW) {
    return inSliceWindow(label.rect.left(), label.rect.right(), x0, sliceW);
}

// What owner refers to depends on the kind: a fan slot's id for options, a node's index for paths,
// and -1 for the loop title.
MapInk labelInk(const MapLayout& layout, const MapLabel& label) {
    switch (label.kind) {
    case MapLabel::Kind::option: {
        for (const FanSlot& slot : layout.fan) {
            if (slot.id == label.owner) {
                return MapInk{MapColor::move, slot.armed ? 1.0 : 0.72, slot.hue};
            }
        }
        // An option whose slot is no longer in the fan falls back to the "hold" hue at the unarmed
        // opacity.
        return MapInk{MapColor::move, 0.72, QStringLiteral("hold")};
    }
    case MapLabel::Kind::path:
        return label.owner == layout.nodes.size() - 1 ? MapInk{MapColor::white, 0.95, {}}
                                                      : MapInk{MapColor::white, 0.7, {}};
    case MapLabel::Kind::ghost:
        return MapInk{MapColor::lavender, 0.68, {}};
    case MapLabel::Kind::loop:
        // Loop labels leave the switch for the final return, which also gives the function a
        // result after the switch.
        break;
    }
    return label.owner == -1 ? MapInk{MapColor::aqua, 1.0, {}} : MapInk{MapColor::aqua, 0.6, {}};
}

QString syntheticNote() {
    return QStringLiteral("energy projected from the section plan \u00b7 server sends no map yet");
}

QPointF syntheticNoteCorner(double width, double height) {
    return QPointF(mapLength(width) - 12, mapLength(height) - 6);
}

} // namespace songmap
