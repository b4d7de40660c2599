/*
 * Converts between bars, energies and pixels for the song map, and builds its curves. Horizontal
 * positions share kMapMargin and the usable width between the margins, so mapXOf, mapContentX and
 * mapViewXToBar must change together. mapScrollOffset supplies the content width and offset that
 * mapViewXToBar takes. For the energy curve, mapCurveFrame feeds mapEnergyPoints, whose points
 * suit the two path builders. The functions keep no state, and many replace unusable input such as
 * NaN before computing.
 */
#include "songmap/model/MapGeometry.h"

#include "engine/model/SongMapModel.h"

#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// A value that is not a number reads as `fallback`; infinities are kept for
// the clamps that follow.
double orIfNaN(double value, double fallback) {
    return std::isnan(value) ? fallback : value;
}

double clampUnit(double value) {
    // NaN has to be replaced first, because std::clamp would pass it through.
    return std::clamp(orIfNaN(value, 0.0), 0.0, 1.0);
}

} // namespace

double mapLength(double value) {
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

double mapUsableWidth(double width) {
    // At least 1, so dividing by it in mapViewXToBar is defined even on a map narrower than its
    // margins.
    return std::max(mapLength(width) - 2 * kMapMargin, 1.0);
}

double mapBarSpan(qint64 songBars) {
    return songBars >= 1 ? static_cast<double>(songBars) : 1.0;
}

// Bar 0 lies on the left margin and bar songBars on the right one. The bar is not clamped, so
// positions outside the song fall outside the margins.
double mapXOf(double bar, double width, qint64 songBars) {
    return kMapMargin + mapUsableWidth(width) * bar / mapBarSpan(songBars);
}

double mapYOf(double energy, double height) {
    // At height 200, energy 0 sits at 120, 0.5 at 85 and 1 at 50.
    const double c = energy >= 0 ? std::min(energy, 1.0) : 0.0; // also for NaN
    const double base = 0.6 * height;
    // On a map too short for the scale (0.6 H above 50) every energy sits at
    // 0.6 H rather than the scale turning upside down.
    return base - std::max(base - 50.0, 0.0) * c;
}

MapScroll mapScrollOffset(double position, double viewWidth, qint64 songBars) {
    const double w = mapLength(viewWidth);
    const double bars = mapBarSpan(songBars);
    // At most 24 bars fit in the view. Shorter songs are stretched to fill it, which leaves
    // nothing to scroll when the view is wider than its margins.
    const double shown = bars > 24 ? 24.0 : bars;
    MapScroll scroll;
    scroll.pixelsPerBar = std::max(w - 2 * kMapMargin, 1.0) / shown;
    scroll.fullWidth = scroll.pixelsPerBar * bars + 2 * kMapMargin;
    scroll.maxOffset = std::max(scroll.fullWidth - w, 0.0);
    const double pos = std::isfinite(position) ? position : 0.0;
    // Puts `position` 38% across the view, except near either end of the song, where the clamp
    // stops the scrolling.
    scroll.offset =
        std::clamp(scroll.pixelsPerBar * pos + kMapMargin - 0.38 * w, 0.0, scroll.maxOffset);
    return scroll;
}

double mapContentX(double bar, double fullWidth, qint64 songBars) {
    return mapXOf(bar, fullWidth, songBars);
}

// Undoes mapContentX after adding the scroll offset back. The result may equal songBars, the end
// of the song, which is one past the last bar's index.
double mapViewXToBar(double viewX, double offset, double fullWidth, qint64 songBars) {
    const double bars = songBars > 0 ? static_cast<double>(songBars) : 0.0;
    const double bar = (viewX + offset - kMapMargin) / mapUsableWidth(fullWidth) * bars;
    return std::clamp(orIfNaN(bar, 0.0), 0.0, bars);
}

MapCurveFrame mapCurveFrame(double fullWidth, double height, qint64 songBars) {
    return MapCurveFrame{mapLength(fullWidth), mapLength(height),
                         static_cast<double>(std::max<qint64>(songBars, 0)), kMapMargin,
                         kMapMargin};
}

double mapEnergyCurveY(double energy, double height) {
    // Energy 0 lies 20 pixels above the bottom and energy 1 at 0.3 of the height: at height 200,
    // 180 and 60.
    return (height - 20.0) - (0.7 * height - 20.0) * clampUnit(energy);
}

double mapEnergyFromY(double y, double height) {
    // Inverse of mapEnergyCurveY, but unclamped: at height 200, y 120 gives 0.5, and a y beyond
    // the scale gives a value outside 0 to 1.
    return (height - 20.0 - y) / std::max(0.7 * height - 20.0, 1.0);
}

MapEnergyPoints mapEnergyPoints(const engine::SongMapModel& model, const MapCurveFrame& frame) {
    MapEnergyPoints result;
    const qsizetype n = model.energy.size();
    if (n == 0) {
        return result;
    }
    const double bars = static_cast<double>(std::max<qint64>(model.songBars, 0));
    // Values are spread evenly over the song: 16 values over 64 bars stand 4 bars apart, the last
    // at bar 60.
    result.barsPerValue = bars / static_cast<double>(n);
    const double inner = std::max(frame.width - frame.left - frame.right, 1.0);
    const double divisor = std::max(orIfNaN(frame.span, 1.0), 1.0);
    result.points.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        const double x =
            frame.left + inner * (static_cast<double>(i) * result.barsPerValue) / divisor;
        result.points.append(QPointF(x, mapEnergyCurveY(model.energy[i], frame.height)));
    }
    // One extra point repeats the last value at the song's end, so the curve does not stop one
    // interval short.
    result.points.append(QPointF(frame.left + inner * bars / divisor,
                                 mapEnergyCurveY(model.energy[n - 1], frame.height)));
    return result;
}

QPainterPath smoothCurvePath(const QList<QPointF>& points) {
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 2) {
        return path;
    }
    // Repeats the end points, giving the first and last segments the neighbours they lack.
    const auto at = [&points, n](qsizetype i) {
        return points[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    path.moveTo(points[0]);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Catmull-Rom tangents as Bézier controls: half the distance between the neighbours, then
        // a third of that, hence 6. The curve meets every point but can overshoot between them.
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0;
        path.cubicTo(c1, c2, at(i + 1));
    }
    return path;
}

QPainterPath smoothStepPath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    path.moveTo(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF prev = points[i - 1];
        const QPointF next = points[i];
        const double half = (next.x() - prev.x()) / 2.0;
        // Both controls sit at the horizontal middle, each at its own end's height, so segments
        // start and end flat without overshoot: (0,10) to (4,30) uses (2,10) and (2,30).
        path.cubicTo(QPointF(prev.x() + half, prev.y()), QPointF(next.x() - half, next.y()), next);
    }
    return path;
}

double smoothEnergyAt(const QList<double>& values, double index) {
    const qsizetype n = values.size();
    if (n == 0) {
        return 0.0;
    }
    if (n == 1) {
        return values[0];
    }
    const double x = std::clamp(orIfNaN(index, 0.0), 0.0, static_cast<double>(n - 1));
    // Capped at n - 2 so that values[i + 1] exists; the last index is then reached with t = 1,
    // which gives exactly p2.
    const qsizetype i = std::min(static_cast<qsizetype>(std::floor(x)), n - 2);
    const double t = x - static_cast<double>(i);
    const double p0 = values[std::max<qsizetype>(i - 1, 0)];
    const double p1 = values[i];
    const double p2 = values[i + 1];
    const double p3 = values[std::min(i + 2, n - 1)];
    // Catmull-Rom again, here on values alone. The result is not clamped and can exceed its
    // inputs: 0, 1, 1, 0 at index 1.5 gives 1.125.
    return 0.5 * (2 * p1 + t * (p2 - p0) + t * t * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                  t * t * t * (3 * p1 - p0 - 3 * p2 + p3));
}

} // namespace songmap
