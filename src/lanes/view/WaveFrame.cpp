/*
 * Draws a scrolling waveform view in layers: row backdrops, looping lanes on both sides of a
 * playhead, a live recording row and level meters. setRows stores the rows and refreshes their
 * outlines; paint then places the lanes, draws their past parts, slips the beat grid beneath and
 * adds the future parts, the recording row and the playhead. The past fade and the grid use
 * composition modes that act on what the canvas already holds, so the backdrop belongs on a
 * separate canvas. Composed bitmaps are kept in the frame object, and the helpers that return them
 * give references to use before the next call.
 */
#include "lanes/view/WaveFrame.h"

#include "lanes/model/LaneTexts.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/PeakOutline.h"
#include "ui/GlowMask.h"
#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanes {

namespace {

QColor alpha(QColor c, double a) {
    // Replaces the colour's alpha instead of multiplying it; the clamp keeps computed values
    // within what Qt accepts.
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

double frac(double v) {
    // Built on floor, so the result stays in the range from 0 up to 1 for negative input too:
    // -0.25 gives 0.75.
    return v - std::floor(v);
}

// A length on the device's pixel grid.
double snap(double v, double scale) {
    // At scale 2 the grid has half-point steps: 10.3 becomes 20.6 pixels, rounds to 21 and returns
    // as 10.5.
    return std::round(v * scale) / scale;
}

// A tile at `at`, `width` x `height` in the painter's units: a plain copy
// when the tile has exactly that many device pixels, else stretched (by a
// pixel where a repeat's edge falls between pixels, or a loop wider than the
// widest tile).
void placeTile(QPainter& p, QPointF at, const QImage& tile, double width, double height) {
    const double dpr = tile.devicePixelRatio();
    if (std::lround(width * dpr) == tile.width() && std::lround(height * dpr) == tile.height()) {
        p.drawImage(at, tile);
    } else {
        p.drawImage(QRectF(at, QSizeF(width, height)), tile);
    }
}

// The repeat of a loop tile that starts at `x` (L wide), on the device's
// pixel grid: each repeat ends exactly where the next one starts, so no
// column between them is left empty or drawn twice.
void placeRepeat(QPainter& p, double x, double top, const QImage& tile, double L, double height,
                 double scale) {
    // Both edges are snapped and the width is their difference. With L = 10.3 at scale 1, the
    // first repeat covers 0 to 10 and the second 10 to 21, so the second is stretched by a pixel.
    const double left = snap(x, scale);
    placeTile(p, QPointF(left, top), tile, snap(x + L, scale) - left, height);
}

bool recording(const QString& state) {
    return state == QLatin1String("recording") || state == QLatin1String("finishing");
}

} // namespace

const QImage& WaveFrame::background(const QColor& top, double width, double height, double scale) {
    // The key covers everything that is drawn from the arguments. The returned reference points
    // into the hash, so it has to be used before another call inserts or clears entries.
    const QString key = top.name(QColor::HexArgb) + u'|' + QString::number(width) + u'|' +
                        QString::number(height) + u'|' + QString::number(scale);
    const auto found = backgrounds_.constFind(key);
    if (found != backgrounds_.constEnd()) {
        return *found;
    }
    if (backgrounds_.size() > 32) {
        backgrounds_.clear();
    }
    // Rounded up so that a fractional size isn't cut off, and at least one pixel so that the
    // painter has a valid image.
    QImage image(std::max(1, static_cast<int>(std::ceil(width * scale))),
                 std::max(1, static_cast<int>(std::ceil(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so the drawing below is in points, unlike the tiles of
    // WaveTileCache.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height);
    bg.setColorAt(0, top);
    bg.setColorAt(1, alpha(ui::Theme::ink(), 0.25));
    p.fillPath(rounded(QRectF(0, 0, width, height), 6), bg);
    p.end();
    return *backgrounds_.insert(key, image);
}

void WaveFrame::setRows(const QList<RowEntry>& rows) {
    rows_ = rows;
    QList<engine::LaneModel> lanes;
    for (const RowEntry& row : rows_) {
        if (row.lane) {
            lanes.append(*row.lane);
        }
    }
    // Paths are refreshed here and not in paint, so placeLane sees the outlines of the last
    // setRows call together with the matching generation.
    paths_ = pathCache_.paths(lanes);
}

namespace {

// A lane's colour, layer opacity and level by whether it is on and heard.
struct LaneLook {
    QColor colour;
    double layer = 1;
    bool lit = true; // glows with its level
};

// An active, audible lane keeps its colour at full opacity and is the one case that follows the
// meter. An active but unheard lane turns grey at 0.3. An inactive lane is dimmed to 0.26 and is
// grey only if it is also unheard.
LaneLook laneLook(const RowEntry& row) {
    if (!row.inactive && row.audible) {
        return {row.color, 1.0, true};
    }
    if (!row.inactive) {
        return {ui::Theme::grey(), 0.3, false};
    }
    return {row.audible ? row.color : ui::Theme::grey(), 0.26, false};
}

} // namespace

void WaveFrame::paintBackdrop(QPainter& p, const WaveFrameInput& in) {
    const double w = in.width;
    p.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const RowEntry& row = rows_.at(i);
        const double y = static_cast<double>(i) * (in.rowH + in.gap);
        const bool recRow = row.kind == RowKind::rec;
        const bool highlight = row.isTarget || (recRow && in.recState != QLatin1String("idle"));
        // The first match wins: a target row, or a recording row that isn't idle, is tinted pink
        // even if it has a lane.
        const QColor top = highlight  ? alpha(ui::Theme::pink(), 0.08)
                           : row.lane ? alpha(row.color, 0.045)
                                      : alpha(row.color, 0.02);
        p.drawImage(QPointF(0, snap(y, in.scale)), background(top, w, in.rowH, in.scale));
        if (row.lane && (row.kind == RowKind::lane || row.kind == RowKind::take)) {
            const LaneLook look = laneLook(row);
            const double inset = row.kind == RowKind::take ? 74 : 0;
            const double mid = y + in.rowH / 2;
            // The floor of 0.5 keeps the centre line of dimmed lanes visible: a layer of 1 gives
            // alpha 0.25, and 0.3 gives 0.125 instead of 0.075.
            p.setPen(QPen(alpha(look.colour, std::max(look.layer, 0.5) * 0.25), 0.8));
            p.drawLine(QPointF(inset, mid), QPointF(w, mid));
        }
    }
}

void WaveFrame::paint(QPainter& p, const WaveFrameInput& in) {
    const double w = in.width;
    const double F = playheadX(w);
    // The width of one beat. placeLane takes F / 4 for a bar, so the stretch left of the playhead
    // spans 16 beats or four bars.
    const double W = F / 16;
    const double beats = in.clock ? in.clock->beats(in.t) : 0;
    const bool recOn = recording(in.recState);
    p.setRenderHint(QPainter::Antialiasing);
    // The lanes' past bands first, each faded by its gradient on a canvas
    // still clear there; the grid then goes under them.
    QList<std::optional<LanePlace>> places(rows_.size());
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const RowEntry& row = rows_.at(i);
        if (row.lane && (row.kind == RowKind::lane || row.kind == RowKind::take)) {
            const double y = static_cast<double>(i) * (in.rowH + in.gap);
            // The place is kept for the later pass, so past and future parts use the same start
            // and meet at the playhead. A row without a place draws no waveform.
            places[i] = placeLane(in, row, y, F);
            if (places.at(i)) {
                paintPast(p, in, row, *places.at(i), y, F);
            }
        }
    }
    // The beat grid of every row, under the waveforms.
    if (W > 0.5) {
        // The width test above also guards the loops below, which would never end with a step of
        // zero.
        QList<QLineF> grid;
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            // While recording, paintRec draws bar lines at its own spacing, and the shared beat
            // grid would not line up with them.
            if (rows_.at(i).kind == RowKind::rec && recOn) {
                continue;
            }
            const double y = static_cast<double>(i) * (in.rowH + in.gap);
            // Starts at the latest beat at or left of the playhead and walks left; the next loop
            // starts one beat later and walks right. With F = 320, W = 20 and 2.25 beats, the
            // lines nearest the playhead are at 315 and 335.
            for (double x = F - W * frac(beats); x > 0; x -= W) {
                if (x < w) {
                    grid.append(QLineF(x, y + 4, x, y + in.rowH - 4));
                }
            }
            for (double x = F - W * frac(beats) + W; x < w; x += W) {
                grid.append(QLineF(x, y + 4, x, y + in.rowH - 4));
            }
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        // Destination-over puts the lines beneath what is already painted. Drawing the grid
        // earlier would let the fade in paintPast dim it as well.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.035), 1));
        p.drawLines(grid);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
    }
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const RowEntry& row = rows_.at(i);
        const double y = static_cast<double>(i) * (in.rowH + in.gap);
        if (places.at(i)) {
            paintFuture(p, in, *places.at(i), y, F);
        } else if (row.kind == RowKind::rec) {
            paintRec(p, in, y, F);
        }
        if (row.isTarget) {
            // The outline's alpha swings between 0.2 and 0.7 with time.
            p.setPen(QPen(alpha(ui::Theme::pink(), 0.45 + 0.25 * std::sin(4 * in.t)), 1));
            p.setBrush(Qt::NoBrush);
            // The half-unit inset keeps the one-unit stroke inside the row.
            p.drawPath(rounded(QRectF(0, y, w, in.rowH).adjusted(0.5, 0.5, -0.5, -0.5), 6));
        }
    }
    // The playhead.
    const qsizetype n = rows_.size();
    // The last row has no gap below it. Three rows of 40 with gaps of 6 end at 132; while
    // recording, with the recording row last, the playhead stops at 86, since that row draws its
    // own head.
    double bottom = static_cast<double>(n) * (in.rowH + in.gap) - in.gap;
    if (recOn) {
        const bool hasRec = n > 0 && rows_.last().kind == RowKind::rec;
        bottom =
            hasRec ? static_cast<double>(n - 1) * (in.rowH + in.gap) - in.gap : bottom - in.gap;
    }
    if (bottom > 0) {
        const QLineF head(F, 0, F, bottom);
        // Three strokes of falling width and rising opacity, widest first, make the line look as
        // if it glows.
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.07), 8));
        p.drawLine(head);
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.22), 3));
        p.drawLine(head);
        p.setPen(QPen(QColor::fromRgbF(216 / 255.f, 248 / 255.f, 1.f, 0.95f), 1));
        p.drawLine(head);
    }
}

std::optional<WaveFrame::LanePlace> WaveFrame::placeLane(const WaveFrameInput& in,
                                                         const RowEntry& row, double y, double F) {
    const engine::LaneModel& lane = *row.lane;
    // Missing for lanes with fewer than two peaks, which setRows gives no outline.
    const auto path = paths_.constFind(lane.role);
    if (path == paths_.constEnd()) {
        return std::nullopt;
    }
    LanePlace place;
    const LaneLook look = laneLook(row);
    place.layer = look.layer;
    place.lit = look.lit;
    place.L = lane.bars * F / 4;
    place.h = 0.44 * in.rowH;
    // Written as a negated comparison so that NaN fails too. A length near zero would make the
    // repeat loops in paintPast and paintFuture run almost without end.
    if (!(place.L > 0.5) || !std::isfinite(place.L)) {
        return std::nullopt;
    }
    place.inset = row.kind == RowKind::take ? 74 : 0;
    const double phase = in.clock ? in.clock->phase(lane.role, in.t) : 0;
    place.s = F - place.L * phase;
    // Steps back by whole loops, which keeps the phase, until a repeat starts at or before the
    // inset. With F = 320, L = 80 and phase 0.25 the start is 300; for inset 0 it moves back 320
    // to -20, for inset 74 it moves back 240 to 60.
    if (place.s > place.inset) {
        place.s -= std::ceil((place.s - place.inset) / place.L) * place.L;
    }
    // Snapped to the pixel grid so that tiles can be copied row for row instead of being
    // resampled.
    place.top = snap(y + in.rowH / 2 - place.h, in.scale);
    const int gen = pathCache_.generation();
    const QColor& colour = look.colour;
    const auto tile = [&](const char* part, const QColor& shade) {
        return tiles_.tile(lane.role + QLatin1String(part), *path, gen, shade,
                           WaveTileCache::Style::body, place.L, 2 * place.h, in.scale);
    };
    const auto past = tile("|past", colour);
    const auto glow = tiles_.tile(lane.role + QStringLiteral("|glow"), *path, gen, colour,
                                  WaveTileCache::Style::glow, place.L, 2 * place.h, in.scale);
    // The same outline at 0.22 of the colour's alpha. Baking this into the tile lets paintFuture
    // copy it without a further fade.
    const auto future = tile("|future", alpha(colour, colour.alphaF() * 0.22));
    // The lane is drawn with all three tiles or not at all, so the painting passes need no checks
    // for null images.
    if (!past || !glow || !future) {
        return std::nullopt;
    }
    place.past = *past;
    place.glow = *glow;
    place.future = *future;
    return place;
}

void WaveFrame::paintPast(QPainter& p, const WaveFrameInput& in, const RowEntry& row,
                          const LanePlace& place, double y, double F) {
    double level = 0;
    if (place.lit && in.mix) {
        const auto found = in.mix->lanes.constFind(row.lane->role);
        if (found != in.mix->lanes.constEnd()) {
            // The square root lifts quiet signals: a reading of 0.25 gives level 0.5 and so an
            // opacity factor of 0.65. A lane that is unlit or missing from the mix stays at level
            // 0, which gives 0.3.
            level = std::min(std::sqrt(std::max(meterRead(*found, in.t).x(), 0.0)), 1.0);
        }
    }
    const QImage& pastLayer = pastWithGlow(place.past, place.glow);
    const double L = place.L;
    const double h = place.h;
    const double inset = place.inset;
    // At least 1, so the gradient and the clip keep some extent even when the inset reaches the
    // playhead.
    const double band = std::max(F - inset, 1.0);
    p.save();
    // Left of the playhead: the glow under the body at 0.3 + 0.7 x level,
    // then faded by destination-in, with a gradient from 35 % at the inset
    // to full at the playhead. Nothing else lies there yet, so only the
    // tiles fade.
    p.setClipRect(QRectF(inset, y, band, in.rowH));
    // Multiplied into the painter's present opacity, so a fade set by the caller still applies.
    p.setOpacity(p.opacity() * place.layer * (0.3 + 0.7 * level));
    for (double x = place.s; x < F; x += L) {
        if (x + L > inset) {
            placeRepeat(p, x, place.top, pastLayer, L, 2 * h, in.scale);
        }
    }
    QLinearGradient fade(inset, 0, inset + band, 0);
    fade.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.35f));
    fade.setColorAt(1, Qt::white);
    // Destination-in multiplies the canvas by the mask's alpha, so the mask has to be drawn at
    // full opacity or the lane's opacity would count twice. Halfway along the band the mask keeps
    // 0.675.
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(QRectF(inset, place.top, band, 2 * h), fade);
    p.restore();
}

void WaveFrame::paintFuture(QPainter& p, const WaveFrameInput& in, const LanePlace& place, double y,
                            double F) {
    // Right of the playhead.
    p.save();
    // The repeat under the playhead starts left of it, so the clip shows just its remaining part
    // and leaves the faded past untouched.
    p.setClipRect(QRectF(F, y, in.width - F, in.rowH));
    p.setOpacity(p.opacity() * place.layer);
    for (double x = place.s; x < in.width; x += place.L) {
        if (x + place.L > F) {
            placeRepeat(p, x, place.top, place.future, place.L, 2 * place.h, in.scale);
        }
    }
    p.restore();
}

const QImage& WaveFrame::pastWithGlow(const QImage& past, const QImage& glow) {
    // cacheKey changes with an image's contents, so a redrawn tile leads to a new composite; the
    // old one stays unused until the hash is cleared.
    const qint64 key = past.cacheKey() ^ (glow.cacheKey() << 1);
    const auto found = composed_.constFind(key);
    if (found != composed_.constEnd()) {
        return *found;
    }
    if (composed_.size() > 32) {
        composed_.clear();
    }
    // On the tiles' pixel density before anything is drawn: the tiles are
    // placed in its points, pixel for pixel.
    QImage image(past.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(past.devicePixelRatio());
    image.fill(Qt::transparent);
    {
        QPainter c(&image);
        // Joined into one image so that the lane's opacity applies to the pair as a whole. Drawn
        // separately at partial opacity, the glow would show through the body.
        c.drawImage(QPoint(0, 0), glow);
        c.drawImage(QPoint(0, 0), past);
    }
    return *composed_.insert(key, image);
}

void WaveFrame::paintRec(QPainter& p, const WaveFrameInput& in, double y, double F) {
    const double w = in.width;
    const double m = y + in.rowH / 2;
    const QColor pink = ui::Theme::pink();
    if (recording(in.recState)) {
        // Stands in when there is no live data, so the row still shows its lines and a head at the
        // start.
        const LiveRec empty;
        const LiveRec& live = in.live ? *in.live : empty;
        const double end = live.stoppedAt.value_or(in.t);
        double e = 0;
        if (live.startedAt) {
            // Elapsed time in beats, which stops growing once a stop time is set: 4 seconds at 120
            // bpm are 8 beats, or 2 bars.
            e = live.bpm * (std::min(end, in.t) - *live.startedAt) / 60;
            // Catches negative values and also NaN, for which a plain e < 0 would be false.
            if (!(e >= 0)) {
                e = 0;
            }
        }
        const double E = e / 4;
        // Bars start as wide as in the lanes and shrink once the take would leave the row. With w
        // = 822, F = 400 and 20 bars recorded, B is 800 / 20.25, about 39.5, and the head stands
        // near 798. It can't pass w - 14.
        const double B = std::min(F / 4, (w - 22) / std::max(E + 0.25, 1.0));
        if (B > 0.5) {
            QList<QLineF> bars;
            for (double x = 8; x <= w; x += B) {
                bars.append(QLineF(x, y + 3, x, y + in.rowH - 3));
            }
            p.setPen(QPen(alpha(pink, 0.14), 1));
            p.drawLines(bars);
        }
        p.setPen(QPen(alpha(pink, 0.2), 0.8));
        p.drawLine(QPointF(0, m), QPointF(w, m));
        const double head = 8 + E * B;
        if (live.peaks.size() > 1) {
            // The width comes from the beats the peaks cover, not from the elapsed time, so the
            // waveform may end short of the head line.
            const TakeHalo& halo = takeHalo(live.peaks, std::max(B * live.peaksSpanBeats / 4, 1.0),
                                            0.44 * in.rowH, in.scale);
            const QPainterPath path = halo.outline.translated(8, m);
            p.save();
            p.setClipRect(QRectF(0, y, w, in.rowH));
            // The take in pink at 0.45 under a blur of 3, then the take
            // filled over it.
            const double opacity = p.opacity();
            p.setOpacity(opacity * 0.45);
            p.drawImage(QPointF(8, m) + halo.at, halo.image);
            p.setOpacity(opacity);
            // The end is kept at least one unit from the start, so the gradient has a length even
            // before anything is recorded.
            QLinearGradient g(8, 0, std::max(head, 9.0), 0);
            g.setColorAt(0, alpha(pink, 0.55));
            g.setColorAt(1, QColor(255, 140, 200));
            p.setPen(Qt::NoPen);
            p.fillPath(path, g);
            p.restore();
        }
        // While finishing, the head line pulses between half and full strength; while recording it
        // is steady.
        const double pulse = in.recState == QLatin1String("finishing")
                                 ? 0.5 + 0.5 * std::abs(std::sin(6 * in.t))
                                 : 1.0;
        const QLineF line(head, y + 1, head, y + in.rowH - 1);
        p.setPen(QPen(alpha(pink, 0.3 * pulse), 6));
        p.drawLine(line);
        p.setPen(QPen(alpha(QColor(255, 166, 212), pulse), 1.5));
        p.drawLine(line);
        return;
    }
    double q = 0;
    if (in.recState == QLatin1String("armed") || in.recState == QLatin1String("counting")) {
        const double b = in.clock ? in.clock->beats(in.t) : 0;
        // Jumps to 1 on the beat and decays to about 0.05 just before the next one, so the dashed
        // line flashes in time during armed and counting.
        q = std::exp(-3 * frac(std::fmod(b, 4.0)));
    }
    QPen dashed(alpha(pink, 0.22 + 0.5 * q), 1 + q);
    // Qt measures dash patterns in pen widths. Dividing by the width keeps dashes of 3 and gaps of
    // 4 units while the line swells from 1 to 2.
    dashed.setDashPattern({3 / (1 + q), 4 / (1 + q)});
    p.setPen(dashed);
    p.drawLine(QPointF(0, m), QPointF(w, m));
}

const WaveFrame::TakeHalo& WaveFrame::takeHalo(const QList<double>& peaks, double xScale,
                                               double yScale, double scale) {
    // One take is remembered, and an exact match of its inputs reuses it. Once the bars in
    // paintRec begin to shrink, xScale changes as time runs and the halo is built anew. A null
    // image never counts as a match, so a failed allocation is tried again.
    if (halo_.peaks == peaks && halo_.xScale == xScale && halo_.yScale == yScale &&
        halo_.scale == scale && !halo_.image.isNull()) {
        return halo_;
    }
    halo_.peaks = peaks;
    halo_.xScale = xScale;
    halo_.yScale = yScale;
    halo_.scale = scale;
    QTransform unit;
    unit.scale(xScale, yScale);
    halo_.outline = unit.map(peakPath(peaks, false));
    // The outline's coverage in pixels, with room for the blur to fade out.
    const double sigma = 1.5 * scale;
    const int margin = ui::glowMargin(sigma);
    const QRectF bounds = halo_.outline.boundingRect();
    QImage coverage(static_cast<int>(std::ceil(bounds.width() * scale)) + 2 * margin,
                    static_cast<int>(std::ceil(bounds.height() * scale)) + 2 * margin,
                    QImage::Format_Alpha8);
    // The outline is already set, so the take itself can still be filled without its halo.
    if (coverage.isNull()) {
        halo_.image = QImage();
        return halo_;
    }
    coverage.fill(0);
    {
        QPainter c(&coverage);
        c.setRenderHint(QPainter::Antialiasing);
        // Transforms apply to the path in reverse order of these calls: its bounds move to the
        // origin, then grow to pixels, then shift by the margin, which is counted in pixels.
        c.translate(margin, margin);
        c.scale(scale, scale);
        c.translate(-bounds.topLeft());
        c.fillPath(halo_.outline, Qt::white);
    }
    // The block above has closed its painter by now, so the blur works on finished pixels.
    ui::blurCoverage(coverage, sigma);
    halo_.image = ui::tintCoverage(coverage, ui::Theme::pink());
    halo_.image.setDevicePixelRatio(scale);
    // The image begins a margin above and left of the outline. The margin is turned back into
    // points because the caller adds this offset in points.
    halo_.at = bounds.topLeft() - QPointF(margin / scale, margin / scale);
    return halo_;
}

// The gradient's ends are separate from the rectangle, so a short bar can show just the lower part
// of a scale that spans the whole meter. The painter's pen and brush are left changed.
void fillMeterGradient(QPainter& painter, const QRectF& rect, QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    for (const QVariant& stop : ui::Theme::meterStops()) {
        const QVariantMap map = stop.toMap();
        g.setColorAt(map.value(QStringLiteral("position")).toDouble(),
                     map.value(QStringLiteral("color")).value<QColor>());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawRoundedRect(rect, 1.5, 1.5);
}

namespace {

// Below these a meter's bar and its peak line are not drawn.
constexpr double kMeterShown = 0.004;
constexpr double kPeakShown = 0.01;

// Returns the bar's fraction in x and the peak line's in y; a role missing from the mix reads as
// zero for both. Drawing and the falling test share this, so they agree on what is visible.
QPointF meterFractions(const QString& role, const engine::LiveMix& mix, double t) {
    const auto found = mix.lanes.constFind(role);
    const QPointF read = found == mix.lanes.constEnd() ? QPointF() : meterRead(*found, t);
    return {meterFraction(read.x()), meterFraction(read.y())};
}

} // namespace

bool lanesMetersFalling(const QStringList& roles, const engine::LiveMix& mix, double t) {
    // True as soon as one role would still draw a bar or peak line, by the same limits as
    // paintLaneMeters. Empty roles are ignored, and an empty list gives false.
    return std::any_of(roles.begin(), roles.end(), [&](const QString& role) {
        if (role.isEmpty()) {
            return false;
        }
        const QPointF shown = meterFractions(role, mix, t);
        return shown.x() > kMeterShown || shown.y() > kPeakShown;
    });
}

void paintLaneMeters(QPainter& p, const QStringList& roles, const engine::LiveMix& mix, double rowH,
                     double gap, double x, double t) {
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 4 units above and below, but is never under 14: a row of 50 gives a meter of 42, and
    // a row of 20 gives 14 with 3 units on either side.
    const double mh = std::max(rowH - 8, 14.0);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QString& role = roles.at(i);
        // An empty role draws nothing but keeps its index, so the meters after it stay level with
        // their rows.
        if (role.isEmpty()) {
            continue;
        }
        const double y0 = (rowH - mh) / 2 + (rowH + gap) * static_cast<double>(i);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::whiteOpacity(0.07));
        p.drawRoundedRect(QRectF(x, y0, 5, mh), 1.5, 1.5);
        const QPointF shown = meterFractions(role, mix, t);
        const double g = shown.x();
        const double k = shown.y();
        if (g > kMeterShown) {
            // The bar grows from the bottom: with mh = 42 and a fraction of 0.5 it fills the lower
            // 21 units. The gradient still runs over the full height, so a given level has the
            // same colour whatever the bar's length.
            fillMeterGradient(p, QRectF(x, y0 + mh - mh * g, 5, mh * g), QPointF(0, y0 + mh),
                              QPointF(0, y0));
        }
        if (k > kPeakShown) {
            p.fillRect(QRectF(x, y0 + mh - mh * k, 5, 1.2), ui::whiteOpacity(0.8));
        }
    }
}

} // namespace lanes
