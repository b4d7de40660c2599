#include "lanes/view/WaveFrame.h"

#include "lanes/model/LaneTexts.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/PeakOutline.h"
#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace lanes {

namespace {

QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

double frac(double v) {
    return v - std::floor(v);
}

bool recording(const QString& state) {
    return state == QLatin1String("recording") || state == QLatin1String("finishing");
}

} // namespace

void WaveFrame::setRows(const QList<RowSpec>& rows) {
    rows_ = rows;
    QList<engine::LaneModel> lanes;
    for (const RowSpec& row : rows_) {
        if (row.lane) {
            lanes.append(*row.lane);
        }
    }
    paths_ = pathCache_.paths(lanes);
}

void WaveFrame::paint(QPainter& p, const WaveFrameInput& in) {
    const double w = in.width;
    const double F = playheadX(w);
    const double W = F / 16;
    const double beats = in.clock ? in.clock->beats(in.t) : 0;
    const bool recOn = recording(in.recState);
    p.setRenderHint(QPainter::Antialiasing);
    QList<QLineF> grid;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const RowSpec& row = rows_.at(i);
        const double y = static_cast<double>(i) * (in.rowH + in.gap);
        const QRectF rect(0, y, w, in.rowH);
        const bool recRow = row.kind == RowKind::rec;
        // Background.
        const bool highlight = row.isTarget || (recRow && in.recState != QLatin1String("idle"));
        const QColor top = highlight  ? alpha(ui::Theme::pink(), 0.08)
                           : row.lane ? alpha(row.color, 0.045)
                                      : alpha(row.color, 0.02);
        QLinearGradient bg(0, y, 0, y + in.rowH);
        bg.setColorAt(0, top);
        bg.setColorAt(1, alpha(ui::Theme::ink(), 0.25));
        p.fillPath(rounded(rect, 6), bg);
        if (row.isTarget) {
            p.setPen(QPen(alpha(ui::Theme::pink(), 0.45 + 0.25 * std::sin(4 * in.t)), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rounded(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6));
        }
        // Beat grid.
        if (!(recRow && recOn) && W > 0.5) {
            for (double x = F - W * frac(beats); x > 0; x -= W) {
                if (x < w) {
                    grid.append(QLineF(x, y + 4, x, y + in.rowH - 4));
                }
            }
            for (double x = F - W * frac(beats) + W; x < w; x += W) {
                grid.append(QLineF(x, y + 4, x, y + in.rowH - 4));
            }
        }
        if (row.lane && (row.kind == RowKind::lane || row.kind == RowKind::take)) {
            paintLane(p, in, row, y, F);
        } else if (recRow) {
            paintRec(p, in, y, F);
        }
    }
    if (!grid.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.035), 1));
        p.drawLines(grid);
        p.setRenderHint(QPainter::Antialiasing);
    }
    // The playhead.
    const qsizetype n = rows_.size();
    double bottom = static_cast<double>(n) * (in.rowH + in.gap) - in.gap;
    if (recOn) {
        const bool hasRec = n > 0 && rows_.last().kind == RowKind::rec;
        bottom =
            hasRec ? static_cast<double>(n - 1) * (in.rowH + in.gap) - in.gap : bottom - in.gap;
    }
    if (bottom > 0) {
        const QLineF head(F, 0, F, bottom);
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.07), 8));
        p.drawLine(head);
        p.setPen(QPen(alpha(ui::Theme::cyan(), 0.22), 3));
        p.drawLine(head);
        p.setPen(QPen(QColor::fromRgbF(216 / 255.f, 248 / 255.f, 1.f, 0.95f), 1));
        p.drawLine(head);
    }
}

void WaveFrame::paintLane(QPainter& p, const WaveFrameInput& in, const RowSpec& row, double y,
                          double F) {
    const engine::LaneModel& lane = *row.lane;
    const double w = in.width;
    const double inset = row.kind == RowKind::take ? 74 : 0;
    const double mid = y + in.rowH / 2;
    QColor colour = row.color;
    double layer = 1;
    double level = 0;
    if (!row.inactive && row.audible) {
        if (in.mix) {
            const auto found = in.mix->lanes.constFind(lane.role);
            if (found != in.mix->lanes.constEnd()) {
                level = std::min(std::sqrt(std::max(meterRead(*found, in.t).x(), 0.0)), 1.0);
            }
        }
    } else if (!row.inactive) {
        colour = ui::Theme::grey();
        layer = 0.3;
    } else {
        colour = row.audible ? row.color : ui::Theme::grey();
        layer = 0.26;
    }
    p.setPen(QPen(alpha(colour, std::max(layer, 0.5) * 0.25), 0.8));
    p.drawLine(QPointF(inset, mid), QPointF(w, mid));
    const auto path = paths_.constFind(lane.role);
    if (path == paths_.constEnd()) {
        return;
    }
    const double L = lane.bars * F / 4;
    const double h = 0.44 * in.rowH;
    if (!(L > 0.5) || !std::isfinite(L)) {
        return;
    }
    const double phase = in.clock ? in.clock->phase(lane.role, in.t) : 0;
    double s = F - L * phase;
    if (s > inset) {
        s -= std::ceil((s - inset) / L) * L;
    }
    const int gen = pathCache_.generation();
    const auto past = tiles_.tile(lane.role + QStringLiteral("|past"), *path, gen, colour,
                                  WaveTileCache::Style::body, L, 2 * h, in.scale);
    const auto glow = tiles_.tile(lane.role + QStringLiteral("|glow"), *path, gen, colour,
                                  WaveTileCache::Style::glow, L, 2 * h, in.scale);
    const auto future = tiles_.tile(lane.role + QStringLiteral("|future"), *path, gen,
                                    alpha(colour, colour.alphaF() * 0.22),
                                    WaveTileCache::Style::body, L, 2 * h, in.scale);
    if (!past || !glow || !future) {
        return;
    }
    // Past: into a scratch layer the width of the past band, faded towards
    // the left by destination-in, then onto the row at the layer opacity.
    const QSize px(static_cast<int>(std::ceil(F * in.scale)),
                   static_cast<int>(std::ceil(in.rowH * in.scale)));
    if (px.isEmpty()) {
        return;
    }
    if (scratch_.width() < px.width() || scratch_.height() < px.height()) {
        scratch_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    }
    scratch_.fill(Qt::transparent);
    {
        QPainter sp(&scratch_);
        sp.scale(in.scale, in.scale);
        sp.setClipRect(QRectF(inset, 0, F - inset, in.rowH));
        sp.setOpacity(0.3 + 0.7 * level);
        for (double x = s; x < F; x += L) {
            sp.drawImage(QRectF(x, in.rowH / 2 - h, L, 2 * h), *glow);
        }
        for (double x = s; x < F; x += L) {
            sp.drawImage(QRectF(x, in.rowH / 2 - h, L, 2 * h), *past);
        }
        sp.setOpacity(1);
        sp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(inset, 0, F, 0);
        fade.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.35f));
        fade.setColorAt(1, Qt::white);
        sp.fillRect(QRectF(inset, 0, std::max(F - inset, 1.0), in.rowH), fade);
    }
    const double saved = p.opacity();
    p.setOpacity(saved * layer);
    p.drawImage(QRectF(0, y, px.width() / in.scale, px.height() / in.scale), scratch_,
                QRectF(0, 0, px.width(), px.height()));
    // Future, right of the playhead.
    p.save();
    p.setClipRect(QRectF(F, y, w - F, in.rowH));
    for (double x = s; x < w; x += L) {
        if (x + L > F) {
            p.drawImage(QRectF(x, mid - h, L, 2 * h), *future);
        }
    }
    p.restore();
    p.setOpacity(saved);
}

void WaveFrame::paintRec(QPainter& p, const WaveFrameInput& in, double y, double F) {
    const double w = in.width;
    const double m = y + in.rowH / 2;
    const QColor pink = ui::Theme::pink();
    if (recording(in.recState)) {
        const LiveRec empty;
        const LiveRec& live = in.live ? *in.live : empty;
        const double end = live.stoppedAt.value_or(in.t);
        double e = 0;
        if (live.startedAt) {
            e = live.bpm * (std::min(end, in.t) - *live.startedAt) / 60;
            if (!(e >= 0)) {
                e = 0;
            }
        }
        const double E = e / 4;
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
            QTransform tr;
            tr.translate(8, m);
            tr.scale(std::max(B * live.peaksSpanBeats / 4, 1.0), 0.44 * in.rowH);
            const QPainterPath path = tr.map(peakPath(live.peaks, false));
            p.save();
            p.setClipRect(QRectF(0, y, w, in.rowH));
            // A soft halo (the blur) under the fill.
            p.setPen(QPen(alpha(pink, 0.15), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(alpha(pink, 0.45));
            p.drawPath(path);
            QLinearGradient g(8, 0, std::max(head, 9.0), 0);
            g.setColorAt(0, alpha(pink, 0.55));
            g.setColorAt(1, QColor(255, 140, 200));
            p.setPen(Qt::NoPen);
            p.fillPath(path, g);
            p.restore();
        }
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
        q = std::exp(-3 * frac(std::fmod(b, 4.0)));
    }
    QPen dashed(alpha(pink, 0.22 + 0.5 * q), 1 + q);
    dashed.setDashPattern({3 / (1 + q), 4 / (1 + q)});
    p.setPen(dashed);
    p.drawLine(QPointF(0, m), QPointF(w, m));
}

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

void paintLaneMeters(QPainter& p, const QStringList& roles, const engine::LiveMix& mix, double rowH,
                     double gap, double x, double t) {
    p.setRenderHint(QPainter::Antialiasing);
    const double mh = std::max(rowH - 8, 14.0);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QString& role = roles.at(i);
        if (role.isEmpty()) {
            continue;
        }
        const double y0 = (rowH - mh) / 2 + (rowH + gap) * static_cast<double>(i);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::whiteOpacity(0.07));
        p.drawRoundedRect(QRectF(x, y0, 5, mh), 1.5, 1.5);
        const auto found = mix.lanes.constFind(role);
        const QPointF read = found == mix.lanes.constEnd() ? QPointF() : meterRead(*found, t);
        const double g = meterFraction(read.x());
        const double k = meterFraction(read.y());
        if (g > 0.004) {
            fillMeterGradient(p, QRectF(x, y0 + mh - mh * g, 5, mh * g), QPointF(0, y0 + mh),
                              QPointF(0, y0));
        }
        if (k > 0.01) {
            p.fillRect(QRectF(x, y0 + mh - mh * k, 5, 1.2), ui::whiteOpacity(0.8));
        }
    }
}

} // namespace lanes
