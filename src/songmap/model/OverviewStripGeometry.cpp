/*
 * Turns the song model and a strip size into plain shapes, with no painting and no state kept
 * between calls. overviewStripPicture builds the parts that change with the model: ruler, loop and
 * energy bars, coloured up to the limit from overviewPlayedLimit. overviewMarker builds the parts
 * that follow the playhead. Both pass the size through mapLength and place bars with mapXOf, so
 * their shapes line up.
 */
#include "songmap/model/OverviewStripGeometry.h"

#include "engine/model/SongMapModel.h"
#include "songmap/model/MapGeometry.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

constexpr qint64 kMaxStripBars = 65536;

} // namespace

double overviewPlayedLimit(const engine::SongMapModel& model) {
    const qint64 bars = model.songBars;
    if (model.reviewing) {
        // The limit is a bar index, so 64 bars allow at most 63, and an empty song gives 0.
        return static_cast<double>(
            std::clamp<qint64>(model.frontier, 0, std::max<qint64>(bars - 1, 0)));
    }
    if (model.songComplete) {
        return static_cast<double>(std::max<qint64>(bars - 1, 0));
    }
    return static_cast<double>(model.bar);
}

QColor stripPlayedColor(double energy) {
    // NaN would pass through std::clamp unchanged, so it is caught first. Energy 1 gives RGB 79,
    // 227, 255 and energy 0 gives 139, 108, 255.
    const double c = std::isnan(energy) ? 0.0 : std::clamp(energy, 0.0, 1.0);
    const double k = 1 - c;
    return QColor::fromRgbF(static_cast<float>((79 + 60 * k) / 255),
                            static_cast<float>((227 - 119 * k) / 255), 1.0f, 0.62f);
}

OverviewStripPicture overviewStripPicture(const engine::SongMapModel& model, double width,
                                          double height) {
    OverviewStripPicture picture;
    const double W = mapLength(width);
    const double H = mapLength(height);
    const qint64 bars = model.songBars;
    const auto x = [W, bars](double b) { return mapXOf(b, W, bars); };

    // Ruler: section starts full height, every 4th bar a short tick.
    QSet<qint64> starts;
    for (const engine::PlanSection& section : model.plan) {
        starts.insert(section.start);
    }
    // The cap bounds the work for a huge bar count. The loop includes the closing edge: 8 bars
    // visit 0 to 8.
    const qint64 last = std::min(std::max<qint64>(bars, 1), kMaxStripBars);
    for (qint64 i = 0; i <= last; ++i) {
        const double xi = x(static_cast<double>(i));
        if (starts.contains(i)) {
            picture.sectionLines.append(QLineF(xi, 8, xi, std::max(H - 8, 8.0)));
        } else if (i % 4 == 0) {
            picture.barLines.append(QLineF(xi, std::max(H - 11, 0.0), xi, std::max(H - 8, 0.0)));
        }
    }

    if (model.loop) {
        const double xs = x(static_cast<double>(model.loop->start));
        const double xe = x(static_cast<double>(model.loop->start + model.loop->bars));
        picture.loop = QRectF(xs, 8, std::max(xe - xs, 3.0), std::max(H - 16, 0.0));
    }

    if (model.energy.isEmpty()) {
        return picture;
    }
    QList<double> values = model.energy;
    // The last value is repeated to give the right end of the curve a closing sample.
    values.append(model.energy.last());
    const auto total = static_cast<double>(std::max<qint64>(bars, 0));
    // Bars covered by one energy value: 64 bars with 32 values give 2, so bar 10 reads position 5.
    const double perValue = total / static_cast<double>(model.energy.size());
    const double inner = mapUsableWidth(W);
    // The end lies at least 1 point past the margin, so even a tiny strip draws one energy bar. At
    // 3 points apart, a usable width of 300 holds 100.
    const double end = W - 2 * kMapMargin >= 1 ? kMapMargin + (W - 2 * kMapMargin) : kMapMargin + 1;
    const double played = overviewPlayedLimit(model);
    const double reach = std::max(H - 16, 0.0) * 0.46;
    for (int i = 0;; ++i) {
        const double xi = kMapMargin + 3.0 * i;
        if (!(xi < end)) {
            break;
        }
        const double b = (xi - kMapMargin) / inner * total;
        double c = smoothEnergyAt(values, perValue > 0 ? b / perValue : 0.0);
        if (!std::isfinite(c)) {
            c = 0;
        }
        // The shimmer depends only on the bar's index.
        const double shimmer = 0.55 + 0.45 * std::abs(std::sin(1.7 * i) * std::cos(0.61 * i));
        const double half = reach * std::max(shimmer * c, 0.5);
        const QRectF rect(xi, H / 2 - half, 1.4, 2 * half);
        // The limit names a bar, and that bar counts as played through to its end: with limit 3,
        // positions up to 4 are coloured.
        if (b <= played + 1) {
            picture.played.append({rect, stripPlayedColor(c)});
        } else {
            picture.unplayed.addRect(rect);
        }
    }
    return picture;
}

OverviewMarkerGeometry overviewMarker(const engine::SongMapModel& model, double pos, double width,
                                      double height) {
    OverviewMarkerGeometry marker;
    const double W = mapLength(width);
    const double H = mapLength(height);
    const qint64 bars = model.songBars;
    const auto x = [W, bars](double b) { return mapXOf(b, W, bars); };
    const double at = std::isfinite(pos) ? pos : 0.0;

    const MapScroll scroll = mapScrollOffset(at, W, bars);
    // The map's pixel offset becomes a bar number here, because the strip has its own scale and
    // places that bar with its own x.
    marker.first = scroll.pixelsPerBar > 0 ? scroll.offset / scroll.pixelsPerBar : 0.0;
    const double shown = bars <= 24 ? static_cast<double>(std::max<qint64>(bars, 0)) : 24.0;
    const double left = x(marker.first);
    const double bottom = std::max(H - 7, 7.0);
    // The window is at least 16 points wide, so it can still be seen in a very long song.
    marker.window = QRectF(left, 7, std::max(x(marker.first + shown) - left, 16.0), bottom - 7);

    marker.reviewing = model.reviewing;
    marker.playheadX = x(at);
    marker.dotCentre = QPointF(marker.playheadX, H / 2);
    marker.playheadLine = QLineF(marker.playheadX, 7, marker.playheadX, bottom);
    marker.lineWidth = model.reviewing ? 1.5 : 1.0;
    if (model.reviewing) {
        const double fx = x(static_cast<double>(model.frontier));
        marker.frontierLine = QLineF(fx, 7, fx, bottom);
    }
    marker.chipAt = QPointF(left + 5, H / 2 - 8);
    return marker;
}

} // namespace songmap
